/*
 * Passes each call from the chat page to one of six collaborators held by reference: the sessions,
 * chat, team and translation controllers, the picture actions, or the page requests. Each slot
 * forwards its arguments unchanged and keeps no state, and the bridge owns none of its
 * collaborators, so they must outlive it.
 */
#include "workstation/ChatPageBridge.h"

#include "workstation/PageRequests.h"
#include "workstation/core/ChatController.h"
#include "workstation/core/PictureActions.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/TeamController.h"
#include "workstation/core/TranslationController.h"

namespace tarvo::workstation {

// The references are bound once; this bridge and the action centre's bridge can share the same
// controllers.
ChatPageBridge::ChatPageBridge(SessionsController &sessions, ChatController &chat, TeamController &team,
                               TranslationController &translation, PictureActions &pictures, PageRequests &requests,
                               QObject *parent)
    : QObject(parent)
    , m_sessions(sessions)
    , m_chat(chat)
    , m_team(team)
    , m_translation(translation)
    , m_pictures(pictures)
    , m_requests(requests)
{}

void ChatPageBridge::callBackMessage(const QString &messageKey)
{
    m_chat.callBackMessage(messageKey);
}

void ChatPageBridge::copy(const QString &text)
{
    m_chat.copy(text);
}

void ChatPageBridge::createPlayerConfim(const QString &uid)
{
    m_sessions.createPlayerConfim(uid);
}

// This goes to the team controller, not to the sessions controller that handles the other player
// calls on this page.
void ChatPageBridge::getPlayer(const QString &text)
{
    m_team.getPlayer(text);
}

void ChatPageBridge::getUserImage(const QString &base64)
{
    m_chat.getUserImage(base64);
}

void ChatPageBridge::joinConcatToOrder(const QString &uid, const QString &info)
{
    m_chat.joinConcatToOrder(uid, info);
}

void ChatPageBridge::loadGroupHistoryMessage(const QString &page)
{
    m_chat.loadGroupHistoryMessage(page);
}

void ChatPageBridge::openImage(const QString &image, const QString &imageList)
{
    m_chat.openImage(image, imageList);
}

void ChatPageBridge::openMessageManageUi()
{
    m_chat.openMessageManageUi();
}

// This has the same target as the action centre's slot of the same name, so both pages open player
// details the same way.
void ChatPageBridge::openPlayerDetail(const QString &text)
{
    m_requests.openPlayerDetail(text);
}

// Shared with the action centre's bridge in the same way, through the team controller.
void ChatPageBridge::openServiceDetail(const QString &serviceUid)
{
    m_team.openServiceDetail(serviceUid);
}

// Going offline and going online both go to the sessions controller, one slot for each.
void ChatPageBridge::playOffline(const QString &uid)
{
    m_sessions.playOffline(uid);
}

void ChatPageBridge::playOnline(const QString &uid)
{
    m_sessions.playOnline(uid);
}

void ChatPageBridge::reminderOrder(const QString &uid, const QString &ggid)
{
    m_chat.reminderOrder(uid, ggid);
}

// The uid travels with the text, so the translation controller can tell whose conversation it
// belongs to.
void ChatPageBridge::returnFanyiData(const QString &uid, const QString &text)
{
    m_translation.returnFanyiData(uid, text);
}

// Picture menus are handled by the picture actions, not the chat controller.
void ChatPageBridge::rightClickImage(const QString &address, const QString &type)
{
    m_pictures.rightClickImage(address, type);
}

void ChatPageBridge::searchProblem(const QString &text)
{
    m_chat.searchProblem(text);
}

void ChatPageBridge::showTipTag(const QString &type, const QString &value)
{
    m_requests.showTipTag(type, value);
}

} // namespace tarvo::workstation
