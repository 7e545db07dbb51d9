/*
 * Receives each call from the workstation's pages and forwards it, with its arguments unchanged,
 * either to the main window itself or to one of the controllers the window exposes (sessions,
 * chat, team, translation, picture actions). The window is held through a QPointer, and every
 * forwarding slot checks it first, so a call that arrives after the window object is gone does
 * nothing. Apart from that pointer the bridge keeps no state and returns nothing to the page. Any
 * answer a page needs has to come back through whatever the receiving method does.
 */
#include "workstation/WorkstationBridge.h"

#include "workstation/ChatController.h"
#include "workstation/Logging.h"
#include "workstation/PictureActions.h"
#include "workstation/SessionsController.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/TeamController.h"
#include "workstation/TranslationController.h"

namespace tarvo::workstation {

// The window is both the Qt parent and the target, so the bridge is deleted together with the
// window. The QPointer turns null once the window is destroyed, which turns a late page call into
// a no-op.
WorkstationBridge::WorkstationBridge(TarvoDesk_Service *window)
    : QObject(window)
    , m_window(window)
{}

// Writes the given slot name to the workstation's debug log category and forwards nothing.
void WorkstationBridge::arrivedUnhandled(const char *slot) const
{
    qCDebug(lcWorkstation) << "a page called" << slot << "- its flow is not handled yet";
}

// Connection-level events go to the window itself rather than to a controller: authorisation,
// process errors, disconnection, another login, notices, the config panel and the version answer.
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

// From here to updateProductList the calls concern sessions and go to the window's sessions
// controller. Each argument, such as a player's uid string, is passed on exactly as the page sent
// it, with no parsing here.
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

// These three player actions go to the window, not to the sessions controller, although they sit
// among the session slots in the header.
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

// Incoming chat traffic goes to the chat controller. Strings named base64 are passed on still
// encoded, so decoding is up to the receiver.
void WorkstationBridge::pushMessage(const QString &base64)
{
    if (m_window)
        m_window->chat().pushMessage(base64);
}

void WorkstationBridge::pushServiceMessage(const QString &base64)
{
    if (m_window)
        m_window->chat().pushServiceMessage(base64);
}

void WorkstationBridge::systemGroupMessage(const QString &base64)
{
    if (m_window)
        m_window->chat().systemGroupMessage(base64);
}

void WorkstationBridge::recGroupMessageList(const QString &text)
{
    if (m_window)
        m_window->chat().recGroupMessageList(text);
}

void WorkstationBridge::messageRecback(const QString &text)
{
    if (m_window)
        m_window->chat().messageRecback(text);
}

void WorkstationBridge::callbackMessageStatus(const QString &base64)
{
    if (m_window)
        m_window->chat().callbackMessageStatus(base64);
}

// All four strings, including the send time and the md5 key, reach the chat controller untouched
// and in the same order.
void WorkstationBridge::putMessageToChat(const QString &uid, const QString &say, const QString &sendTime,
                                         const QString &md5Key)
{
    if (m_window)
        m_window->chat().putMessageToChat(uid, say, sendTime, md5Key);
}

void WorkstationBridge::showSendFormRec(const QString &uid, const QString &recMessage)
{
    if (m_window)
        m_window->chat().showSendFormRec(uid, recMessage);
}

// Transfer and assignment events go to the team controller.
void WorkstationBridge::toChangeServiceConfirm(const QString &text)
{
    if (m_window)
        m_window->team().toChangeServiceConfirm(text);
}

void WorkstationBridge::toChangeServiceConfirmRec(const QString &text)
{
    if (m_window)
        m_window->team().toChangeServiceConfirmRec(text);
}

void WorkstationBridge::assginGetPlayer(const QString &text, const QString &playerUid)
{
    if (m_window)
        m_window->team().assginGetPlayer(text, playerUid);
}

void WorkstationBridge::noMatchWaitPlayer(const QString &text)
{
    if (m_window)
        m_window->team().noMatchWaitPlayer(text);
}

// The waiting count is the exception in this group: it goes to the window rather than to the team
// controller.
void WorkstationBridge::updateWaitUserNum(const QString &text)
{
    if (m_window)
        m_window->updateWaitUserNum(text);
}

void WorkstationBridge::updateServiceMember(const QString &text)
{
    if (m_window)
        m_window->team().updateServiceMember(text);
}

// Service status changes also go to the window, while the other overview pushes around it go to
// the team controller.
void WorkstationBridge::pushServiceStatusChange(const QString &text)
{
    if (m_window)
        m_window->pushServiceStatusChange(text);
}

void WorkstationBridge::pushServiceManage(const QString &text)
{
    if (m_window)
        m_window->team().pushServiceManage(text);
}

void WorkstationBridge::pushServiceUserOnWait(const QString &text)
{
    if (m_window)
        m_window->team().pushServiceUserOnWait(text);
}

void WorkstationBridge::pushServiceGetUser(const QString &text)
{
    if (m_window)
        m_window->team().pushServiceGetUser(text);
}

// Requests to open the service detail and the broadcast window are asked of the window, not of a
// controller.
void WorkstationBridge::openServiceDetail(const QString &serviceUid)
{
    if (m_window)
        m_window->openServiceDetail(serviceUid);
}

void WorkstationBridge::openPlayerBoradcastUi(const QString &text)
{
    if (m_window)
        m_window->openPlayerBoradcastUi(text);
}

// What the chat page and the action centre ask of the chat goes to the chat controller: recalling
// a message by its key, paging group history, order reminders, copying, searching and user images.
void WorkstationBridge::callBackMessage(const QString &messageKey)
{
    if (m_window)
        m_window->chat().callBackMessage(messageKey);
}

void WorkstationBridge::loadGroupHistoryMessage(const QString &page)
{
    if (m_window)
        m_window->chat().loadGroupHistoryMessage(page);
}

void WorkstationBridge::reminderOrder(const QString &uid, const QString &ggid)
{
    if (m_window)
        m_window->chat().reminderOrder(uid, ggid);
}

void WorkstationBridge::copy(const QString &text)
{
    if (m_window)
        m_window->chat().copy(text);
}

void WorkstationBridge::searchProblem(const QString &text)
{
    if (m_window)
        m_window->chat().searchProblem(text);
}

void WorkstationBridge::getUserImage(const QString &base64)
{
    if (m_window)
        m_window->chat().getUserImage(base64);
}

// Translated text comes back together with the uid of the session it belongs to, and goes to the
// translation controller.
void WorkstationBridge::returnFanyiData(const QString &uid, const QString &text)
{
    if (m_window)
        m_window->translation().returnFanyiData(uid, text);
}

// The picture menu goes to picture actions, with the picture address and the menu type as the page
// sent them.
void WorkstationBridge::rightClickImage(const QString &address, const QString &type)
{
    if (m_window)
        m_window->pictureActions().rightClickImage(address, type);
}

void WorkstationBridge::joinConcatToOrder(const QString &uid, const QString &info)
{
    if (m_window)
        m_window->chat().joinConcatToOrder(uid, info);
}

void WorkstationBridge::openImage(const QString &image, const QString &imageList)
{
    if (m_window)
        m_window->chat().openImage(image, imageList);
}

void WorkstationBridge::openMessageManageUi()
{
    if (m_window)
        m_window->chat().openMessageManageUi();
}

void WorkstationBridge::openMessageManageForUid(const QString &uid, const QString &nickName, const QString &avatarUrl)
{
    if (m_window)
        m_window->chat().openMessageManageForUid(uid, nickName, avatarUrl);
}

void WorkstationBridge::selectHs(const QString &html)
{
    if (m_window)
        m_window->chat().selectHs(html);
}

// The two selectHs overloads are separate slots. Each passes its own arguments on to the chat
// controller's overload that takes the same number of arguments.
void WorkstationBridge::selectHs(const QString &html, const QString &replace)
{
    if (m_window)
        m_window->chat().selectHs(html, replace);
}

// Opening the service overview from the action centre's tools is handled by the window.
void WorkstationBridge::openServiceManage(const QString &text)
{
    if (m_window)
        m_window->openServiceManage(text);
}

} // namespace tarvo::workstation
