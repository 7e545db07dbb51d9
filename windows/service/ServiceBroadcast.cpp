#include "windows/service/ServiceBroadcast.h"

#include "web/PageHost.h"
#include "web/base/PageCall.h"

#include <QPushButton>
#include <QUrl>
#include <QWebEngineView>

namespace tarvo::windows {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/serviceBroadcast.html";

} // namespace

ServiceBroadcast::ServiceBroadcast(QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
{
    setObjectName(QStringLiteral("ServiceBroadcast"));
    setWindowTitle(QStringLiteral("ServiceBroadcast"));
    setFixedSize(kWidth, kHeight);

    m_chrome = ui::WindowChrome::build(this, ui::ChromeOptions(QStringLiteral("在线广播"), QStringLiteral("关闭")));
    connect(m_chrome.closeButton, &QPushButton::clicked, this, &ServiceBroadcast::closeClick);

    m_host = new web::PageHost(m_chrome.body);
    m_chrome.setBodyWidget(m_host->view());
    m_bridge = new ServiceBroadcastBridge(this);
    m_host->publish(m_bridge);
    connect(m_host, &web::PageHost::ready, this, [this] { loadEnd(true); });

    setWindowFlags(ui::kSecondaryWindowFlags);
    m_host->load(QUrl(QLatin1String(kPage)));
}

void ServiceBroadcast::open(const QString &agentUid, const QString &agentToken, const QString &productListText)
{
    const bool changed = agentUid != m_agentUid || agentToken != m_agentToken || productListText != m_productListText;
    m_agentUid = agentUid;
    m_agentToken = agentToken;
    m_productListText = productListText;
    // After a change of account or of the products the page must not act for the old ones.
    if (changed)
        sendProducts();
    if (isHidden())
        showFadeIn();
    else
        raise();
}

void ServiceBroadcast::sendProducts()
{
    if (!m_host->isReady())
        return; // loadEnd sends them
    m_host->call(web::PageCall(QStringLiteral("setProductList"))
                     .literal(m_agentUid)
                     .literal(m_agentToken)
                     .literal(m_productListText));
}

void ServiceBroadcast::loadEnd(bool)
{
    sendProducts();
}

void ServiceBroadcast::sendServiceBroadcast(const QString &string)
{
    emit sendServiceSignals(string);
}

void ServiceBroadcast::closeClick()
{
    hide();
}

void ServiceBroadcast::reject()
{
    closeClick();
}

ServiceBroadcastBridge::ServiceBroadcastBridge(ServiceBroadcast *window)
    : QObject(window)
    , m_window(window)
{}

void ServiceBroadcastBridge::loadEnd(bool ok)
{
    if (m_window)
        m_window->loadEnd(ok);
}

void ServiceBroadcastBridge::sendServiceBroadcast(const QString &string)
{
    if (m_window)
        m_window->sendServiceBroadcast(string);
}

void ServiceBroadcastBridge::closeClick()
{
    if (m_window)
        m_window->closeClick();
}

} // namespace tarvo::windows
