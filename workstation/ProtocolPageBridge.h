#pragma once

#include <QObject>
#include <QString>

namespace tarvo::workstation {

class ChatController;
class PresenceController;
class SessionsController;
class TeamController;
class WorkstationController;
class PageRequests;

// "mainWindowObject" of the protocol page (imProcess.html): exactly the slots its scripts call, spelled
// as they spell them, each handing over to the controller that serves it or, for
// what only the window side does, to the page requests. A slot another page needs belongs on
// that page's bridge, never here: whatever runs in this page can call every slot of it
// (tests/support/pageBridges.json lists them; tst_page_bridges holds them to the scripts).
class ProtocolPageBridge : public QObject {
    Q_OBJECT
public:
    ProtocolPageBridge(WorkstationController &workstation, SessionsController &sessions, ChatController &chat,
                       TeamController &team, PresenceController &presence, PageRequests &requests, QObject *parent);

public slots:
    void assginGetPlayer(const QString &text, const QString &playerUid); // the protocol's spelling
    void callbackMessageStatus(const QString &base64);
    void checkAuthSuccess(const QString &answer);
    void disconnect(const QString &text);
    void getLastUnEndPlayerNum(const QString &count);
    void imGetPlayer(const QString &player);
    void imProcessError(const QString &text);
    void messageRecback(const QString &text);
    void noMatchWaitPlayer(const QString &text);
    void otherLogined(const QString &text);
    void playOffline(const QString &uid);
    void playOnline(const QString &uid);
    void playerEndSession(const QString &uid);
    void pushMessage(const QString &base64);
    void pushServiceGetUser(const QString &base64);
    void pushServiceManage(const QString &base64);
    void pushServiceMessage(const QString &base64);
    void pushServiceStatusChange(const QString &base64);
    void pushServiceUserOnWait(const QString &base64);
    void putMessageToChat(const QString &uid, const QString &say, const QString &sendTime, const QString &md5Key);
    void recGroupMessageList(const QString &text);
    void showMessageSlots(const QString &text);
    // The service's answer that reports a success (attendance): the same notice with a success look.
    void showSuccessMessage(const QString &text);
    void showSendFormRec(const QString &uid, const QString &recMessage);
    void showSignTips(const QString &text, const QString &signNo, const QString &needSign);
    void systemGroupMessage(const QString &base64);
    void tagPlayerRec(const QString &text);
    void toChangeServiceConfirm(const QString &text);
    void toChangeServiceConfirmRec(const QString &text);
    void updateServiceMember(const QString &base64);
    void updateWaitUserNum(const QString &count);

private:
    WorkstationController &m_workstation;
    SessionsController &m_sessions;
    ChatController &m_chat;
    TeamController &m_team;
    PresenceController &m_presence;
    PageRequests &m_requests;
};

} // namespace tarvo::workstation
