#pragma once

#include "web/LockedWebPage.h"

namespace tarvo::web {

// The protocol page. It lives on a profile of its own whose user agent is "TarvoForService", so
// every request the page causes (document, scripts, pictures, XHR, web socket) carries it, and
// no other page's requests do. The page owns that profile.
class QtWebViewForUA : public LockedWebPage {
    Q_OBJECT
public:
    static const char *const userAgent;
    explicit QtWebViewForUA(QObject *parent = nullptr);
};

} // namespace tarvo::web
