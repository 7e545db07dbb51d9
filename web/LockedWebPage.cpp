#include "web/LockedWebPage.h"

#include "web/Logging.h"

namespace tarvo::web {

namespace {

// Without the query: portal addresses carry the agent's token there.
QString shown(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

} // namespace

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
    if (m_lock.allows(url))
        return true;
    qCWarning(lcWeb).noquote() << "navigation to" << shown(url) << "refused: the page is locked to"
                               << (m_lock.isResourcesOnly() ? QStringLiteral("the program's resources")
                                                            : shown(m_lock.base()));
    return false;
}

} // namespace tarvo::web
