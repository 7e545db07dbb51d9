/*
 * Hosts the team windows for the main window: both transfer windows (request mode and confirm
 * mode) and the service windows are built in the constructor as children of the window. Notices
 * and questions go through the shared TvMessageBox instance. The transfer members are QPointers,
 * so once a window is deleted, by closeWindows or otherwise, they read null. The transfer methods
 * check for that and then do nothing or return false. Overview, detail and broadcast calls are
 * handed to the service windows unchanged.
 */
#include "workstation/TeamWindowHost.h"

#include "windows/dialogs/TvMessageBox.h"
#include "windows/service/ServiceWindows.h"
#include "windows/transfer/ChangeService.h"
#include "workstation/core/Logging.h"

#include <QWidget>

namespace tarvo::workstation {

TeamWindowHost::TeamWindowHost(QWidget &window, web::PageHttp *pageHttp)
    : m_window(window)
    , m_request(new windows::ChangeService(QLatin1String(windows::ChangeService::kRequestMode), &window))
    , m_confirm(new windows::ChangeService(QLatin1String(windows::ChangeService::kConfirmMode), &window))
    , m_service(new windows::ServiceWindows(pageHttp, &window))
{}

// Only hides the windows. Nothing is deleted, so the same windows can be shown again later.
void TeamWindowHost::hideAll()
{
    for (windows::ChangeService *w : {m_request.data(), m_confirm.data()})
        if (w)
            w->hide();
    m_service->hideAll();
}

windows::ServiceWindows *TeamWindowHost::serviceWindows() const
{
    return m_service;
}

// delete on a null pointer does nothing, and each QPointer resets to null once its object is gone.
// After this, the transfer methods return early or report false.
void TeamWindowHost::closeWindows()
{
    delete m_request.data();
    delete m_confirm.data();
    delete m_service.data();
}

void TeamWindowHost::showNotice(const QString &text)
{
    windows::TvMessageBox::instance()->showMessage(text);
}

void TeamWindowHost::showTimedNotice(const QString &text, int shownMs)
{
    windows::TvMessageBox::instance()->showTimedMessage(text, shownMs);
}

void TeamWindowHost::askQuestion(const QString &text, int callbackCode)
{
    windows::TvMessageBox::instance()->showCallbackMessage(text, callbackCode);
}

// Returns false when the request window no longer exists; otherwise it returns whatever setPlayer
// reports.
bool TeamWindowHost::setTransferPlayer(const QString &playerUid)
{
    return m_request && m_request->setPlayer(playerUid);
}

// The uid and the colleague list are set before the fade-in, so the window first appears with its
// content already filled.
void TeamWindowHost::showTransferRequest(const QString &selfUid, const QString &colleaguesBase64)
{
    if (!m_request)
        return;
    m_request->setSelfUid(selfUid);
    m_request->setServerList(colleaguesBase64);
    m_request->showFadeIn();
}

// A deleted window reads as not shown.
bool TeamWindowHost::transferRequestShown() const
{
    return m_request && m_request->isVisible();
}

void TeamWindowHost::hideTransferRequest()
{
    if (m_request)
        m_request->hide();
}

// The colleague's request is loaded into the window before it fades in.
void TeamWindowHost::showTransferConfirm(const QString &requestJson)
{
    if (!m_confirm)
        return;
    m_confirm->setChangeConfirm(requestJson);
    m_confirm->showFadeIn();
}

void TeamWindowHost::hideTransferConfirm()
{
    if (m_confirm)
        m_confirm->hide();
}

bool TeamWindowHost::overviewExists() const
{
    return m_service->overview() != nullptr;
}

bool TeamWindowHost::overviewVisible() const
{
    return m_service->overviewVisible();
}

void TeamWindowHost::openOverview(const api::AgentRecord &agent, const QString &productListText)
{
    m_service->openOverview(agent, productListText);
}

void TeamWindowHost::overviewSetManageInfo(const QString &base64)
{
    m_service->setManageInfo(base64);
}

void TeamWindowHost::overviewServiceUserOnWait(const QString &base64)
{
    m_service->serviceUserOnWait(base64);
}

void TeamWindowHost::overviewUpdateServiceGetUser(const QString &base64)
{
    m_service->updateServiceGetUser(base64);
}

void TeamWindowHost::overviewUpdateWaitUserNum(const QString &count)
{
    m_service->updateWaitUserNum(count);
}

// The detail window gets only the agent's uid and token; the overview, by contrast, receives the
// whole record.
void TeamWindowHost::openServiceDetail(const api::AgentRecord &agent, const QString &serviceUid)
{
    m_service->openDetail(agent.uid, agent.token, serviceUid);
}

void TeamWindowHost::openBroadcast(const api::AgentRecord &agent, const QString &productListText)
{
    m_service->openBroadcast(agent.uid, agent.token, productListText);
}

} // namespace tarvo::workstation
