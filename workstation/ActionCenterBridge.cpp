/*
 * Passes each call from the action centre page to one of five collaborators held by reference: the
 * sessions, chat, team and work-view controllers, or the page requests for work only the window
 * side does. No slot keeps state or checks its arguments, and the bridge owns none of its
 * collaborators, so they must outlive it.
 */
#include "workstation/ActionCenterBridge.h"

#include "workstation/PageRequests.h"
#include "workstation/core/ChatController.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/TeamController.h"
#include "workstation/core/WorkViewsController.h"

namespace tarvo::workstation {

// The references are bound once here; the bridge can never be pointed at other controllers.
ActionCenterBridge::ActionCenterBridge(SessionsController &sessions, ChatController &chat, TeamController &team,
                                       WorkViewsController &workViews, PageRequests &requests, QObject *parent)
    : QObject(parent)
    , m_sessions(sessions)
    , m_chat(chat)
    , m_team(team)
    , m_workViews(workViews)
    , m_requests(requests)
{}

// Window-side work such as this goes to the page requests, not to a controller.
void ActionCenterBridge::changePlayerNote(const QString &text)
{
    m_requests.changePlayerNote(text);
}

void ActionCenterBridge::checkVersionUpdateResult(const QString &answer)
{
    m_requests.checkVersionUpdateResult(answer);
}

void ActionCenterBridge::imCreateService(const QString &colleague)
{
    m_sessions.imCreateService(colleague);
}

void ActionCenterBridge::localGetPlayer(const QString &playerUid)
{
    m_sessions.localGetPlayer(playerUid);
}

void ActionCenterBridge::openConfigPanel()
{
    m_requests.openConfigPanel();
}

// The page's argument is dropped; the team controller opens the broadcast view without it.
void ActionCenterBridge::openPlayerBoradcastUi(const QString &)
{
    m_team.openPlayerBoradcastUi();
}

void ActionCenterBridge::openPlayerDetail(const QString &text)
{
    m_requests.openPlayerDetail(text);
}

void ActionCenterBridge::openServiceDetail(const QString &serviceUid)
{
    m_team.openServiceDetail(serviceUid);
}

// The text is dropped here as well; only the opening of the view is asked for.
void ActionCenterBridge::openServiceManage(const QString &)
{
    m_workViews.openServiceManage();
}

void ActionCenterBridge::selectHs(const QString &html)
{
    m_chat.selectHs(html);
}

// The two overloads let the page call with one or two arguments, and both reach the matching
// overload on the chat controller.
void ActionCenterBridge::selectHs(const QString &html, const QString &replace)
{
    m_chat.selectHs(html, replace);
}

void ActionCenterBridge::showCenterTips(const QString &text)
{
    m_requests.showCenterTips(text);
}

void ActionCenterBridge::showMessageSlots(const QString &text)
{
    m_requests.showMessageSlots(text);
}

void ActionCenterBridge::submitOrderSuccess(const QString &uid)
{
    m_sessions.submitOrderSuccess(uid);
}

// The uid and status pass through unchanged; any checking is the sessions controller's job.
void ActionCenterBridge::tagPlayer(const QString &uid, const QString &status)
{
    m_sessions.tagPlayer(uid, status);
}

void ActionCenterBridge::updateProductList(const QString &products)
{
    m_requests.updateProductList(products);
}

void ActionCenterBridge::updateTagPlayerList(const QString &uids)
{
    m_sessions.updateTagPlayerList(uids);
}

} // namespace tarvo::workstation
