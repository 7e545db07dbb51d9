#pragma once

#include "web/PageWindow.h"
#include "windows/BrowserLink.h"

namespace tarvo::api {
class QApi;
}
namespace tarvo::windows {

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
class Copyright : public web::PageWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;

    explicit Copyright(const CopyrightTexts &texts, OpenUrl openUrl = systemBrowser(), QWidget *parent = nullptr);

    // The main window's help button: shows the window, or hides it when it is shown.
    void toggle();

    // The page's buttons.
    void buttonClick(const QString &id);

signals:
    void playerNeedCheckVersion();

protected:
    void pageReady() override;

private:
    CopyrightTexts m_texts;
    OpenUrl m_openUrl;
};

// Published to "copyright.html" as "mainWindowObject".
class CopyrightBridge : public QObject, web::BridgeTo<Copyright> {
    Q_OBJECT
public:
    explicit CopyrightBridge(Copyright *window)
        : QObject(window)
        , BridgeTo(window)
    {}

public slots:
    void closeClick() { forward(&Copyright::closeWindow); }
    void loadEnd(bool) { forward(&Copyright::pageLoadEnd); }
    void buttonClick(const QString &id) { forward(&Copyright::buttonClick, id); }
};

} // namespace tarvo::windows
