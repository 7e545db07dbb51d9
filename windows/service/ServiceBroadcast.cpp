/*
 * Shows the broadcast page in a fixed-size secondary window and hands it the agent and the product
 * list. open() keeps the three texts and calls refreshPage() only when one of them differs from
 * the kept value. pageReady() then passes all three to the page's setProductList, so the page
 * receives whatever the latest open() stored.
 */
#include "windows/service/ServiceBroadcast.h"

#include "web/PageHost.h"
#include "web/base/PageCall.h"

namespace tarvo::windows {

ServiceBroadcast::ServiceBroadcast(QWidget *parent)
    : web::PageWindow(ui::ChromeOptions(QStringLiteral("在线广播"), QStringLiteral("关闭")), parent)
{
    setObjectName(QStringLiteral("ServiceBroadcast"));
    setWindowTitle(QStringLiteral("ServiceBroadcast"));
    setFixedSize(kWidth, kHeight);
    publish(new ServiceBroadcastBridge(this));
    setWindowFlags(ui::kSecondaryWindowFlags);
    loadPage(QStringLiteral("qrc:/Scripts/Resources/scripts/serviceBroadcast.html"));
}

void ServiceBroadcast::open(const QString &agentUid, const QString &agentToken, const QString &productListText)
{
    const bool changed = agentUid != m_agentUid || agentToken != m_agentToken || productListText != m_productListText;
    m_agentUid = agentUid;
    m_agentToken = agentToken;
    m_productListText = productListText;
    // After a change of account or of the products the page must not act for the old ones.
    if (changed)
        refreshPage();
    // A hidden window fades in, while one already on screen is only raised. The page is refreshed
    // here only when the texts changed.
    if (isHidden())
        showFadeIn();
    else
        raise();
}

void ServiceBroadcast::pageReady()
{
    pageHost()->call(web::PageCall(QStringLiteral("setProductList"))
                         .literal(m_agentUid)
                         .literal(m_agentToken)
                         .literal(m_productListText));
}

} // namespace tarvo::windows
