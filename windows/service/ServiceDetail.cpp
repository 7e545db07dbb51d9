/*
 * Shows a colleague's profile page in a fixed-size secondary window, and the page's back-end
 * requests go through the PageHttp given to setPageHttp(). open() stores the agent and the
 * colleague's uid and loads the page again on every call. pageReady() then asks the page to
 * loadServiceData for the uid just stored.
 */
#include "windows/service/ServiceDetail.h"

#include "web/PageHost.h"
#include "web/base/PageCall.h"

namespace tarvo::windows {

ServiceDetail::ServiceDetail(QWidget *parent)
    : web::PageWindow(ui::ChromeOptions(QStringLiteral("Tarvo云客服"), QStringLiteral("关闭")), parent)
{
    setObjectName(QStringLiteral("ServiceDetail"));
    setWindowTitle(QStringLiteral("ServiceDetail"));
    setFixedSize(kWidth, kHeight);
    // The page reaches the back end only through service.post: no remote access of its own.
    publish(new ServiceDetailBridge(this));
    setWindowFlags(ui::kSecondaryWindowFlags);
}

void ServiceDetail::setPageHttp(web::PageHttp *http)
{
    pageHost()->setPageHttp(http);
}

void ServiceDetail::open(const QString &agentUid, const QString &agentToken, const QString &serviceUid)
{
    m_agentUid = agentUid;
    m_agentToken = agentToken;
    m_serviceUid = serviceUid;
    loadPage(QStringLiteral("qrc:/Scripts/Resources/scripts/serviceDetail.html"));
    if (isHidden())
        showFadeIn();
    else
        raise();
}

void ServiceDetail::pageReady()
{
    // With an empty colleague uid there is nothing to look up, so the page is given no call.
    if (m_serviceUid.isEmpty())
        return;
    pageHost()->call(web::PageCall(QStringLiteral("loadServiceData"))
                         .literal(m_agentUid)
                         .literal(m_agentToken)
                         .literal(m_serviceUid));
}

} // namespace tarvo::windows
