#include "windows/small/SetLanguage.h"

#include "web/PageHost.h"

#include <QPushButton>
#include <QWebEngineView>

namespace tarvo::windows {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/language.html";

} // namespace

SetLanguage::SetLanguage(QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
{
    setObjectName(QStringLiteral("SetLanguage"));
    setWindowTitle(QStringLiteral("SetLanguage"));
    setFixedSize(kWidth, kHeight);

    m_chrome = ui::WindowChrome::build(this, ui::ChromeOptions(QStringLiteral("选择目标语言"), QStringLiteral("关闭")));
    connect(m_chrome.closeButton, &QPushButton::clicked, this, &SetLanguage::closeClick);

    m_host = new web::PageHost(m_chrome.body);
    m_chrome.setBodyWidget(m_host->view());
    m_bridge = new SetLanguageBridge(this);
    m_host->publish(m_bridge);
    connect(m_host, &web::PageHost::ready, this, [this] { loadEnd(true); });

    setWindowFlags(ui::kSecondaryWindowFlags);
    m_host->load(QUrl(QLatin1String(kPage)));
}

void SetLanguage::closeClick()
{
    hide();
}

void SetLanguage::loadEnd(bool)
{
    // The languages are the page's own.
}

void SetLanguage::selectLanguage(const QString &lang)
{
    emit selectDefaultLanguage(lang);
    hide();
}

SetLanguageBridge::SetLanguageBridge(SetLanguage *window)
    : QObject(window)
    , m_window(window)
{}

void SetLanguageBridge::closeClick()
{
    if (m_window)
        m_window->closeClick();
}

void SetLanguageBridge::loadEnd(bool ok)
{
    if (m_window)
        m_window->loadEnd(ok);
}

void SetLanguageBridge::selectLanguage(const QString &lang)
{
    if (m_window)
        m_window->selectLanguage(lang);
}

} // namespace tarvo::windows
