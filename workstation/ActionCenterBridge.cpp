#include "workstation/ActionCenterBridge.h"

#include "workstation/TarvoDesk_Service.h"
#include "workstation/core/ChatController.h"
#include "workstation/core/SessionsController.h"

namespace tarvo::workstation {

ActionCenterBridge::ActionCenterBridge(TarvoDesk_Service *window)
    : QObject(window)
    , m_window(window)
{}

void ActionCenterBridge::changePlayerNote(const QString &text)
{
    if (m_window)
        m_window->changePlayerNote(text);
}

void ActionCenterBridge::checkVersionUpdateResult(const QString &answer)
{
    if (m_window)
        m_window->checkVersionUpdateResult(answer);
}

void ActionCenterBridge::imCreateService(const QString &colleague)
{
    if (m_window)
        m_window->sessions().imCreateService(colleague);
}

void ActionCenterBridge::localGetPlayer(const QString &playerUid)
{
    if (m_window)
        m_window->sessions().localGetPlayer(playerUid);
}

void ActionCenterBridge::openConfigPanel()
{
    if (m_window)
        m_window->openConfigPanel();
}

void ActionCenterBridge::openPlayerBoradcastUi(const QString &text)
{
    if (m_window)
        m_window->openPlayerBoradcastUi(text);
}

void ActionCenterBridge::openPlayerDetail(const QString &text)
{
    if (m_window)
        m_window->openPlayerDetail(text);
}

void ActionCenterBridge::openServiceDetail(const QString &serviceUid)
{
    if (m_window)
        m_window->openServiceDetail(serviceUid);
}

void ActionCenterBridge::openServiceManage(const QString &text)
{
    if (m_window)
        m_window->openServiceManage(text);
}

void ActionCenterBridge::selectHs(const QString &html)
{
    if (m_window)
        m_window->chat().selectHs(html);
}

void ActionCenterBridge::selectHs(const QString &html, const QString &replace)
{
    if (m_window)
        m_window->chat().selectHs(html, replace);
}

void ActionCenterBridge::showCenterTips(const QString &text)
{
    if (m_window)
        m_window->showCenterTips(text);
}

void ActionCenterBridge::showMessageSlots(const QString &text)
{
    if (m_window)
        m_window->showMessageSlots(text);
}

void ActionCenterBridge::submitOrderSuccess(const QString &uid)
{
    if (m_window)
        m_window->sessions().submitOrderSuccess(uid);
}

void ActionCenterBridge::tagPlayer(const QString &uid, const QString &status)
{
    if (m_window)
        m_window->sessions().tagPlayer(uid, status);
}

void ActionCenterBridge::updateProductList(const QString &products)
{
    if (m_window)
        m_window->updateProductList(products);
}

void ActionCenterBridge::updateTagPlayerList(const QString &uids)
{
    if (m_window)
        m_window->sessions().updateTagPlayerList(uids);
}

} // namespace tarvo::workstation
