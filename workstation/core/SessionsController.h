#pragma once

#include "api/AgentRecord.h"
#include "api/RecentPlayerStore.h"
#include "workstation/core/PlayerRecord.h"
#include "workstation/core/WorkstationPages.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::workstation {

class ArrivalToast;
class SessionsShell;

// The open conversations of the main window: players the service hands over, colleagues and the
// group chat. It keeps one record per session, the selected one, the tagged players and the
// product list, and keeps the user list, chat and action centre pages and the service in step.
// The public slots carry the names the pages, the protocol page and other windows call.
class SessionsController : public QObject {
    Q_OBJECT
public:
    static constexpr int kToastShownMs = 300000;

    struct Environment {
        // A key of the agent's system configuration, read afresh at each use.
        std::function<QString(const QString &key)> systemConf;
        // Seconds since 1970-01-01 UTC.
        std::function<qint64()> secondsNow;
        // The agent who is logged in now (their welcome text may change during the day).
        std::function<api::AgentRecord()> agent;
        // Remembers a contact in the recent-player store; friendType "0" player, "1" colleague.
        std::function<void(const QString &agentUid, const api::RecentContact &contact, const QString &friendType)>
            addRecentPlayer;
        // The chat: sends a text from the agent to a player as if typed and sent (the welcome
        // reply), and prepares a player's latest messages as the chat page shows them. Without
        // them no reply is sent and the messages pass unchanged.
        std::function<void(const QString &uid, const QString &text)> sendTextToPlayer;
        std::function<QString(const QString &messageListBase64)> prepareMessageList;
    };

    // pendingColleagues: the workstation's colleague uid -> description map for colleague messages
    // whose conversation is not open; it outlives this controller.
    SessionsController(WorkstationPages pages, SessionsShell &shell, QMap<QString, QString> &pendingColleagues,
                       Environment environment, QObject *parent = nullptr);

    // The toast for arrivals while the window is out of sight; none means arrivals are not announced.
    void setArrivalToast(ArrivalToast *toast) { m_toast = toast; }

    const QMap<QString, PlayerRecord> &sessions() const { return m_sessions; }
    // Open conversations with players (colleagues and the group chat are not counted).
    int playersInSession() const;
    const PlayerRecord &currentSession() const { return m_currentSession; }
    const QStringList &taggedPlayers() const { return m_taggedPlayers; }
    const QString &productListText() const { return m_productListText; }
    bool productListPushed() const { return m_productListPushed; }
    int unfinishedExpected() const { return m_unfinishedExpected; }
    int unfinishedReceived() const { return m_unfinishedReceived; }
    bool restartRequested() const { return m_restartRequested; }

    // A copy of the session of uid, or a default record when there is none.
    PlayerRecord sessionRecord(const QString &uid) const;

    // Opens the group chat; the main window does this once, while it is being built.
    void createGroupChat();
    // A login hands the window to an agent: the previous login's conversations leave the pages
    // (the service keeps them open and restores them to their agent), and the restart of
    // unfinished sessions may be asked for again.
    void beginLogin(const QString &agentUid);
    // Takes a session out of the list without a page call or a word to the service (the service
    // moved the player elsewhere and the caller updates the pages); false when there was none.
    bool forgetSession(const QString &uid);
    // The chat input's unsent text for a session (kept current by the compose area).
    void setPendingInput(const QString &uid, const QString &html);

public slots:
    void imGetPlayer(const QString &str);
    void createPlayerConfim(const QString &accessId); // the fixed spelling
    void selectPlayer(const QString &uid);
    void checkRemovePlayer(const QString &uid);
    void removePlayer(const QString &accessId);
    void submitOrderSuccess(const QString &uid);
    void playOffline(const QString &uid);
    void playOnline(const QString &uid);
    void playerEndSession(const QString &playerUid);
    void localGetPlayer(const QString &playerUid);
    // Fetches a player's session like localGetPlayer and selects it once it arrives: the agent
    // asked to talk to this player (a job order's "联系玩家").
    void openConversation(const QString &playerUid);
    void getLastUnEndPlayerNum(const QString &unEndNum);
    void imCreateService(const QString &string);
    void imNeedCreateService(const QString &str1, const QString &str);
    void tagPlayer(const QString &uid, const QString &status);
    void updateTagPlayerList(const QString &string);
    void tagPlayerRec(const QString &s);
    void changeNoteNameEndSlots(const QString &uid, const QString &note);
    void updateProductList(const QString &str);

private:
    void createPlayerSession(PlayerRecord record);
    void createColleagueSession(const PlayerRecord &record);
    void rememberContact(const PlayerRecord &record, const QString &friendType);
    // Takes a session off the pages without a word to the service.
    void dropSession(const QString &uid);
    void showArrivalToast(const PlayerRecord &record);
    void sendWelcome(const QString &uid, const QString &text);
    // The product list goes to the pages once per run; a moment that comes before the list is
    // known hands it out as soon as it arrives.
    void handOutProductList();
    QString conf(const char *key) const;
    qint64 now() const;
    api::AgentRecord agent() const;

    WorkstationPages m_pages;
    SessionsShell &m_shell;
    QMap<QString, QString> &m_pendingColleagues;
    Environment m_environment;
    ArrivalToast *m_toast = nullptr;

    QMap<QString, PlayerRecord> m_sessions;
    PlayerRecord m_currentSession = PlayerRecord::groupChat();
    QStringList m_taggedPlayers;
    QString m_productListText;
    bool m_productListPushed = false;
    bool m_productListDue = false; // a hand-out moment came while the list was still unknown
    int m_unfinishedExpected = 0;
    int m_unfinishedReceived = 0;
    bool m_restartRequested = false;
    QString m_agentUid;        // whose conversations the pages show
    QString m_selectOnArrival; // the player whose conversation the agent asked to open
};

} // namespace tarvo::workstation
