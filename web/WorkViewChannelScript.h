#pragma once

#include <QWebEngineScript>

namespace tarvo::web {

// Portal pages (work views) do not include our shared page script and cannot load the channel
// script from the program's resources. The host injects this into them instead: the channel
// script, then the same connection steps the shared page script takes (set
// window.mainWindowObject, then tell the host the page is connected).
QWebEngineScript workViewChannelScript();

} // namespace tarvo::web
