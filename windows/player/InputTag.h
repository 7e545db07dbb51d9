#pragma once

#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowChrome.h"
#include "web/base/PageCall.h"
#include "web/base/PageSink.h"
#include "windows/player/LookUp.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace tarvo::web {
class PageHost;
class PageHttp;
} // namespace tarvo::web

namespace tarvo::windows {

class InputTagBridge;

// The look-up window: explains a phone number, an order number or an e-mail address the agent
// clicked in a player's message. Its page ("showPhone.html") is loaded once, when the window is
// built; every look-up switches it to the view asked for.
class InputTag : public ui::TarvoDesk_baseUi, private web::PageSink {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 400;

    explicit InputTag(QWidget *parent = nullptr);

    web::PageHost *pageHost() const { return m_host; }
    InputTagBridge *bridge() const { return m_bridge; }
    void setPageHttp(web::PageHttp *http);
    QString title() const;

    void showPhone(const QString &phone);
    void showEmail(const QString &email);
    void showOrder(const QString &uid, const QString &token, const QString &productCode, const QString &order);
    // The chat page's link: type "1" phone, "2" order, "3" e-mail; then the window fades in,
    // whatever the type.
    void showTipTag(const QString &type, const QString &value, const QString &agentUid, const QString &agentToken,
                    const QString &productCode);

    // What the page reaches.
    void closeClick();
    void webViewLoadEnd(bool ok);

protected:
    void reject() override;

private:
    void callPage(const web::PageCall &call) override;
    void setTitle(const QString &title);

    ui::WindowChrome m_chrome;
    web::PageHost *m_host;
    InputTagBridge *m_bridge;
    LookUp m_lookUp;
    // A look-up asked for before the page was ready; only the newest matters.
    std::optional<web::PageCall> m_pending;
};

// Published to the look-up page as "mainWindowObject".
class InputTagBridge : public QObject {
    Q_OBJECT
public:
    explicit InputTagBridge(InputTag *window);

public slots:
    void closeClick();
    void webViewLoadEnd(bool ok);

private:
    QPointer<InputTag> m_window;
};

} // namespace tarvo::windows
