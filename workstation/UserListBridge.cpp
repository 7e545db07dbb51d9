/*
 * Each slot called by the session list page passes its arguments unchanged to one handler. Removal
 * checks, service creation, local lookups, selection and tags go to the sessions controller;
 * getPlayer goes to the team controller; returnNowPlayer goes to presence; the note and the detail
 * view go to the page requests. The handlers are held by reference, so all four must outlive the
 * bridge.
 */
#include "workstation/UserListBridge.h"

#include "workstation/PageRequests.h"
#include "workstation/core/PresenceController.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/TeamController.h"

namespace tarvo::workstation {

// Stores only the references. No connections are made here.
UserListBridge::UserListBridge(SessionsController &sessions, TeamController &team, PresenceController &presence,
                               PageRequests &requests, QObject *parent)
    : QObject(parent)
    , m_sessions(sessions)
    , m_team(team)
    , m_presence(presence)
    , m_requests(requests)
{}

void UserListBridge::changePlayerNote(const QString &text)
{
    m_requests.changePlayerNote(text);
}

void UserListBridge::checkRemovePlayer(const QString &uid)
{
    m_sessions.checkRemovePlayer(uid);
}

void UserListBridge::getPlayer(const QString &text)
{
    m_team.getPlayer(text);
}

void UserListBridge::imNeedCreateService(const QString &uid, const QString &colleague)
{
    m_sessions.imNeedCreateService(uid, colleague);
}

void UserListBridge::localGetPlayer(const QString &playerUid)
{
    m_sessions.localGetPlayer(playerUid);
}

void UserListBridge::openPlayerDetail(const QString &text)
{
    m_requests.openPlayerDetail(text);
}

void UserListBridge::returnNowPlayer(const QString &text)
{
    m_presence.returnNowPlayer(text);
}

void UserListBridge::selectPlayer(const QString &uid)
{
    m_sessions.selectPlayer(uid);
}

void UserListBridge::tagPlayer(const QString &uid, const QString &status)
{
    m_sessions.tagPlayer(uid, status);
}

} // namespace tarvo::workstation
