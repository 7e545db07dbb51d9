#include "windows/player/InputTag.h"

#include "web/PageHost.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QWebEngineView>

namespace tarvo::windows {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/showPhone.html";

} // namespace

InputTag::InputTag(QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
    , m_lookUp(*this)
{
    setObjectName(QStringLiteral("InputTag"));
    setWindowTitle(QStringLiteral("InputTag"));
    setFixedSize(kWidth, kHeight);

    m_chrome = ui::WindowChrome::build(this, ui::ChromeOptions(QString(), QStringLiteral("关闭")));
    connect(m_chrome.closeButton, &QPushButton::clicked, this, &InputTag::closeClick);

    m_host = new web::PageHost(m_chrome.body);
    m_host->setRemoteAccess(true);
    m_chrome.setBodyWidget(m_host->view());
    m_bridge = new InputTagBridge(this);
    m_host->publish(m_bridge);
    connect(m_host, &web::PageHost::ready, this, [this] { webViewLoadEnd(true); });

    setWindowFlags(ui::kSecondaryWindowFlags);
    m_host->load(QUrl(QLatin1String(kPage)));
}

void InputTag::setPageHttp(web::PageHttp *http)
{
    m_host->setPageHttp(http);
}

QString InputTag::title() const
{
    return m_chrome.titleLabel->text();
}

void InputTag::setTitle(const QString &title)
{
    m_chrome.titleLabel->setText(title);
}

void InputTag::showPhone(const QString &phone)
{
    setTitle(m_lookUp.showPhone(phone));
}

void InputTag::showEmail(const QString &email)
{
    setTitle(m_lookUp.showEmail(email));
}

void InputTag::showOrder(const QString &uid, const QString &token, const QString &productCode, const QString &order)
{
    setTitle(m_lookUp.showOrder(uid, token, productCode, order));
}

void InputTag::showTipTag(const QString &type, const QString &value, const QString &agentUid, const QString &agentToken,
                          const QString &productCode)
{
    const QString title = m_lookUp.showTipTag(type, value, agentUid, agentToken, productCode);
    if (!title.isEmpty())
        setTitle(title);
    showFadeIn();
}

void InputTag::callPage(const web::PageCall &call)
{
    if (m_host->isReady()) {
        m_host->call(call);
        return;
    }
    // The page is loaded when the window is built; a click that comes sooner waits for it.
    m_pending = call;
}

void InputTag::webViewLoadEnd(bool)
{
    if (!m_pending || !m_host->isReady())
        return;
    const web::PageCall call = *m_pending;
    m_pending.reset();
    m_host->call(call);
}

void InputTag::closeClick()
{
    hide();
}

void InputTag::reject()
{
    closeClick();
}

InputTagBridge::InputTagBridge(InputTag *window)
    : QObject(window)
    , m_window(window)
{}

void InputTagBridge::closeClick()
{
    if (m_window)
        m_window->closeClick();
}

void InputTagBridge::webViewLoadEnd(bool ok)
{
    if (m_window)
        m_window->webViewLoadEnd(ok);
}

} // namespace tarvo::windows
