/*
 * Implements the team shell for the main window. The two transfer windows are created lazily by
 * transferWindow, each the first time a call needs it. Each window's request and answer signals
 * are forwarded to the TransferSinks callbacks, and an unset callback is skipped. closeWindows
 * deletes everything and sets m_closed, which stops any later call from building a window again.
 * The service windows object is created in the constructor, and the overview, detail and broadcast
 * calls are passed straight to it. Notices use the shared TvMessageBox instance.
 */
#include "workstation/TeamWindowShell.h"

#include "windows/dialogs/TvMessageBox.h"
#include "windows/service/ServiceWindows.h"
#include "windows/transfer/ChangeService.h"
#include "workstation/core/Logging.h"

#include <QWidget>

namespace tarvo::workstation {

// Only the service windows are built here. Both transfer slots stay null until a call needs them.
TeamWindowShell::TeamWindowShell(QWidget &window, web::PageHttp *pageHttp, TransferSinks sinks)
    : m_window(window)
    , m_sinks(std::move(sinks))
    , m_service(new windows::ServiceWindows(pageHttp, &window))
{}

windows::ChangeService *TeamWindowShell::requestWindow() const
{
    return m_request;
}

windows::ChangeService *TeamWindowShell::confirmWindow() const
{
    return m_confirm;
}

// The first call with an empty slot builds the window in the given mode, stores it in the slot and
// wires it; later calls return the stored one. After closeWindows the slot has been reset by
// deletion and m_closed blocks a rebuild, so the call returns null. Each connection uses the
// window as its context, so it ends when the window is destroyed.
windows::ChangeService *TeamWindowShell::transferWindow(QPointer<windows::ChangeService> &window, const char *mode)
{
    if (!window && !m_closed) {
        window = new windows::ChangeService(QLatin1String(mode), &m_window);
        // Each mode sends only its own signal.
        QObject::connect(window, &windows::ChangeService::changeServiceRun, window, [this](const QString &request) {
            // An empty std::function would throw if called, so an unset sink is skipped.
            if (m_sinks.requested)
                m_sinks.requested(request);
        });
        QObject::connect(window, &windows::ChangeService::changeServiceConfirmRun, window,
                         [this](const QString &answered) {
                             if (m_sinks.answered)
                                 m_sinks.answered(answered);
                         });
    }
    return window;
}

// Hides only windows that already exist and never builds one. The windows are kept so they can be
// shown again.
void TeamWindowShell::hideAll()
{
    for (windows::ChangeService *w : {m_request.data(), m_confirm.data()})
        if (w)
            w->hide();
    m_service->hideAll();
}

windows::ServiceWindows *TeamWindowShell::serviceWindows() const
{
    return m_service;
}

// m_closed is set before the deletes, so any later show or setTransferPlayer call finds the slot
// empty and does not build a new window.
void TeamWindowShell::closeWindows()
{
    m_closed = true;
    delete m_request.data();
    delete m_confirm.data();
    delete m_service.data();
}

void TeamWindowShell::showNotice(const QString &text)
{
    windows::TvMessageBox::instance()->showMessage(text);
}

void TeamWindowShell::showTimedNotice(const QString &text, int shownMs)
{
    windows::TvMessageBox::instance()->showTimedMessage(text, shownMs);
}

void TeamWindowShell::askQuestion(const QString &text, int callbackCode)
{
    windows::TvMessageBox::instance()->showCallbackMessage(text, callbackCode);
}

// Builds the request window if needed, so a player can be chosen before the window has ever been
// shown. It returns false once the shell is closed.
bool TeamWindowShell::setTransferPlayer(const QString &playerUid)
{
    windows::ChangeService *window = transferWindow(m_request, windows::ChangeService::kRequestMode);
    return window && window->setPlayer(playerUid);
}

void TeamWindowShell::showTransferRequest(const QString &selfUid, const QString &colleaguesBase64)
{
    windows::ChangeService *window = transferWindow(m_request, windows::ChangeService::kRequestMode);
    if (!window)
        return;
    window->setSelfUid(selfUid);
    window->setServerList(colleaguesBase64);
    window->showFadeIn();
}

// Does not build the window: if there is none, it cannot be showing.
bool TeamWindowShell::transferRequestShown() const
{
    return m_request && m_request->isVisible();
}

void TeamWindowShell::hideTransferRequest()
{
    if (m_request)
        m_request->hide();
}

// The first incoming request builds the confirm window. After close, the request is dropped.
void TeamWindowShell::showTransferConfirm(const QString &requestJson)
{
    windows::ChangeService *window = transferWindow(m_confirm, windows::ChangeService::kConfirmMode);
    if (!window)
        return;
    window->setChangeConfirm(requestJson);
    window->showFadeIn();
}

void TeamWindowShell::hideTransferConfirm()
{
    if (m_confirm)
        m_confirm->hide();
}

bool TeamWindowShell::overviewExists() const
{
    return m_service->overview() != nullptr;
}

bool TeamWindowShell::overviewVisible() const
{
    return m_service->overviewVisible();
}

void TeamWindowShell::openOverview(const api::AgentRecord &agent, const QString &productListText)
{
    m_service->openOverview(agent, productListText);
}

void TeamWindowShell::overviewSetManageInfo(const QString &base64)
{
    m_service->setManageInfo(base64);
}

void TeamWindowShell::overviewServiceUserOnWait(const QString &base64)
{
    m_service->serviceUserOnWait(base64);
}

void TeamWindowShell::overviewUpdateServiceGetUser(const QString &base64)
{
    m_service->updateServiceGetUser(base64);
}

void TeamWindowShell::overviewUpdateWaitUserNum(const QString &count)
{
    m_service->updateWaitUserNum(count);
}

// Only the agent's uid and token go to the detail window, not the whole record.
void TeamWindowShell::openServiceDetail(const api::AgentRecord &agent, const QString &serviceUid)
{
    m_service->openDetail(agent.uid, agent.token, serviceUid);
}

void TeamWindowShell::openBroadcast(const api::AgentRecord &agent, const QString &productListText)
{
    m_service->openBroadcast(agent.uid, agent.token, productListText);
}

} // namespace tarvo::workstation
