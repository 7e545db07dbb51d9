#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace tarvo::workstation {

class TarvoDesk_Service;

// "mainWindowObject" of the workstation's four pages: exactly the slots the pages call, spelled as
// the pages spell them, each handing over to the main window. Slots whose flows come with later
// parts of the workstation (sessions, chat, presence, transfer, the overview) already exist so the
// protocol page can deliver every event; until their flows land they log what arrived, by name.
class WorkstationBridge : public QObject {
    Q_OBJECT
public:
    explicit WorkstationBridge(TarvoDesk_Service *window);

public slots:
    // Joining the real-time service and staying on it.
    void checkAuthSuccess(const QString &answer);
    void imProcessError(const QString &text);
    void disconnect(const QString &text);
    void otherLogined(const QString &text);
    void showMessageSlots(const QString &text);
    void showSignTips(const QString &text, const QString &signNo, const QString &needSign);
    void showCenterTips(const QString &text);
    void openConfigPanel();
    void checkVersionUpdateResult(const QString &answer);
    void returnNowPlayer(const QString &count);

    // Sessions.
    void imGetPlayer(const QString &player);
    void playOffline(const QString &uid);
    void playOnline(const QString &uid);
    void playerEndSession(const QString &uid);
    void getLastUnEndPlayerNum(const QString &count);
    void tagPlayerRec(const QString &text);
    void createPlayerConfim(const QString &uid); // the fixed spelling
    void selectPlayer(const QString &uid);
    void checkRemovePlayer(const QString &uid);
    void submitOrderSuccess(const QString &uid);
    void localGetPlayer(const QString &playerUid);
    void imCreateService(const QString &colleague);
    void imNeedCreateService(const QString &uid, const QString &colleague);
    void tagPlayer(const QString &uid, const QString &status);
    void updateTagPlayerList(const QString &uids);
    void updateProductList(const QString &products);
    void changePlayerNote(const QString &text);
    void openPlayerDetail(const QString &text);
    void getPlayer(const QString &playerUid);

    // Chat.
    void pushMessage(const QString &base64);
    void pushServiceMessage(const QString &base64);
    void systemGroupMessage(const QString &base64);
    void recGroupMessageList(const QString &text);
    void messageRecback(const QString &text);
    void callbackMessageStatus(const QString &base64);
    void putMessageToChat(const QString &uid, const QString &say, const QString &sendTime, const QString &md5Key);
    void showSendFormRec(const QString &uid, const QString &recMessage);
    // What the chat page and the action centre ask of the chat.
    void callBackMessage(const QString &messageKey);
    void loadGroupHistoryMessage(const QString &page);
    void reminderOrder(const QString &uid, const QString &ggid);
    void copy(const QString &text);
    void searchProblem(const QString &text);
    void getUserImage(const QString &base64);
    // The chat page's translation of a text, and its picture menu.
    void returnFanyiData(const QString &uid, const QString &text);
    void rightClickImage(const QString &address, const QString &type);
    void joinConcatToOrder(const QString &uid, const QString &info);
    void openImage(const QString &image, const QString &imageList);
    void openMessageManageUi();
    void openMessageManageForUid(const QString &uid, const QString &nickName, const QString &avatarUrl);
    void selectHs(const QString &html);
    void selectHs(const QString &html, const QString &replace);

    // Transfer, assignment and the queue.
    void toChangeServiceConfirm(const QString &text);
    void toChangeServiceConfirmRec(const QString &text);
    void assginGetPlayer(const QString &text, const QString &playerUid); // the protocol's spelling
    void noMatchWaitPlayer(const QString &text);
    void updateWaitUserNum(const QString &count);

    // Colleagues and the service overview.
    void updateServiceMember(const QString &base64);
    void pushServiceStatusChange(const QString &base64);
    void pushServiceManage(const QString &base64);
    void pushServiceUserOnWait(const QString &base64);
    void pushServiceGetUser(const QString &base64);
    void openServiceDetail(const QString &serviceUid);
    void openPlayerBoradcastUi(const QString &text); // the fixed spelling

    // The action centre's system tools.
    void openServiceManage(const QString &text);

private:
    void arrivedUnhandled(const char *slot) const;

    QPointer<TarvoDesk_Service> m_window;
};

} // namespace tarvo::workstation
