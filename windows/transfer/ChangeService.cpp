#include "windows/transfer/ChangeService.h"

#include "web/PageHost.h"
#include "windows/widgets/LoadingCover.h"

#include <QPushButton>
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
    : web::PageWindow(ui::ChromeOptions(QStringLiteral("转接客服"), QStringLiteral("关闭")), parent)
    , m_confirmation(mode != QLatin1String(kRequestMode))
{
    setObjectName(QStringLiteral("ChangeService"));
    setWindowTitle(QStringLiteral("ChangeService"));
    setFixedSize(kWidth, kHeight);

    // The receiving agent has to answer; the page offers no way out but its two buttons.
    chrome().closeButton->setVisible(!m_confirmation);
    publish(new ChangeServiceBridge(this));
    // The pages take a moment in the engine: the agent sees the spinner, not an empty card.
    m_loadingCover = new LoadingCover(pageHost()->view());

    setWindowFlags(ui::kSecondaryWindowFlags);
    loadPage(QLatin1String(m_confirmation ? kConfirmPage : kRequestPage));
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
    callWhenReady(web::PageCall(QStringLiteral("setServerList"))
                      .literal(m_playerUid)
                      .literal(m_selfUid)
                      .literal(colleaguesBase64));
}

void ChangeService::setChangeConfirm(const QString &messageJson)
{
    // As an escaped literal: quotes, backslashes and line breaks of the note reach the page's
    // JSON reader exactly as the back end sent them.
    // The page would drop it before it is ready. A transfer request from a colleague must not be
    // lost, and only the newest list or request matters, so the last one waits for the page.
    callWhenReady(web::PageCall(QStringLiteral("setChangeConfirm")).literal(messageJson));
}

void ChangeService::pageReady()
{
    m_loadingCover->uncover();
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
        closeWindow();
}

} // namespace tarvo::windows
