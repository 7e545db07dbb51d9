#include "windows/small/Copyright.h"

#include "api/QApi.h"
#include "web/PageHost.h"
#include "web/base/PageCall.h"

namespace tarvo::windows {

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
    : web::PageWindow(ui::ChromeOptions(QStringLiteral("关于Tarvo云客服"), QStringLiteral("关闭")), parent)
    , m_texts(texts)
    , m_openUrl(std::move(openUrl))
{
    setObjectName(QStringLiteral("Copyright"));
    setWindowTitle(QStringLiteral("Copyright"));
    setFixedSize(kWidth, kHeight);

    publish(new CopyrightBridge(this));
    setWindowFlags(ui::kSecondaryWindowFlags);
    loadPage(QStringLiteral("qrc:/Scripts/Resources/scripts/copyright.html"));
}

// A visible window is hidden and any other fades in, so the same action opens and closes it.
void Copyright::toggle()
{
    if (isVisible())
        hide();
    else
        showFadeIn();
}

void Copyright::pageReady()
{
    pageHost()->call(
        web::PageCall(QStringLiteral("setVersion")).literal(m_texts.versionName).literal(m_texts.versionDate));
    // Deployment texts are free text: escaped, and inserted by the page as text.
    pageHost()->call(web::PageCall(QStringLiteral("setPublisher"))
                         .literal(m_texts.publisherName)
                         .literal(m_texts.publisherCopyright));
}

void Copyright::buttonClick(const QString &id)
{
    // An id other than the four listed does nothing. The three link ids open the matching address
    // held in m_texts through m_openUrl.
    if (id == QLatin1String("checkVersion"))
        emit playerNeedCheckVersion();
    else if (id == QLatin1String("buyNow"))
        openAddress(m_openUrl, m_texts.vipUrl);
    else if (id == QLatin1String("agreement"))
        openAddress(m_openUrl, m_texts.agreementUrl);
    else if (id == QLatin1String("helpCenter"))
        openAddress(m_openUrl, m_texts.helpUrl);
}

} // namespace tarvo::windows
