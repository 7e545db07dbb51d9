#include "windows/small/Copyright.h"

#include "api/QApi.h"
#include "web/PageHost.h"
#include "web/base/PageCall.h"

#include <QPushButton>
#include <QWebEngineView>

namespace tarvo::windows {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/copyright.html";

} // namespace

CopyrightTexts CopyrightTexts::fromApi(const api::QApi &api)
{
    CopyrightTexts texts;
    texts.versionName = api.getVersionName();
    texts.versionDate = api.getVersionDate();
    texts.publisherName = api.deploymentSettings().publisherName;
    texts.publisherCopyright = api.deploymentSettings().publisherCopyright;
    texts.vipUrl = api.getVipUrl();
    texts.agreementUrl = api.getAgreementUrl();
    texts.helpUrl = api.getHelpUrl();
    return texts;
}

Copyright::Copyright(const CopyrightTexts &texts, OpenUrl openUrl, QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
    , m_texts(texts)
    , m_openUrl(std::move(openUrl))
{
    setObjectName(QStringLiteral("Copyright"));
    setWindowTitle(QStringLiteral("Copyright"));
    setFixedSize(kWidth, kHeight);

    m_chrome =
        ui::WindowChrome::build(this, ui::ChromeOptions(QStringLiteral("关于Tarvo云客服"), QStringLiteral("关闭")));
    connect(m_chrome.closeButton, &QPushButton::clicked, this, &Copyright::closeClick);

    m_host = new web::PageHost(m_chrome.body);
    m_chrome.setBodyWidget(m_host->view());
    m_bridge = new CopyrightBridge(this);
    m_host->publish(m_bridge);
    connect(m_host, &web::PageHost::ready, this, [this] { loadEnd(true); });

    setWindowFlags(ui::kSecondaryWindowFlags);
    m_host->load(QUrl(QLatin1String(kPage)));
}

void Copyright::toggle()
{
    if (isVisible())
        hide();
    else
        showFadeIn();
}

void Copyright::closeClick()
{
    hide();
}

void Copyright::loadEnd(bool)
{
    m_host->call(web::PageCall(QStringLiteral("setVersion")).literal(m_texts.versionName).literal(m_texts.versionDate));
    // Deployment texts are free text: escaped, and inserted by the page as text.
    m_host->call(web::PageCall(QStringLiteral("setPublisher"))
                     .literal(m_texts.publisherName)
                     .literal(m_texts.publisherCopyright));
}

void Copyright::buttonClick(const QString &id)
{
    if (id == QLatin1String("checkVersion"))
        emit playerNeedCheckVersion();
    else if (id == QLatin1String("buyNow"))
        openAddress(m_openUrl, m_texts.vipUrl);
    else if (id == QLatin1String("agreement"))
        openAddress(m_openUrl, m_texts.agreementUrl);
    else if (id == QLatin1String("helpCenter"))
        openAddress(m_openUrl, m_texts.helpUrl);
}

CopyrightBridge::CopyrightBridge(Copyright *window)
    : QObject(window)
    , m_window(window)
{}

void CopyrightBridge::closeClick()
{
    if (m_window)
        m_window->closeClick();
}

void CopyrightBridge::loadEnd(bool ok)
{
    if (m_window)
        m_window->loadEnd(ok);
}

void CopyrightBridge::buttonClick(const QString &id)
{
    if (m_window)
        m_window->buttonClick(id);
}

} // namespace tarvo::windows
