#pragma once

#include "web/base/NavigationLock.h"

#include <QWebEnginePage>

namespace tarvo::web {

// The page every view of ours uses: navigation of the page and of every frame inside it is held to
// a NavigationLock.
class LockedWebPage : public QWebEnginePage {
public:
    explicit LockedWebPage(QObject *parent = nullptr);
    LockedWebPage(QWebEngineProfile *profile, QObject *parent);

    void setNavigationLock(const NavigationLock &lock) { m_lock = lock; }
    const NavigationLock &navigationLock() const { return m_lock; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    NavigationLock m_lock = NavigationLock::resourcesOnly();
};

} // namespace tarvo::web
