#pragma once

#include "workstation/core/WorkstationPages.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::workstation {

class SessionsController;
class TeamShell;
class WorkstationController;

// Players moving between agents: the transfer to a colleague and its answer on both sides, a
// supervisor's assignment, taking players from the queue, the colleague list, the overview's live
// events and the broadcast to waiting players. The public slots carry the names the pages, the
// protocol page and the secondary windows call.
class TeamController : public QObject {
    Q_OBJECT
public:
    static constexpr int kAssignNoticeMs = 2000;
    static constexpr int kShortNoticeMs = 1000;
    static constexpr int kOfflineNoticeMs = 5000;
    static const QString kOfflineNotice;

    // systemConf: a key of the agent's system configuration, read afresh at each use.
    TeamController(WorkstationController &workstation, SessionsController &sessions, WorkstationPages pages,
                   TeamShell &shell, std::function<QString(const QString &key)> systemConf, QObject *parent = nullptr);

    const QString &colleagueListText() const { return m_colleagueListText; }
    const QString &assignedPlayerUid() const { return m_assignedPlayerUid; }
    // Colleagues' transfer requests waiting behind the one on screen, oldest first.
    const QStringList &queuedRequests() const { return m_queuedRequests; }

    // A new login: requests and assignments meant for the previous agent are dropped.
    void beginLogin();
    // The agent answered the assignment notice (either button): take the assigned player.
    void takeAssignedPlayer();

public slots:
    void openChangeServicePanel();
    void changeServiceRunRequest(const QString &request);
    void toChangeServiceConfirm(const QString &requestJson);
    void sendChangeServiceConfirmRun(const QString &answeredJson);
    void toChangeServiceConfirmRec(const QString &outcomeJson);
    void assignServiceGetPlayerSlot(const QString &assignmentJson);
    void assginGetPlayer(const QString &tips, const QString &playerUid); // the protocol's spelling
    void noMatchWaitPlayer(const QString &playerUid);
    void getPlayer(const QString &playerUid);
    void getPlayerNotRight(const QString &playerUid);
    void updateServiceMember(const QString &colleaguesBase64);
    void pushServiceManage(const QString &base64);
    void pushServiceUserOnWait(const QString &base64);
    void pushServiceGetUser(const QString &base64);
    void sendServiceBroadcastSlot(const QString &broadcastJson);

    // Opening the overview once the rights in front of it allowed it; asks for a full picture.
    void openServiceManage();
    void openServiceDetail(const QString &serviceUid);
    void openPlayerBoradcastUi(); // the fixed spelling

private:
    // With the connection down nothing may leave: the protocol page would hold the event and send
    // it after the next announce, long after the agent was told it went.
    bool refuseWhileOffline(const char *what);
    void showNextRequest();
    void takeTransferredPlayerOut(const QString &playerUid);

    WorkstationController &m_workstation;
    SessionsController &m_sessions;
    WorkstationPages m_pages;
    TeamShell &m_shell;
    std::function<QString(const QString &key)> m_systemConf;
    QString m_colleagueListText;
    QString m_assignedPlayerUid;
    QString m_shownRequest; // the request on the confirmation window, empty when none is shown
    QStringList m_queuedRequests;
};

} // namespace tarvo::workstation
