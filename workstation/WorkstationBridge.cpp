#include "workstation/WorkstationBridge.h"

#include "workstation/Logging.h"
#include "workstation/TarvoDesk_Service.h"

namespace tarvo::workstation {

WorkstationBridge::WorkstationBridge(TarvoDesk_Service *window)
    : QObject(window)
    , m_window(window)
{}

void WorkstationBridge::arrivedUnhandled(const char *slot) const
{
    qCDebug(lcWorkstation) << "a page called" << slot << "- its flow is not handled yet";
}

void WorkstationBridge::checkAuthSuccess(const QString &answer)
{
    if (m_window)
        m_window->checkAuthSuccess(answer);
}

void WorkstationBridge::imProcessError(const QString &text)
{
    if (m_window)
        m_window->imProcessError(text);
}

void WorkstationBridge::disconnect(const QString &text)
{
    if (m_window)
        m_window->disconnect(text);
}

void WorkstationBridge::otherLogined(const QString &text)
{
    if (m_window)
        m_window->otherLogined(text);
}

void WorkstationBridge::showMessageSlots(const QString &text)
{
    if (m_window)
        m_window->showMessageSlots(text);
}

void WorkstationBridge::showSignTips(const QString &text, const QString &signNo, const QString &needSign)
{
    if (m_window)
        m_window->showSignTips(text, signNo, needSign);
}

void WorkstationBridge::showCenterTips(const QString &text)
{
    if (m_window)
        m_window->showCenterTips(text);
}

void WorkstationBridge::openConfigPanel()
{
    if (m_window)
        m_window->openConfigPanel();
}

void WorkstationBridge::checkVersionUpdateResult(const QString &)
{
    arrivedUnhandled("checkVersionUpdateResult");
}

void WorkstationBridge::returnNowPlayer(const QString &)
{
    arrivedUnhandled("returnNowPlayer");
}

void WorkstationBridge::imGetPlayer(const QString &)
{
    arrivedUnhandled("imGetPlayer");
}

void WorkstationBridge::playOffline(const QString &)
{
    arrivedUnhandled("playOffline");
}

void WorkstationBridge::playOnline(const QString &)
{
    arrivedUnhandled("playOnline");
}

void WorkstationBridge::playerEndSession(const QString &)
{
    arrivedUnhandled("playerEndSession");
}

void WorkstationBridge::getLastUnEndPlayerNum(const QString &)
{
    arrivedUnhandled("getLastUnEndPlayerNum");
}

void WorkstationBridge::tagPlayerRec(const QString &)
{
    arrivedUnhandled("tagPlayerRec");
}

void WorkstationBridge::selectPlayer(const QString &)
{
    arrivedUnhandled("selectPlayer");
}

void WorkstationBridge::checkRemovePlayer(const QString &)
{
    arrivedUnhandled("checkRemovePlayer");
}

void WorkstationBridge::createPlayerConfim(const QString &)
{
    arrivedUnhandled("createPlayerConfim");
}

void WorkstationBridge::localGetPlayer(const QString &)
{
    arrivedUnhandled("localGetPlayer");
}

void WorkstationBridge::imCreateService(const QString &)
{
    arrivedUnhandled("imCreateService");
}

void WorkstationBridge::imNeedCreateService(const QString &, const QString &)
{
    arrivedUnhandled("imNeedCreateService");
}

void WorkstationBridge::tagPlayer(const QString &, const QString &)
{
    arrivedUnhandled("tagPlayer");
}

void WorkstationBridge::updateTagPlayerList(const QString &)
{
    arrivedUnhandled("updateTagPlayerList");
}

void WorkstationBridge::changePlayerNote(const QString &)
{
    arrivedUnhandled("changePlayerNote");
}

void WorkstationBridge::openPlayerDetail(const QString &)
{
    arrivedUnhandled("openPlayerDetail");
}

void WorkstationBridge::submitOrderSuccess(const QString &)
{
    arrivedUnhandled("submitOrderSuccess");
}

void WorkstationBridge::updateProductList(const QString &)
{
    arrivedUnhandled("updateProductList");
}

void WorkstationBridge::getPlayer(const QString &)
{
    arrivedUnhandled("getPlayer");
}

void WorkstationBridge::pushMessage(const QString &)
{
    arrivedUnhandled("pushMessage");
}

void WorkstationBridge::pushServiceMessage(const QString &)
{
    arrivedUnhandled("pushServiceMessage");
}

void WorkstationBridge::systemGroupMessage(const QString &)
{
    arrivedUnhandled("systemGroupMessage");
}

void WorkstationBridge::recGroupMessageList(const QString &)
{
    arrivedUnhandled("recGroupMessageList");
}

void WorkstationBridge::messageRecback(const QString &)
{
    arrivedUnhandled("messageRecback");
}

void WorkstationBridge::callbackMessageStatus(const QString &)
{
    arrivedUnhandled("callbackMessageStatus");
}

void WorkstationBridge::putMessageToChat(const QString &, const QString &, const QString &, const QString &)
{
    arrivedUnhandled("putMessageToChat");
}

void WorkstationBridge::showSendFormRec(const QString &, const QString &)
{
    arrivedUnhandled("showSendFormRec");
}

void WorkstationBridge::toChangeServiceConfirm(const QString &)
{
    arrivedUnhandled("toChangeServiceConfirm");
}

void WorkstationBridge::toChangeServiceConfirmRec(const QString &)
{
    arrivedUnhandled("toChangeServiceConfirmRec");
}

void WorkstationBridge::assginGetPlayer(const QString &, const QString &)
{
    arrivedUnhandled("assginGetPlayer");
}

void WorkstationBridge::noMatchWaitPlayer(const QString &)
{
    arrivedUnhandled("noMatchWaitPlayer");
}

void WorkstationBridge::updateWaitUserNum(const QString &)
{
    arrivedUnhandled("updateWaitUserNum");
}

void WorkstationBridge::updateServiceMember(const QString &)
{
    arrivedUnhandled("updateServiceMember");
}

void WorkstationBridge::pushServiceStatusChange(const QString &)
{
    arrivedUnhandled("pushServiceStatusChange");
}

void WorkstationBridge::pushServiceManage(const QString &)
{
    arrivedUnhandled("pushServiceManage");
}

void WorkstationBridge::pushServiceUserOnWait(const QString &)
{
    arrivedUnhandled("pushServiceUserOnWait");
}

void WorkstationBridge::pushServiceGetUser(const QString &)
{
    arrivedUnhandled("pushServiceGetUser");
}

} // namespace tarvo::workstation
