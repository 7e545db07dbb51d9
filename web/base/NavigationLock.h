#pragma once

#include <QUrl>

namespace tarvo::web {

// Where a page may go. Pages of our own stay inside the program's resources; a work view stays
// inside the web portal. Anything else (a link for the system browser, a redirect elsewhere) is
// refused here and, where wanted, opened explicitly by the window.
class NavigationLock {
public:
    // Only the program's resources (qrc:).
    static NavigationLock resourcesOnly();
    // Only URLs under base: same scheme, host and port, and a path inside base's path.
    static NavigationLock within(const QUrl &base);

    bool allows(const QUrl &url) const;
    const QUrl &base() const { return m_base; }
    bool isResourcesOnly() const { return m_base.isEmpty(); }

private:
    QUrl m_base;
};

} // namespace tarvo::web
