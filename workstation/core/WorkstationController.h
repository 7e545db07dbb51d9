#pragma once

#include "api/AgentRecord.h"
#include "workstation/core/WorkstationPages.h"
#include "workstation/core/WorkstationState.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

namespace tarvo::workstation {

class WorkstationShell;

// The main window's working day without its widgets: joining the real-time service after each
// login, the hand-over back to the login window, the heartbeat, staying online through a dropped
// connection, and the ways out (back to the login, offline, quit).
class WorkstationController : public QObject {
    Q_OBJECT
public:
    // Answers of the shared message box, by the code the question was asked with.
    enum CallbackCode {
        ReLogin = 1,
        Quit = 2,
        HideWindow = 3,
        OpenOrderSubmit = 5,
        RestartLastPlayers = 6,
        ChangeAccount = 7,
        SignIn = 8,
        QuitWithPlayers = 9,
    };
    enum class TrayActivation { Click, DoubleClick, Other };

    struct Environment {
        // A key of the agent's system configuration ("closeSet", "autoAfk", ...).
        std::function<QString(const QString &key)> systemConf;
        // Seconds since 1970-01-01 UTC.
        std::function<qint64()> secondsNow;
        int clientVersion = 0;
        // The players in session now (colleagues and the group chat not counted).
        std::function<int()> playersInSession;
        // The supervisor's session overview is open (it is refreshed with the heartbeat).
        std::function<bool()> serviceOverviewVisible;
        // Opens the conversation a colleague asked for (the tray's double click).
        std::function<void(const QString &uid, const QString &description)> openColleagueConversation;
    };

    WorkstationController(WorkstationPages pages, WorkstationShell &shell, Environment environment,
                          QObject *parent = nullptr);

    const WorkstationState &state() const { return m_state; }
    WorkstationState &state() { return m_state; }
    const api::AgentRecord &agent() const { return m_agent; }
    // The presence code confirmed by the service lives in the record.
    api::AgentRecord &agentRecord() { return m_agent; }
    void setAgent(const api::AgentRecord &agent) { m_agent = agent; }
    // A login hands over its agent: everything the previous agent left (presence, attendance,
    // waiting colleagues, the announcement) is forgotten; only what the pages have loaded stays.
    void beginLogin(const api::AgentRecord &agent);
    const QMap<QString, QString> &featureRights() const { return m_featureRights; }
    void setFeatureRights(const QMap<QString, QString> &rights) { m_featureRights = rights; }

    // Page load handlers: the first calls each page gets once it is ready.
    void protocolPageReady();
    void userListReady();
    void chatPageReady();
    void actionCenterReady(const QString &recentPlayersJson);

    // The real-time service's answer to the announcement ("yes" or anything else).
    void checkAuthSuccess(const QString &answer);
    // The hand-over to the login: once both visible pages have loaded after an acceptance.
    void checkUIHasLoaded();
    void imProcessError(const QString &text);
    // Announces the agent again with the first announcement's text (and its online time).
    void reloadLogin();

    void heartbeat();
    void checkSignStatus();
    // Attendance: the daily reminder (asked only when the service says so) and the shift buttons.
    void showSignTips(const QString &text, const QString &signNo, const QString &needSign);
    void signStatus(bool signOut);
    void checkVersion(bool askedByAgent);
    void noUpdateTips() { m_state.updateTipsAllowed = false; }

    void trayActivated(TrayActivation activation);
    QString trayToolTip() const;

    void closeSelf();
    // "立即退出": ends the program, after one question when players are in session.
    void quitRequested();
    void changeAccount();
    void messageCallback(int code);
    void closeMessageCallback(int code);
    void goOffline();

    // The protocol page lost its connection; it reconnects by itself.
    void disconnected();
    // The same account was announced elsewhere: the service dropped this one for good.
    void otherLogined();

    void setAgentStatus(int code, const QString &message);

    // The header editors: each change is stored on the server through the action centre page.
    void nicknameEdited(const QString &text);
    void autoReplyEdited(const QString &text);

signals:
    void loadFail();
    void hideLoginUi();
    void showLoginUi();

private:
    void announceOnceThePagesAreReady();
    int playersInSession() const;
    void leaveForLogin();
    void applyPresenceRule();

    WorkstationPages m_pages;
    WorkstationShell &m_shell;
    Environment m_environment;
    WorkstationState m_state;
    api::AgentRecord m_agent;
    QMap<QString, QString> m_featureRights;
    bool m_signCheckPending = false; // the attendance check came before the service accepted the agent
    bool m_uiCheckRunning = false;   // an acceptance is waiting for the pages
};

} // namespace tarvo::workstation
