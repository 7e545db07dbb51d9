#include "workstation/WorkstationBridge.h"

#include "workstation/Logging.h"
#include "workstation/SessionsController.h"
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

void WorkstationBridge::checkVersionUpdateResult(const QString &answer)
{
    if (m_window)
        m_window->checkVersionUpdateResult(answer);
}

void WorkstationBridge::returnNowPlayer(const QString &text)
{
    if (m_window)
        m_window->returnNowPlayer(text);
}

void WorkstationBridge::imGetPlayer(const QString &player)
{
    if (m_window)
        m_window->sessions().imGetPlayer(player);
}

void WorkstationBridge::playOffline(const QString &uid)
{
    if (m_window)
        m_window->sessions().playOffline(uid);
}

void WorkstationBridge::playOnline(const QString &uid)
{
    if (m_window)
        m_window->sessions().playOnline(uid);
}

void WorkstationBridge::playerEndSession(const QString &uid)
{
    if (m_window)
        m_window->sessions().playerEndSession(uid);
}

void WorkstationBridge::getLastUnEndPlayerNum(const QString &count)
{
    if (m_window)
        m_window->sessions().getLastUnEndPlayerNum(count);
}

void WorkstationBridge::tagPlayerRec(const QString &text)
{
    if (m_window)
        m_window->sessions().tagPlayerRec(text);
}

void WorkstationBridge::createPlayerConfim(const QString &uid)
{
    if (m_window)
        m_window->sessions().createPlayerConfim(uid);
}

void WorkstationBridge::selectPlayer(const QString &uid)
{
    if (m_window)
        m_window->sessions().selectPlayer(uid);
}

void WorkstationBridge::checkRemovePlayer(const QString &uid)
{
    if (m_window)
        m_window->sessions().checkRemovePlayer(uid);
}

void WorkstationBridge::submitOrderSuccess(const QString &uid)
{
    if (m_window)
        m_window->sessions().submitOrderSuccess(uid);
}

void WorkstationBridge::localGetPlayer(const QString &playerUid)
{
    if (m_window)
        m_window->sessions().localGetPlayer(playerUid);
}

void WorkstationBridge::imCreateService(const QString &colleague)
{
    if (m_window)
        m_window->sessions().imCreateService(colleague);
}

void WorkstationBridge::imNeedCreateService(const QString &uid, const QString &colleague)
{
    if (m_window)
        m_window->sessions().imNeedCreateService(uid, colleague);
}

void WorkstationBridge::tagPlayer(const QString &uid, const QString &status)
{
    if (m_window)
        m_window->sessions().tagPlayer(uid, status);
}

void WorkstationBridge::updateTagPlayerList(const QString &uids)
{
    if (m_window)
        m_window->sessions().updateTagPlayerList(uids);
}

void WorkstationBridge::updateProductList(const QString &products)
{
    if (m_window)
        m_window->sessions().updateProductList(products);
}

void WorkstationBridge::changePlayerNote(const QString &text)
{
    if (m_window)
        m_window->changePlayerNote(text);
}

void WorkstationBridge::openPlayerDetail(const QString &text)
{
    if (m_window)
        m_window->openPlayerDetail(text);
}

void WorkstationBridge::getPlayer(const QString &text)
{
    if (m_window)
        m_window->getPlayer(text);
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

void WorkstationBridge::updateWaitUserNum(const QString &text)
{
    if (m_window)
        m_window->updateWaitUserNum(text);
}

void WorkstationBridge::updateServiceMember(const QString &)
{
    arrivedUnhandled("updateServiceMember");
}

void WorkstationBridge::pushServiceStatusChange(const QString &text)
{
    if (m_window)
        m_window->pushServiceStatusChange(text);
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

void WorkstationBridge::openServiceManage(const QString &text)
{
    if (m_window)
        m_window->openServiceManage(text);
}

void WorkstationBridge::openPlayerBoradcastUi(const QString &)
{
    arrivedUnhandled("openPlayerBoradcastUi");
}

void WorkstationBridge::openServiceDetail(const QString &)
{
    arrivedUnhandled("openServiceDetail");
}

} // namespace tarvo::workstation
