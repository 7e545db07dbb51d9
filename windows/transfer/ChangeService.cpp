#include "windows/transfer/ChangeService.h"

#include "web/PageHost.h"
#include "windows/widgets/LoadingCover.h"

#include <QPushButton>
#include <QUrl>
#include <QWebEngineView>

namespace tarvo::windows {

const char *const ChangeService::kRequestMode = "showChange";
const char *const ChangeService::kConfirmMode = "showChangeConfirm";

namespace {

const char *const kRequestPage = "qrc:/Scripts/Resources/scripts/changeService.html";
const char *const kConfirmPage = "qrc:/Scripts/Resources/scripts/confirmChangeService.html";
const char *const kGroupPlayer = "system";

} // namespace

ChangeService::ChangeService(const QString &mode, QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
    , m_confirmation(mode != QLatin1String(kRequestMode))
{
    setObjectName(QStringLiteral("ChangeService"));
    setWindowTitle(QStringLiteral("ChangeService"));
    setFixedSize(kWidth, kHeight);

    m_chrome = ui::WindowChrome::build(this, ui::ChromeOptions(QStringLiteral("转接客服"), QStringLiteral("关闭")));
    // The receiving agent has to answer; the page offers no way out but its two buttons.
    m_chrome.closeButton->setVisible(!m_confirmation);
    connect(m_chrome.closeButton, &QPushButton::clicked, this, &ChangeService::closeClick);

    m_host = new web::PageHost(m_chrome.body);
    m_chrome.setBodyWidget(m_host->view());
    m_bridge = new ChangeServiceBridge(this);
    m_host->publish(m_bridge);
    // The pages take a moment in the engine: the agent sees the spinner, not an empty card.
    m_loadingCover = new LoadingCover(m_host->view());
    connect(m_host, &web::PageHost::ready, this, [this] {
        m_loadingCover->uncover();
        loadEnd(true);
    });

    setWindowFlags(ui::kSecondaryWindowFlags);
    m_host->load(QUrl(QLatin1String(m_confirmation ? kConfirmPage : kRequestPage)));
}

bool ChangeService::setPlayer(const QString &playerUid)
{
    if (playerUid.isEmpty() || playerUid == QLatin1String(kGroupPlayer))
        return false;
    m_playerUid = playerUid;
    return true;
}

void ChangeService::setSelfUid(const QString &selfUid)
{
    m_selfUid = selfUid;
}

void ChangeService::setServerList(const QString &colleaguesBase64)
{
    deliver(web::PageCall(QStringLiteral("setServerList"))
                .literal(m_playerUid)
                .literal(m_selfUid)
                .literal(colleaguesBase64));
}

void ChangeService::setChangeConfirm(const QString &messageJson)
{
    // As an escaped literal: quotes, backslashes and line breaks of the note reach the page's
    // JSON reader exactly as the back end sent them.
    deliver(web::PageCall(QStringLiteral("setChangeConfirm")).literal(messageJson));
}

void ChangeService::deliver(const web::PageCall &call)
{
    if (m_host->isReady()) {
        m_host->call(call);
        return;
    }
    // The page would drop it. A transfer request from a colleague must not be lost, and only
    // the newest list or request matters, so the last one waits for the page.
    m_pending = call;
}

void ChangeService::loadEnd(bool)
{
    if (!m_pending || !m_host->isReady())
        return;
    const web::PageCall call = *m_pending;
    m_pending.reset();
    m_host->call(call);
}

void ChangeService::closeClick()
{
    hide();
}

void ChangeService::requestChangeService(const QString &request)
{
    emit changeServiceRun(request);
}

void ChangeService::requestChangeServiceConfirm(const QString &answeredMessage)
{
    emit changeServiceConfirmRun(answeredMessage);
    hide();
}

void ChangeService::reject()
{
    // Escape or the window system's close: the request window closes as with its button; the
    // confirmation window stays until the agent answers.
    if (!m_confirmation)
        closeClick();
}

ChangeServiceBridge::ChangeServiceBridge(ChangeService *window)
    : QObject(window)
    , m_window(window)
{}

void ChangeServiceBridge::closeClick()
{
    if (m_window)
        m_window->closeClick();
}

void ChangeServiceBridge::loadEnd(bool ok)
{
    if (m_window)
        m_window->loadEnd(ok);
}

void ChangeServiceBridge::requestChangeService(const QString &str)
{
    if (m_window)
        m_window->requestChangeService(str);
}

void ChangeServiceBridge::requestChangeServiceConfirm(const QString &toServiceUid)
{
    if (m_window)
        m_window->requestChangeServiceConfirm(toServiceUid);
}

} // namespace tarvo::windows
