#include "workstation/ChatPageBridge.h"

#include "workstation/TarvoDesk_Service.h"
#include "workstation/core/ChatController.h"
#include "workstation/core/PictureActions.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/TranslationController.h"

namespace tarvo::workstation {

ChatPageBridge::ChatPageBridge(TarvoDesk_Service *window)
    : QObject(window)
    , m_window(window)
{}

void ChatPageBridge::callBackMessage(const QString &messageKey)
{
    if (m_window)
        m_window->chat().callBackMessage(messageKey);
}

void ChatPageBridge::copy(const QString &text)
{
    if (m_window)
        m_window->chat().copy(text);
}

void ChatPageBridge::createPlayerConfim(const QString &uid)
{
    if (m_window)
        m_window->sessions().createPlayerConfim(uid);
}

void ChatPageBridge::getPlayer(const QString &text)
{
    if (m_window)
        m_window->getPlayer(text);
}

void ChatPageBridge::getUserImage(const QString &base64)
{
    if (m_window)
        m_window->chat().getUserImage(base64);
}

void ChatPageBridge::joinConcatToOrder(const QString &uid, const QString &info)
{
    if (m_window)
        m_window->chat().joinConcatToOrder(uid, info);
}

void ChatPageBridge::loadGroupHistoryMessage(const QString &page)
{
    if (m_window)
        m_window->chat().loadGroupHistoryMessage(page);
}

void ChatPageBridge::openImage(const QString &image, const QString &imageList)
{
    if (m_window)
        m_window->chat().openImage(image, imageList);
}

void ChatPageBridge::openMessageManageUi()
{
    if (m_window)
        m_window->chat().openMessageManageUi();
}

void ChatPageBridge::openPlayerDetail(const QString &text)
{
    if (m_window)
        m_window->openPlayerDetail(text);
}

void ChatPageBridge::openServiceDetail(const QString &serviceUid)
{
    if (m_window)
        m_window->openServiceDetail(serviceUid);
}

void ChatPageBridge::playOffline(const QString &uid)
{
    if (m_window)
        m_window->sessions().playOffline(uid);
}

void ChatPageBridge::playOnline(const QString &uid)
{
    if (m_window)
        m_window->sessions().playOnline(uid);
}

void ChatPageBridge::reminderOrder(const QString &uid, const QString &ggid)
{
    if (m_window)
        m_window->chat().reminderOrder(uid, ggid);
}

void ChatPageBridge::returnFanyiData(const QString &uid, const QString &text)
{
    if (m_window)
        m_window->translation().returnFanyiData(uid, text);
}

void ChatPageBridge::rightClickImage(const QString &address, const QString &type)
{
    if (m_window)
        m_window->pictureActions().rightClickImage(address, type);
}

void ChatPageBridge::searchProblem(const QString &text)
{
    if (m_window)
        m_window->chat().searchProblem(text);
}

void ChatPageBridge::showTipTag(const QString &type, const QString &value)
{
    if (m_window)
        m_window->showTipTag(type, value);
}

} // namespace tarvo::workstation
