#include "workstation/core/WorkstationController.h"

#include "common/Json.h"
#include "web/base/PageCall.h"
#include "web/base/PageCallText.h"
#include "web/base/PageSink.h"
#include "workstation/core/ConnectPayload.h"
#include "workstation/core/Logging.h"
#include "workstation/core/TrayText.h"
#include "workstation/core/WorkstationShell.h"

namespace tarvo::workstation {

namespace {

constexpr int kStatusOnline = 1;
// Every thirteenth heartbeat (65 s) an open service overview is refreshed.
constexpr int kOverviewRefreshTick = 12;
constexpr int kOverviewTicks = 13;

const QString kAwayIcon = QStringLiteral("afk.png");
const QString kOfflineIcon = QStringLiteral("offline.png");

void send(web::PageSink *page, const web::PageCall &call)
{
    if (page)
        page->callPage(call);
}

} // namespace

WorkstationController::WorkstationController(WorkstationPages pages, WorkstationShell &shell, Environment environment,
                                             QObject *parent)
    : QObject(parent)
    , m_pages(pages)
    , m_shell(shell)
    , m_environment(std::move(environment))
{}

void WorkstationController::beginLogin(const api::AgentRecord &agent)
{
    WorkstationState fresh;
    fresh.userListLoaded = m_state.userListLoaded;
    fresh.chatPageLoaded = m_state.chatPageLoaded;
    fresh.actionCenterLoaded = m_state.actionCenterLoaded;
    // Assigned in place: other controllers hold this state (and its colleague map) by reference.
    m_state = std::move(fresh);
    m_agent = agent;
    m_uiCheckRunning = false;
}

void WorkstationController::protocolPageReady()
{
    const qint64 onLineTime = m_environment.secondsNow ? m_environment.secondsNow() : 0;
    m_state.connectPayload =
        web::compactJsonBase64(connectPayloadJson(m_agent, m_environment.clientVersion, onLineTime));
    m_state.announcePending = true;
    announceOnceThePagesAreReady();
}

// The service pushes the colleagues, the presence, the queue and players the moment it accepts
// the agent; a page still loading would drop them. So the agent is announced only once the user
// list, the chat and the action centre pages can take what comes.
void WorkstationController::announceOnceThePagesAreReady()
{
    if (!m_state.announcePending || !(m_state.userListLoaded && m_state.chatPageLoaded && m_state.actionCenterLoaded))
        return;
    m_state.announcePending = false;
    reloadLogin();
}

void WorkstationController::reloadLogin()
{
    if (m_state.connectPayload.isEmpty()) {
        qCWarning(lcWorkstation) << "no announcement to repeat: the protocol page has not been ready yet";
        return;
    }
    send(m_pages.protocol, web::PageCall(QStringLiteral("connectServer")).literal(m_state.connectPayload));
}

void WorkstationController::userListReady()
{
    m_state.userListLoaded = true;
    // The pages load while the login is still running; the agent reaches them with the login.
    if (!m_agent.uid.isEmpty())
        send(m_pages.userList,
             web::PageCall(QStringLiteral("setUserData")).literal(m_agent.uid).literal(m_agent.token));
    checkUIHasLoaded();
    announceOnceThePagesAreReady();
}

void WorkstationController::chatPageReady()
{
    m_state.chatPageLoaded = true;
    checkUIHasLoaded();
    announceOnceThePagesAreReady();
}

void WorkstationController::actionCenterReady(const QString &recentPlayersJson)
{
    m_state.actionCenterLoaded = true;
    if (m_agent.uid.isEmpty())
        return; // loaded before the login ended: the login brings the agent's lists
    Json::Object user;
    user.set("uid", Json::Value(m_agent.uid));
    user.set("token", Json::Value(m_agent.token));
    send(m_pages.actionCenter, web::PageCall(QStringLiteral("loadSayTypeList")).jsonBase64(user.write()));

    Json::Object rights;
    rights.set("seeServiceManage", Json::Value(m_agent.hasRight(QStringLiteral("tools@seeServiceManage"))));
    rights.set("useOrder",
               Json::Value(m_featureRights.value(QStringLiteral("service@supportOrder"), QStringLiteral("0"))));
    send(m_pages.actionCenter, web::PageCall(QStringLiteral("setRightList")).jsonBase64(rights.write()));

    send(m_pages.actionCenter, web::PageCall(QStringLiteral("loadFriendList")).jsonText(recentPlayersJson));
    announceOnceThePagesAreReady();
}

void WorkstationController::checkAuthSuccess(const QString &answer)
{
    if (answer != QLatin1String("yes")) {
        if (m_state.workingDayShown) {
            // Refused on coming back (the token expired, or was replaced): the login window is long
            // gone, so the agent is asked to sign in again, as when signed in elsewhere.
            qCWarning(lcWorkstation) << "the service no longer accepts this login; asking the agent to sign in again";
            m_shell.askQuestion(QStringLiteral("登录已失效，是否重新登录？"), ReLogin);
            goOffline();
            return;
        }
        m_state.serviceAccepted = false;
        m_state.connectionLive = false;
        emit loadFail();
        return;
    }
    m_shell.showUserIcon(kAwayIcon);
    m_state.serviceAccepted = true;
    m_state.connectionLive = true;
    m_state.uiLoadTicks = 0;
    m_shell.startUiLoadCheck();
    m_uiCheckRunning = true;
    applyPresenceRule();
    m_shell.showTrayIcon();
    if (m_signCheckPending)
        checkSignStatus();
    // The 400 ms check stays the fallback; pages that are ready already hand over at once.
    checkUIHasLoaded();
}

void WorkstationController::applyPresenceRule()
{
    if (m_state.agentStatus != -1) {
        // Back after a dropped connection: the service forgot the presence, so it is sent again.
        setAgentStatus(m_state.agentStatus, QString());
        return;
    }
    const QString autoAfk = m_environment.systemConf ? m_environment.systemConf(QStringLiteral("autoAfk")) : QString();
    if ((m_state.awayAtStartPending || m_state.wasDisconnected) && autoAfk == QLatin1String("0")) {
        m_state.awayAtStartPending = false;
        m_state.wasDisconnected = false;
        setAgentStatus(kStatusOnline, QString());
    }
}

void WorkstationController::checkUIHasLoaded()
{
    if (!m_uiCheckRunning)
        return;
    if (m_state.userListLoaded && m_state.chatPageLoaded) {
        m_uiCheckRunning = false;
        m_shell.stopUiLoadCheck();
        m_state.workingDayShown = true;
        emit hideLoginUi();
        return;
    }
    ++m_state.uiLoadTicks;
}

void WorkstationController::imProcessError(const QString &text)
{
    // The page's own words may quote the agent's data; only their length is logged.
    qCWarning(lcWorkstation) << "the protocol page reported a script error of" << text.size() << "characters";
    m_state.serviceAccepted = false;
    emit loadFail();
}

void WorkstationController::heartbeat()
{
    // Waiting warnings and idle detection join the heartbeat here, before the overview refresh.
    if (m_state.heartbeatTick >= kOverviewTicks)
        m_state.heartbeatTick = 0;
    if (m_state.heartbeatTick == kOverviewRefreshTick && m_environment.serviceOverviewVisible &&
        m_environment.serviceOverviewVisible())
        send(m_pages.protocol, web::PageCall(QStringLiteral("getServiceManageInfo")));
    ++m_state.heartbeatTick;
    // Without a connection an ask for a player could only wait to be replayed, each one handing the
    // agent another player once the service is back: none is made until it accepts the agent again.
    if (m_state.connectionLive)
        send(m_pages.userList, web::PageCall(QStringLiteral("checkNeedGetPlayer")));
}

void WorkstationController::checkSignStatus()
{
    // The attendance check is the protocol page's: until the service has accepted the agent that
    // page is not there (or is the inert one after leaving), so the check waits for the acceptance.
    if (!m_state.serviceAccepted) {
        m_signCheckPending = true;
        return;
    }
    m_signCheckPending = false;
    send(m_pages.protocol, web::PageCall(QStringLiteral("checkSignStatus")).literal(QStringLiteral("0")));
}

void WorkstationController::showSignTips(const QString &text, const QString &signNo, const QString &needSign)
{
    m_state.needSign = needSign;
    if (signNo == QLatin1String("0") && needSign == QLatin1String("1"))
        m_shell.askQuestion(text, SignIn);
}

void WorkstationController::signStatus(bool signOut)
{
    send(m_pages.protocol,
         web::PageCall(QStringLiteral("signStatus")).literal(signOut ? QStringLiteral("1") : QStringLiteral("0")));
}

void WorkstationController::checkVersion(bool askedByAgent)
{
    if (askedByAgent)
        m_state.manualVersionCheck = true;
    send(m_pages.actionCenter,
         web::PageCall(QStringLiteral("checkVersion")).literal(QString::number(m_environment.clientVersion)));
}

void WorkstationController::trayActivated(TrayActivation activation)
{
    if (!m_state.connectionLive) {
        send(m_pages.userList, web::PageCall(QStringLiteral("disconnect")));
        return;
    }
    switch (activation) {
    case TrayActivation::DoubleClick:
        if (!m_state.pendingColleagues.isEmpty()) {
            const auto first = m_state.pendingColleagues.begin();
            const QString uid = first.key();
            const QString description = first.value();
            m_state.pendingColleagues.erase(first);
            if (m_environment.openColleagueConversation)
                m_environment.openColleagueConversation(uid, description);
        }
        break;
    case TrayActivation::Click:
        m_shell.showWindow();
        emit hideLoginUi();
        break;
    case TrayActivation::Other:
        break;
    }
}

QString WorkstationController::trayToolTip() const
{
    const QString closeSound =
        m_environment.systemConf ? m_environment.systemConf(QStringLiteral("closeSound")) : QString();
    return workstation::trayToolTip(m_agent.nickName, closeSound != QLatin1String("1"),
                                    QString::number(m_state.waitCount));
}

void WorkstationController::closeSelf()
{
    const QString closeSet =
        m_environment.systemConf ? m_environment.systemConf(QStringLiteral("closeSet")) : QString();
    if (closeSet == QLatin1String("2")) {
        m_shell.showCloseConfirm(m_state.needSign, playersInSession());
        return;
    }
    m_shell.hideWindow();
}

int WorkstationController::playersInSession() const
{
    return m_environment.playersInSession ? m_environment.playersInSession() : 0;
}

void WorkstationController::quitRequested()
{
    const int players = playersInSession();
    if (players > 0) {
        m_shell.askQuestion(QStringLiteral("还有%1位玩家在会话中，确定退出吗？").arg(players), QuitWithPlayers);
        return;
    }
    messageCallback(Quit);
}

void WorkstationController::changeAccount()
{
    m_shell.askQuestion(QStringLiteral("是否退出并切换帐号?"), ChangeAccount);
}

void WorkstationController::leaveForLogin()
{
    m_state.workingDayShown = false;
    m_state.serviceAccepted = false;
    m_state.connectionLive = false;
    emit showLoginUi();
    m_shell.hideWindow();
    m_shell.hideTrayIcon();
}

void WorkstationController::messageCallback(int code)
{
    switch (code) {
    case ReLogin:
        leaveForLogin();
        break;
    case Quit:
    case QuitWithPlayers:
        m_shell.removeTrayIcon();
        m_shell.quitApplication();
        break;
    case HideWindow:
        m_shell.hideWindow();
        break;
    case OpenOrderSubmit:
        // A session may end only with its job order: show the form to file it.
        send(m_pages.actionCenter, web::PageCall(QStringLiteral("selectPage")).literal(QStringLiteral(".submitOrder")));
        break;
    case RestartLastPlayers:
        send(m_pages.protocol, web::PageCall(QStringLiteral("restartLastUnEndPlayer")));
        break;
    case ChangeAccount:
        leaveForLogin();
        goOffline();
        break;
    case SignIn:
        signStatus(false);
        break;
    default:
        // The transfer answer (4) is handled where that flow lives.
        qCDebug(lcWorkstation) << "message box answer" << code << "has no handling here";
        break;
    }
}

void WorkstationController::closeMessageCallback(int code)
{
    if (code == 4 || code == 5)
        messageCallback(code);
}

void WorkstationController::goOffline()
{
    m_shell.showUserIcon(kOfflineIcon);
    m_state.connectionLive = false;
    send(m_pages.userList, web::PageCall(QStringLiteral("disconnect")));
    m_shell.unloadProtocolPage();
    m_state.connectionLive = false;
    m_state.serviceAccepted = false;
}

void WorkstationController::disconnected()
{
    m_shell.showUserIcon(kOfflineIcon);
    m_state.connectionLive = false;
    send(m_pages.userList, web::PageCall(QStringLiteral("disconnect")));
    m_state.wasDisconnected = true;
}

void WorkstationController::otherLogined()
{
    m_shell.askQuestion(QStringLiteral("您的账号已在别处登录，是否重新登录？"), ReLogin);
    goOffline();
}

void WorkstationController::setAgentStatus(int code, const QString &message)
{
    if (!m_state.serviceAccepted)
        return;
    m_state.agentStatus = code;
    send(m_pages.protocol, web::PageCall(QStringLiteral("changeUserStatus"))
                               .literal(m_agent.uid)
                               .literal(QString::number(code))
                               .literal(message));
}

void WorkstationController::nicknameEdited(const QString &text)
{
    if (text == m_agent.nickName)
        return;
    m_agent.nickName = text;
    send(m_pages.actionCenter, web::PageCall(QStringLiteral("changeNickName")).literal(text));
}

void WorkstationController::autoReplyEdited(const QString &text)
{
    if (text == m_agent.welcomeSay)
        return;
    m_agent.welcomeSay = text;
    send(m_pages.actionCenter, web::PageCall(QStringLiteral("changeAutoReply")).literal(text));
}

} // namespace tarvo::workstation
