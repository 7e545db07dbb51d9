#include "web/LockedWebPage.h"

namespace tarvo::web {

LockedWebPage::LockedWebPage(QObject *parent)
    : QWebEnginePage(parent)
{}

LockedWebPage::LockedWebPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{}

bool LockedWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type)
    // Frames inside a page belong to that page's content; the lock is about what the window shows.
    if (!isMainFrame)
        return true;
    return m_lock.allows(url);
}

} // namespace tarvo::web
