#include "workstation/UserListBridge.h"

#include "workstation/TarvoDesk_Service.h"
#include "workstation/core/SessionsController.h"

namespace tarvo::workstation {

UserListBridge::UserListBridge(TarvoDesk_Service *window)
    : QObject(window)
    , m_window(window)
{}

void UserListBridge::changePlayerNote(const QString &text)
{
    if (m_window)
        m_window->changePlayerNote(text);
}

void UserListBridge::checkRemovePlayer(const QString &uid)
{
    if (m_window)
        m_window->sessions().checkRemovePlayer(uid);
}

void UserListBridge::getPlayer(const QString &text)
{
    if (m_window)
        m_window->getPlayer(text);
}

void UserListBridge::imNeedCreateService(const QString &uid, const QString &colleague)
{
    if (m_window)
        m_window->sessions().imNeedCreateService(uid, colleague);
}

void UserListBridge::localGetPlayer(const QString &playerUid)
{
    if (m_window)
        m_window->sessions().localGetPlayer(playerUid);
}

void UserListBridge::openPlayerDetail(const QString &text)
{
    if (m_window)
        m_window->openPlayerDetail(text);
}

void UserListBridge::returnNowPlayer(const QString &text)
{
    if (m_window)
        m_window->returnNowPlayer(text);
}

void UserListBridge::selectPlayer(const QString &uid)
{
    if (m_window)
        m_window->sessions().selectPlayer(uid);
}

void UserListBridge::tagPlayer(const QString &uid, const QString &status)
{
    if (m_window)
        m_window->sessions().tagPlayer(uid, status);
}

} // namespace tarvo::workstation
