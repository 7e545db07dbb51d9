/*
 * Answers every script confirm with false and every prompt with a refusal, and shows no dialog.
 */
#include "web/QMyWebPage.h"

namespace tarvo::web {

QMyWebPage::QMyWebPage(QObject *parent)
    : LockedWebPage(parent)
{}

bool QMyWebPage::javaScriptConfirm(const QUrl &, const QString &)
{
    return false;
}

bool QMyWebPage::javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *)
{
    return false;
}

} // namespace tarvo::web
