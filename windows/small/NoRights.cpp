#include "windows/small/NoRights.h"

#include "web/PageHost.h"

#include <QPushButton>
#include <QWebEngineView>

namespace tarvo::windows {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/noRights.html";

} // namespace

NoRights::NoRights(const QString &pointUrl, const QString &vipUrl, OpenUrl openUrl, QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
    , m_pointUrl(pointUrl)
    , m_vipUrl(vipUrl)
    , m_openUrl(std::move(openUrl))
{
    setObjectName(QStringLiteral("NoRights"));
    setWindowTitle(QStringLiteral("NoRights"));
    setFixedSize(kWidth, kHeight);

    m_chrome = ui::WindowChrome::build(this, ui::ChromeOptions(QStringLiteral("了解功能"), QStringLiteral("关闭")));
    connect(m_chrome.closeButton, &QPushButton::clicked, this, &NoRights::closeClick);

    m_host = new web::PageHost(m_chrome.body);
    m_chrome.setBodyWidget(m_host->view());
    m_bridge = new NoRightsBridge(this);
    m_host->publish(m_bridge);
    connect(m_host, &web::PageHost::ready, this, [this] { loadEnd(true); });

    setWindowFlags(ui::kSecondaryWindowFlags);
    m_host->load(QUrl(QLatin1String(kPage)));
}

void NoRights::closeClick()
{
    hide();
}

void NoRights::loadEnd(bool)
{
    // The page needs nothing from us.
}

void NoRights::buttonClick(const QString &id)
{
    openAddress(m_openUrl, id == QLatin1String("seeNow") ? m_pointUrl : m_vipUrl);
}

NoRightsBridge::NoRightsBridge(NoRights *window)
    : QObject(window)
    , m_window(window)
{}

void NoRightsBridge::closeClick()
{
    if (m_window)
        m_window->closeClick();
}

void NoRightsBridge::loadEnd(bool ok)
{
    if (m_window)
        m_window->loadEnd(ok);
}

void NoRightsBridge::buttonClick(const QString &str)
{
    if (m_window)
        m_window->buttonClick(str);
}

} // namespace tarvo::windows
