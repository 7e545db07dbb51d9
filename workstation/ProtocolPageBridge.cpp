/*
 * Passes each call of the protocol page's scripts to the one object that serves it: agent-wide
 * events to the workstation controller, sessions and player states to the sessions controller,
 * messages to the chat, team moves to the team controller, presence changes to the presence
 * controller, and the notices and counts that only the window shows to the page requests. Nothing
 * is parsed or checked here: text, uids and base64 payloads go on exactly as the page sent them.
 * The bridge holds references only, so every controller and the requests object must outlive it.
 */
#include "workstation/ProtocolPageBridge.h"

#include "workstation/PageRequests.h"
#include "workstation/core/ChatController.h"
#include "workstation/core/Logging.h"
#include "workstation/core/PresenceController.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/TeamController.h"
#include "workstation/core/WorkstationController.h"

namespace tarvo::workstation {

// All six targets are bound once here and never rebound; the parent decides the bridge's own
// lifetime.
ProtocolPageBridge::ProtocolPageBridge(WorkstationController &workstation, SessionsController &sessions,
                                       ChatController &chat, TeamController &team, PresenceController &presence,
                                       PageRequests &requests, QObject *parent)
    : QObject(parent)
    , m_workstation(workstation)
    , m_sessions(sessions)
    , m_chat(chat)
    , m_team(team)
    , m_presence(presence)
    , m_requests(requests)
{}

// The slot and the team controller's method keep the protocol's spelling, because the page scripts
// call it by that name.
void ProtocolPageBridge::assginGetPlayer(const QString &text, const QString &playerUid)
{
    m_team.assginGetPlayer(text, playerUid);
}

void ProtocolPageBridge::callbackMessageStatus(const QString &base64)
{
    m_chat.callbackMessageStatus(base64);
}

void ProtocolPageBridge::checkAuthSuccess(const QString &answer)
{
    // The answer is logged before it is handed on; no other slot here logs.
    qCDebug(lcWorkstation) << "the real-time service answered the announcement:" << answer;
    m_workstation.checkAuthSuccess(answer);
}

// Inside this class the unqualified name disconnect means this slot and hides QObject::disconnect,
// so other code here has to qualify it.
void ProtocolPageBridge::disconnect(const QString &text)
{
    m_requests.disconnect(text);
}

void ProtocolPageBridge::getLastUnEndPlayerNum(const QString &count)
{
    m_sessions.getLastUnEndPlayerNum(count);
}

void ProtocolPageBridge::imGetPlayer(const QString &player)
{
    m_sessions.imGetPlayer(player);
}

void ProtocolPageBridge::imProcessError(const QString &text)
{
    m_workstation.imProcessError(text);
}

void ProtocolPageBridge::messageRecback(const QString &text)
{
    m_chat.messageRecback(text);
}

void ProtocolPageBridge::noMatchWaitPlayer(const QString &text)
{
    m_team.noMatchWaitPlayer(text);
}

void ProtocolPageBridge::otherLogined(const QString &text)
{
    m_requests.otherLogined(text);
}

void ProtocolPageBridge::playOffline(const QString &uid)
{
    m_sessions.playOffline(uid);
}

void ProtocolPageBridge::playOnline(const QString &uid)
{
    m_sessions.playOnline(uid);
}

void ProtocolPageBridge::playerEndSession(const QString &uid)
{
    m_sessions.playerEndSession(uid);
}

void ProtocolPageBridge::pushMessage(const QString &base64)
{
    m_chat.pushMessage(base64);
}

void ProtocolPageBridge::pushServiceGetUser(const QString &text)
{
    m_team.pushServiceGetUser(text);
}

void ProtocolPageBridge::pushServiceManage(const QString &text)
{
    m_team.pushServiceManage(text);
}

void ProtocolPageBridge::pushServiceMessage(const QString &base64)
{
    m_chat.pushServiceMessage(base64);
}

void ProtocolPageBridge::pushServiceStatusChange(const QString &text)
{
    m_presence.pushServiceStatusChange(text);
}

void ProtocolPageBridge::pushServiceUserOnWait(const QString &text)
{
    m_team.pushServiceUserOnWait(text);
}

void ProtocolPageBridge::putMessageToChat(const QString &uid, const QString &say, const QString &sendTime,
                                          const QString &md5Key)
{
    // All four arguments pass unchanged and in the same order.
    m_chat.putMessageToChat(uid, say, sendTime, md5Key);
}

void ProtocolPageBridge::recGroupMessageList(const QString &text)
{
    m_chat.recGroupMessageList(text);
}

void ProtocolPageBridge::showMessageSlots(const QString &text)
{
    m_requests.showMessageSlots(text);
}

void ProtocolPageBridge::showSuccessMessage(const QString &text)
{
    m_requests.showSuccessMessage(text);
}

void ProtocolPageBridge::showSendFormRec(const QString &uid, const QString &recMessage)
{
    m_chat.showSendFormRec(uid, recMessage);
}

void ProtocolPageBridge::showSignTips(const QString &text, const QString &signNo, const QString &needSign)
{
    m_workstation.showSignTips(text, signNo, needSign);
}

void ProtocolPageBridge::systemGroupMessage(const QString &base64)
{
    m_chat.systemGroupMessage(base64);
}

void ProtocolPageBridge::tagPlayerRec(const QString &text)
{
    m_sessions.tagPlayerRec(text);
}

void ProtocolPageBridge::toChangeServiceConfirm(const QString &text)
{
    m_team.toChangeServiceConfirm(text);
}

void ProtocolPageBridge::toChangeServiceConfirmRec(const QString &text)
{
    m_team.toChangeServiceConfirmRec(text);
}

void ProtocolPageBridge::updateServiceMember(const QString &text)
{
    m_team.updateServiceMember(text);
}

void ProtocolPageBridge::updateWaitUserNum(const QString &text)
{
    // The waiting count goes to the window side rather than to a controller, like the other notice
    // slots.
    m_requests.updateWaitUserNum(text);
}

} // namespace tarvo::workstation
