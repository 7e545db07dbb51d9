#pragma once

#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowChrome.h"

#include <QObject>
#include <QPointer>

namespace tarvo::web {
class PageHost;
}

namespace tarvo::windows {

class ServiceBroadcastBridge;

// The online broadcast ("serviceBroadcast.html"): the supervisor picks products and writes a
// text for every online player of them; the page's request leaves through sendServiceSignals.
class ServiceBroadcast : public ui::TarvoDesk_baseUi {
    Q_OBJECT
public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 400;

    explicit ServiceBroadcast(QWidget *parent = nullptr);

    web::PageHost *pageHost() const { return m_host; }
    ServiceBroadcastBridge *bridge() const { return m_bridge; }

    // The agent and the products (Base64 JSON array of {id, productName}), at every opening.
    void open(const QString &agentUid, const QString &agentToken, const QString &productListText);

public slots:
    void loadEnd(bool ok);
    void sendServiceBroadcast(const QString &string);
    void closeClick();

signals:
    void sendServiceSignals(const QString &string);

protected:
    void reject() override;

private:
    void sendProducts();

    QString m_agentUid;
    QString m_agentToken;
    QString m_productListText;
    ui::WindowChrome m_chrome;
    web::PageHost *m_host;
    ServiceBroadcastBridge *m_bridge;
};

// Published to the broadcast page as "mainWindowObject".
class ServiceBroadcastBridge : public QObject {
    Q_OBJECT
public:
    explicit ServiceBroadcastBridge(ServiceBroadcast *window);

public slots:
    void loadEnd(bool ok);
    void sendServiceBroadcast(const QString &string);
    void closeClick();

private:
    QPointer<ServiceBroadcast> m_window;
};

} // namespace tarvo::windows
