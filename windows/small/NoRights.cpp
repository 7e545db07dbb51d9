/*
 * Builds the no-rights window: a fixed-size page window with secondary-window flags that loads
 * noRights.html, whose buttons open one of two portal addresses through the injected opener.
 */
#include "windows/small/NoRights.h"

namespace tarvo::windows {

NoRights::NoRights(const QString &pointUrl, const QString &vipUrl, OpenUrl openUrl, QWidget *parent)
    : web::PageWindow(ui::ChromeOptions(QStringLiteral("了解功能"), QStringLiteral("关闭")), parent)
    , m_pointUrl(pointUrl)
    , m_vipUrl(vipUrl)
    , m_openUrl(std::move(openUrl))
{
    setObjectName(QStringLiteral("NoRights"));
    setWindowTitle(QStringLiteral("NoRights"));
    setFixedSize(kWidth, kHeight);
    // The page needs nothing from us.
    publish(new NoRightsBridge(this));
    setWindowFlags(ui::kSecondaryWindowFlags);
    loadPage(QStringLiteral("qrc:/Scripts/Resources/scripts/noRights.html"));
}

void NoRights::buttonClick(const QString &id)
{
    // Only the id "seeNow" opens the feature page; any other id opens the plans page.
    openAddress(m_openUrl, id == QLatin1String("seeNow") ? m_pointUrl : m_vipUrl);
}

} // namespace tarvo::windows
