#include "workstation/ProtocolPageBridge.h"

#include "workstation/TarvoDesk_Service.h"
#include "workstation/core/ChatController.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/TeamController.h"

namespace tarvo::workstation {

ProtocolPageBridge::ProtocolPageBridge(TarvoDesk_Service *window)
    : QObject(window)
    , m_window(window)
{}

void ProtocolPageBridge::assginGetPlayer(const QString &text, const QString &playerUid)
{
    if (m_window)
        m_window->team().assginGetPlayer(text, playerUid);
}

void ProtocolPageBridge::callbackMessageStatus(const QString &base64)
{
    if (m_window)
        m_window->chat().callbackMessageStatus(base64);
}

void ProtocolPageBridge::checkAuthSuccess(const QString &answer)
{
    if (m_window)
        m_window->checkAuthSuccess(answer);
}

void ProtocolPageBridge::disconnect(const QString &text)
{
    if (m_window)
        m_window->disconnect(text);
}

void ProtocolPageBridge::getLastUnEndPlayerNum(const QString &count)
{
    if (m_window)
        m_window->sessions().getLastUnEndPlayerNum(count);
}

void ProtocolPageBridge::imGetPlayer(const QString &player)
{
    if (m_window)
        m_window->sessions().imGetPlayer(player);
}

void ProtocolPageBridge::imProcessError(const QString &text)
{
    if (m_window)
        m_window->imProcessError(text);
}

void ProtocolPageBridge::messageRecback(const QString &text)
{
    if (m_window)
        m_window->chat().messageRecback(text);
}

void ProtocolPageBridge::noMatchWaitPlayer(const QString &text)
{
    if (m_window)
        m_window->team().noMatchWaitPlayer(text);
}

void ProtocolPageBridge::otherLogined(const QString &text)
{
    if (m_window)
        m_window->otherLogined(text);
}

void ProtocolPageBridge::playOffline(const QString &uid)
{
    if (m_window)
        m_window->sessions().playOffline(uid);
}

void ProtocolPageBridge::playOnline(const QString &uid)
{
    if (m_window)
        m_window->sessions().playOnline(uid);
}

void ProtocolPageBridge::playerEndSession(const QString &uid)
{
    if (m_window)
        m_window->sessions().playerEndSession(uid);
}

void ProtocolPageBridge::pushMessage(const QString &base64)
{
    if (m_window)
        m_window->chat().pushMessage(base64);
}

void ProtocolPageBridge::pushServiceGetUser(const QString &text)
{
    if (m_window)
        m_window->team().pushServiceGetUser(text);
}

void ProtocolPageBridge::pushServiceManage(const QString &text)
{
    if (m_window)
        m_window->team().pushServiceManage(text);
}

void ProtocolPageBridge::pushServiceMessage(const QString &base64)
{
    if (m_window)
        m_window->chat().pushServiceMessage(base64);
}

void ProtocolPageBridge::pushServiceStatusChange(const QString &text)
{
    if (m_window)
        m_window->pushServiceStatusChange(text);
}

void ProtocolPageBridge::pushServiceUserOnWait(const QString &text)
{
    if (m_window)
        m_window->team().pushServiceUserOnWait(text);
}

void ProtocolPageBridge::putMessageToChat(const QString &uid, const QString &say, const QString &sendTime,
                                          const QString &md5Key)
{
    if (m_window)
        m_window->chat().putMessageToChat(uid, say, sendTime, md5Key);
}

void ProtocolPageBridge::recGroupMessageList(const QString &text)
{
    if (m_window)
        m_window->chat().recGroupMessageList(text);
}

void ProtocolPageBridge::showMessageSlots(const QString &text)
{
    if (m_window)
        m_window->showMessageSlots(text);
}

void ProtocolPageBridge::showSuccessMessage(const QString &text)
{
    if (m_window)
        m_window->showSuccessMessage(text);
}

void ProtocolPageBridge::showSendFormRec(const QString &uid, const QString &recMessage)
{
    if (m_window)
        m_window->chat().showSendFormRec(uid, recMessage);
}

void ProtocolPageBridge::showSignTips(const QString &text, const QString &signNo, const QString &needSign)
{
    if (m_window)
        m_window->showSignTips(text, signNo, needSign);
}

void ProtocolPageBridge::systemGroupMessage(const QString &base64)
{
    if (m_window)
        m_window->chat().systemGroupMessage(base64);
}

void ProtocolPageBridge::tagPlayerRec(const QString &text)
{
    if (m_window)
        m_window->sessions().tagPlayerRec(text);
}

void ProtocolPageBridge::toChangeServiceConfirm(const QString &text)
{
    if (m_window)
        m_window->team().toChangeServiceConfirm(text);
}

void ProtocolPageBridge::toChangeServiceConfirmRec(const QString &text)
{
    if (m_window)
        m_window->team().toChangeServiceConfirmRec(text);
}

void ProtocolPageBridge::updateServiceMember(const QString &text)
{
    if (m_window)
        m_window->team().updateServiceMember(text);
}

void ProtocolPageBridge::updateWaitUserNum(const QString &text)
{
    if (m_window)
        m_window->updateWaitUserNum(text);
}

} // namespace tarvo::workstation
