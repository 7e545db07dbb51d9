#pragma once

#include "web/PageWindow.h"
#include "web/base/PageSink.h"
#include "windows/player/LookUp.h"

namespace tarvo::web {
class PageHttp;
}

namespace tarvo::windows {

// The look-up window: explains a phone number, an order number or an e-mail address the agent
// clicked in a player's message. Its page ("showPhone.html") is loaded once, when the window is
// built; every look-up switches it to the view asked for.
class InputTag : public web::PageWindow, private web::PageSink {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 400;

    explicit InputTag(QWidget *parent = nullptr);

    void setPageHttp(web::PageHttp *http);
    QString title() const;

    void showPhone(const QString &phone);
    void showEmail(const QString &email);
    void showOrder(const QString &uid, const QString &token, const QString &productCode, const QString &order);
    // The chat page's link: type "1" phone, "2" order, "3" e-mail; then the window fades in,
    // whatever the type.
    void showTipTag(const QString &type, const QString &value, const QString &agentUid, const QString &agentToken,
                    const QString &productCode);

    void closeClick() { closeWindow(); }

private:
    void callPage(const web::PageCall &call) override;
    void setTitle(const QString &title);

    LookUp m_lookUp;
};

// Published to the look-up page as "mainWindowObject".
class InputTagBridge : public QObject, web::BridgeTo<InputTag> {
    Q_OBJECT
public:
    explicit InputTagBridge(InputTag *window)
        : QObject(window)
        , BridgeTo(window)
    {}

public slots:
    void closeClick() { forward(&InputTag::closeWindow); }
    void webViewLoadEnd(bool) { forward(&InputTag::pageLoadEnd); }
};

} // namespace tarvo::windows
