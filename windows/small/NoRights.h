#pragma once

#include "web/PageWindow.h"
#include "windows/BrowserLink.h"

namespace tarvo::windows {

// Says that the company's edition lacks a feature and links to the portal.
class NoRights : public web::PageWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 310;
    static constexpr int kHeight = 390;

    // pointUrl: the portal's feature page ("seeNow"); vipUrl: its plans page (every other button).
    NoRights(const QString &pointUrl, const QString &vipUrl, OpenUrl openUrl = systemBrowser(),
             QWidget *parent = nullptr);

    // The page's buttons.
    void buttonClick(const QString &id);

private:
    QString m_pointUrl;
    QString m_vipUrl;
    OpenUrl m_openUrl;
};

// Published to "noRights.html" as "mainWindowObject".
class NoRightsBridge : public QObject, web::BridgeTo<NoRights> {
    Q_OBJECT
public:
    explicit NoRightsBridge(NoRights *window)
        : QObject(window)
        , BridgeTo(window)
    {}

public slots:
    void closeClick() { forward(&NoRights::closeWindow); }
    void loadEnd(bool) { forward(&NoRights::pageLoadEnd); }
    void buttonClick(const QString &id) { forward(&NoRights::buttonClick, id); }
};

} // namespace tarvo::windows
