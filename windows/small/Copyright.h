#pragma once

#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowChrome.h"
#include "windows/BrowserLink.h"

#include <QObject>
#include <QPointer>

namespace tarvo::api {
class QApi;
}
namespace tarvo::web {
class PageHost;
}

namespace tarvo::windows {

class CopyrightBridge;

// What the help window shows and links to.
struct CopyrightTexts {
    QString versionName;
    QString versionDate;
    QString publisherName;      // deployment text
    QString publisherCopyright; // deployment text
    QString vipUrl;
    QString agreementUrl;
    QString helpUrl;

    static CopyrightTexts fromApi(const api::QApi &api);
};

// The help window: version line, publisher, links to the agreement and the manual, the plans
// page and the manual version check.
class Copyright : public ui::TarvoDesk_baseUi {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;

    explicit Copyright(const CopyrightTexts &texts, OpenUrl openUrl = systemBrowser(), QWidget *parent = nullptr);

    // The main window's help button: shows the window, or hides it when it is shown.
    void toggle();

    web::PageHost *pageHost() const { return m_host; }

    // What the page reaches through the bridge.
    void closeClick();
    void loadEnd(bool ok);
    void buttonClick(const QString &id);

signals:
    void playerNeedCheckVersion();

private:
    CopyrightTexts m_texts;
    OpenUrl m_openUrl;
    ui::WindowChrome m_chrome;
    web::PageHost *m_host;
    CopyrightBridge *m_bridge;
};

// Published to "copyright.html" as "mainWindowObject".
class CopyrightBridge : public QObject {
    Q_OBJECT
public:
    explicit CopyrightBridge(Copyright *window);

public slots:
    void closeClick();
    void loadEnd(bool ok);
    void buttonClick(const QString &id);

private:
    QPointer<Copyright> m_window;
};

} // namespace tarvo::windows
