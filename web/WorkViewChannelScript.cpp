#include "web/WorkViewChannelScript.h"

#include "web/base/Logging.h"

#include <QFile>

namespace tarvo::web {

namespace {

// The engine's channel script, and ours that connects a document to its window: the same file the
// shared page script carries.
const char *const scriptParts[] = {":/qtwebchannel/qwebchannel.js", ":/Js/Resources/scripts/pageChannel.js"};

} // namespace

QWebEngineScript workViewChannelScript()
{
    QString source;
    for (const char *part : scriptParts) {
        QFile file(QString::fromLatin1(part));
        if (!file.open(QIODevice::ReadOnly)) {
            // Without it the work view never connects and never becomes ready.
            qCWarning(lcWeb) << "work-view channel script incomplete: cannot read" << part;
            continue;
        }
        source += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
    }

    QWebEngineScript script;
    script.setName(QStringLiteral("tarvoWorkViewChannel"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

} // namespace tarvo::web
