/*
 * Builds locks from a base URL and checks URLs against it; an empty base means only qrc: URLs
 * pass.
 */
#include "web/base/NavigationLock.h"

namespace tarvo::web {

NavigationLock NavigationLock::resourcesOnly()
{
    return NavigationLock();
}

NavigationLock NavigationLock::within(const QUrl &base)
{
    NavigationLock lock;
    // Query and fragment are dropped, so a base such as page?x=1 still locks to the page's path.
    lock.m_base = base.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    return lock;
}

bool NavigationLock::allows(const QUrl &url) const
{
    if (!url.isValid())
        return false;
    if (m_base.isEmpty())
        return url.scheme() == QLatin1String("qrc");
    if (url.scheme() != m_base.scheme() || url.host() != m_base.host() || url.port(-1) != m_base.port(-1) ||
        !url.userInfo().isEmpty())
        return false;
    // Compare decoded, normalised paths so that "%2e%2e" or "a/../" cannot step outside.
    const QString basePath = m_base.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyDecoded);
    const QString path = url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyDecoded);
    if (path.contains(QLatin1String("/../")) || path.endsWith(QLatin1String("/..")))
        return false;
    // A base with an empty or root path admits every path on its origin.
    if (basePath.isEmpty() || basePath == QLatin1String("/"))
        return true;
    const QString folder = basePath.endsWith(QLatin1Char('/')) ? basePath : basePath + QLatin1Char('/');
    // With base path /portal (folder /portal/), the paths /portal and /portal/a pass and /portalx
    // fails.
    return path == basePath || path == folder.chopped(1) || path.startsWith(folder);
}

} // namespace tarvo::web
