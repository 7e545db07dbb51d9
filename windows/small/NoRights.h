#pragma once

#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowChrome.h"
#include "windows/BrowserLink.h"

#include <QObject>
#include <QPointer>

namespace tarvo::web {
class PageHost;
}

namespace tarvo::windows {

class NoRightsBridge;

// Says that the company's edition lacks a feature and links to the portal.
class NoRights : public ui::TarvoDesk_baseUi {
    Q_OBJECT
public:
    static constexpr int kWidth = 310;
    static constexpr int kHeight = 390;

    // pointUrl: the portal's feature page ("seeNow"); vipUrl: its plans page (every other button).
    NoRights(const QString &pointUrl, const QString &vipUrl, OpenUrl openUrl = systemBrowser(),
             QWidget *parent = nullptr);

    web::PageHost *pageHost() const { return m_host; }

    // What the page reaches through the bridge.
    void closeClick();
    void loadEnd(bool ok);
    void buttonClick(const QString &id);

private:
    QString m_pointUrl;
    QString m_vipUrl;
    OpenUrl m_openUrl;
    ui::WindowChrome m_chrome;
    web::PageHost *m_host;
    NoRightsBridge *m_bridge;
};

// Published to "noRights.html" as "mainWindowObject".
class NoRightsBridge : public QObject {
    Q_OBJECT
public:
    explicit NoRightsBridge(NoRights *window);

public slots:
    void closeClick();
    void loadEnd(bool ok);
    void buttonClick(const QString &str);

private:
    QPointer<NoRights> m_window;
};

} // namespace tarvo::windows
