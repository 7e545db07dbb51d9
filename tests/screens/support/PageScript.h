#pragma once

#include <QString>
#include <QStringList>

namespace tarvo::web {
class PageHost;
}

namespace tarvo::screens {

// How long, on a busy machine, a page may take to load and connect its channel, and a page's
// answer (a script's result, a condition it waits for) may take to come.
constexpr int kPageReadyMs = 30000;
constexpr int kAnswerMs = 15000;

// Waits until the host's page is ready (loaded and connected); false after timeoutMs.
bool waitReady(web::PageHost *host, int timeoutMs = kPageReadyMs);

// Runs script in the host's page and waits for its result, as text; an empty text when the script
// gives nothing or gave no answer within kAnswerMs.
QString run(web::PageHost *host, const QString &script);

// Waits until script gives true in the host's page; false after timeoutMs.
bool waitFor(web::PageHost *host, const QString &script, int timeoutMs = kAnswerMs);

// A condition for waitFor: the element with this id is there and not hidden. Safe to poll from
// before the page has loaded, when the element may not be there yet.
QString shownScript(const QString &id);

// Calls the page function name with every argument as Base64 of its text (free text, JSON written
// by hand), or every argument as an escaped literal (uids, codes, ready-made JSON).
void base64Call(web::PageHost *host, const QString &name, const QStringList &args);
void literalCall(web::PageHost *host, const QString &name, const QStringList &args);

} // namespace tarvo::screens
