#include "web/LockedWebPage.h"

#include "web/base/Logging.h"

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
    // Frames are held to the same lock as the page: a frame of outside content inside one of our
    // pages would run beside the page's bridge, and could be dressed up as part of the page.
    if (m_lock.allows(url))
        return true;
    qCWarning(lcWeb).noquote() << (isMainFrame ? "navigation to" : "navigation of a frame to") << shown(url)
                               << "refused: the page is locked to"
                               << (m_lock.isResourcesOnly() ? QStringLiteral("the program's resources")
                                                            : shown(m_lock.base()));
    return false;
}

} // namespace tarvo::web
