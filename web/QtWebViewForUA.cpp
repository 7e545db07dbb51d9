#include "web/QtWebViewForUA.h"

#include <QWebEngineProfile>

namespace tarvo::web {

const char *const QtWebViewForUA::userAgent = "TarvoForService";

namespace {

QWebEngineProfile *userAgentProfile()
{
    auto *profile = new QWebEngineProfile(); // off the record: nothing of it stays on disk
    profile->setHttpUserAgent(QString::fromLatin1(QtWebViewForUA::userAgent));
    return profile;
}

} // namespace

// The profile becomes the page's child: QObject deletes children after the page itself is gone,
// which is the order the engine needs (a profile must outlive its pages).
QtWebViewForUA::QtWebViewForUA(QObject *parent)
    : LockedWebPage(userAgentProfile(), parent)
{
    profile()->setParent(this);
}

} // namespace tarvo::web
