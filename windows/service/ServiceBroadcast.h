#pragma once

#include "web/PageWindow.h"

namespace tarvo::windows {

// The online broadcast ("serviceBroadcast.html"): the supervisor picks products and writes a
// text for every online player of them; the page's request leaves through sendServiceSignals.
class ServiceBroadcast : public web::PageWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 400;

    explicit ServiceBroadcast(QWidget *parent = nullptr);

    // The agent and the products (Base64 JSON array of {id, productName}), at every opening.
    void open(const QString &agentUid, const QString &agentToken, const QString &productListText);

    void closeClick() { closeWindow(); }

signals:
    void sendServiceSignals(const QString &string);

protected:
    void pageReady() override;

private:
    QString m_agentUid;
    QString m_agentToken;
    QString m_productListText;
};

// Published to the broadcast page as "mainWindowObject".
class ServiceBroadcastBridge : public QObject, web::BridgeTo<ServiceBroadcast> {
    Q_OBJECT
public:
    explicit ServiceBroadcastBridge(ServiceBroadcast *window)
        : QObject(window)
        , BridgeTo(window)
    {}

public slots:
    void loadEnd(bool) { forward(&ServiceBroadcast::pageLoadEnd); }
    void sendServiceBroadcast(const QString &string) { forward(&ServiceBroadcast::sendServiceSignals, string); }
    void closeClick() { forward(&ServiceBroadcast::closeWindow); }
};

} // namespace tarvo::windows
