#include "windows/service/ServiceDetail.h"

#include "web/PageHost.h"
#include "web/base/PageCall.h"

#include <QPushButton>
#include <QUrl>
#include <QWebEngineView>

namespace tarvo::windows {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/serviceDetail.html";

} // namespace

ServiceDetail::ServiceDetail(QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
{
    setObjectName(QStringLiteral("ServiceDetail"));
    setWindowTitle(QStringLiteral("ServiceDetail"));
    setFixedSize(kWidth, kHeight);

    m_chrome = ui::WindowChrome::build(this, ui::ChromeOptions(QStringLiteral("Tarvo云客服"), QStringLiteral("关闭")));
    connect(m_chrome.closeButton, &QPushButton::clicked, this, &ServiceDetail::closeSelf);

    // The page reaches the back end only through service.post: no remote access of its own.
    m_host = new web::PageHost(m_chrome.body);
    m_chrome.setBodyWidget(m_host->view());
    m_bridge = new ServiceDetailBridge(this);
    m_host->publish(m_bridge);
    connect(m_host, &web::PageHost::ready, this, [this] { webViewLoadEnd(true); });

    setWindowFlags(ui::kSecondaryWindowFlags);
}

void ServiceDetail::setPageHttp(web::PageHttp *http)
{
    m_host->setPageHttp(http);
}

void ServiceDetail::open(const QString &agentUid, const QString &agentToken, const QString &serviceUid)
{
    m_agentUid = agentUid;
    m_agentToken = agentToken;
    m_serviceUid = serviceUid;
    m_host->load(QUrl(QLatin1String(kPage)));
    if (isHidden())
        showFadeIn();
    else
        raise();
}

void ServiceDetail::webViewLoadEnd(bool)
{
    if (!m_host->isReady() || m_serviceUid.isEmpty())
        return;
    m_host->call(web::PageCall(QStringLiteral("loadServiceData"))
                     .literal(m_agentUid)
                     .literal(m_agentToken)
                     .literal(m_serviceUid));
}

void ServiceDetail::closeSelf()
{
    hide();
}

void ServiceDetail::reject()
{
    closeSelf();
}

ServiceDetailBridge::ServiceDetailBridge(ServiceDetail *window)
    : QObject(window)
    , m_window(window)
{}

void ServiceDetailBridge::webViewLoadEnd(bool ok)
{
    if (m_window)
        m_window->webViewLoadEnd(ok);
}

void ServiceDetailBridge::closeSelf()
{
    if (m_window)
        m_window->closeSelf();
}

} // namespace tarvo::windows
