#include "web/WorkViewChannelScript.h"

#include <QFile>

namespace {

const char connectSteps[] = R"JS(
(function () {
  'use strict';
  var qt = window.qt;
  if (!qt || !qt.webChannelTransport || window.__tarvoChannelStarted) return;
  window.__tarvoChannelStarted = true;
  new QWebChannel(qt.webChannelTransport, function (channel) {
    window.mainWindowObject = channel.objects.mainWindowObject;
    if (channel.objects.tarvoPageHost) channel.objects.tarvoPageHost.ready();
  });
})();
)JS";

} // namespace

QWebEngineScript workViewChannelScript()
{
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString source;
    if (channelScript.open(QIODevice::ReadOnly))
        source = QString::fromUtf8(channelScript.readAll());
    source += QString::fromUtf8(connectSteps);

    QWebEngineScript script;
    script.setName(QStringLiteral("tarvoWorkViewChannel"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}
