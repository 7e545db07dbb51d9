#include "web/WorkViewChannelScript.h"

#include <QFile>

namespace tarvo::web {

namespace {

const char connectSteps[] = R"JS(
(function () {
  'use strict';
  var qt = window.qt;
  if (!qt || !qt.webChannelTransport || window.__tarvoChannelStarted) return;
  // Names this document to the host (see the shared page script).
  var token = Date.now().toString(36) + '.' + Math.random().toString(36).slice(2);
  window.__tarvoChannelStarted = token;
  // Two channels on one transport take each other's answers, and page code may well open its
  // own: every later opening on this transport shares the first channel instead.
  var Channel = window.QWebChannel;
  var opened = null;
  var waiting = [];
  var first = new Channel(qt.webChannelTransport, function (channel) {
    opened = channel;
    window.mainWindowObject = channel.objects.mainWindowObject;
    if (channel.objects.tarvoPageHost) channel.objects.tarvoPageHost.ready(token);
    waiting.splice(0).forEach(function (callback) { callback(channel); });
  });
  window.QWebChannel = function (transport, callback) {
    if (transport !== qt.webChannelTransport) return new Channel(transport, callback);
    if (typeof callback === 'function') {
      if (opened) callback(opened);
      else waiting.push(callback);
    }
    return first;
  };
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

} // namespace tarvo::web
