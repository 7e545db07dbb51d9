#pragma once

#include <QWebEngineScript>

namespace tarvo::web {

// Portal pages (work views) do not include our shared page script and cannot load scripts from the
// program's resources. The host injects this into them instead: the engine's channel script, then
// our channel script (resources/scripts/pageChannel.js, the one the shared page script carries),
// which sets window.mainWindowObject and tells the host the page is connected.
QWebEngineScript workViewChannelScript();

} // namespace tarvo::web
