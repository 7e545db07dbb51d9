/*
 * Moves players between agents. An outgoing transfer request goes to the protocol page after an
 * offline check. Colleagues' incoming requests are queued and shown one at a time on the
 * confirmation window, using m_shownRequest and m_queuedRequests. When an outcome reports
 * acceptance, the player is removed from the sessions and from the user list, chat and action
 * centre pages. An assignment stores the player's uid and asks a question; its answer comes back
 * through takeAssignedPlayer, which goes through getPlayer. beginLogin clears this shared state,
 * and pushes for the overview are dropped while that window does not exist.
 */
#include "workstation/core/TeamController.h"

#include "common/Json.h"
#include "web/base/PageCall.h"
#include "web/base/PageSink.h"
#include "workstation/core/Logging.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/TeamShell.h"
#include "workstation/core/WorkstationController.h"

namespace tarvo::workstation {

const QString TeamController::kOfflineNotice = QStringLiteral("与服务器断开连接，正在尝试重连");

namespace {

// Separates a transfer request's fields; changeServiceRunRequest keeps at most three of them.
const QString kFieldSeparator = QStringLiteral("|tvCut|");
const QString kAccepted = QStringLiteral("接受您的转移要求");
const QString kRefused = QStringLiteral("拒绝您的转移要求");
const QString kPlayerOffline = QStringLiteral("玩家不在线,无法转接");
const QString kTargetOffline = QStringLiteral("目标客服不在线,无法转接");
const QString kPlayerLeft = QStringLiteral("玩家已离开,转接已取消");
const QString kAssignSent = QStringLiteral("已向此客服发送指派通知");
const QString kAlreadyReceived = QStringLiteral("指定的玩家已被接待");
const QString kBroadcastSent = QStringLiteral("已发送在线广播");
constexpr int kTakeAssignedPlayer = 4; // the message box code of the assignment notice

// A page that WorkstationPages leaves null simply misses the call; nothing is queued for it.
void send(web::PageSink *page, const web::PageCall &call)
{
    if (page)
        page->callPage(call);
}

web::PageCall pageCall(const char *name)
{
    return web::PageCall(QLatin1String(name));
}

// False for text that does not parse; each caller then logs and returns without touching any
// state.
bool parseObject(const QString &text, Json::Object &object)
{
    return object.parse(Json::utf8(text));
}

} // namespace

TeamController::TeamController(WorkstationController &workstation, SessionsController &sessions, WorkstationPages pages,
                               TeamShell &shell, std::function<QString(const QString &key)> systemConf, QObject *parent)
    : QObject(parent)
    , m_workstation(workstation)
    , m_sessions(sessions)
    , m_pages(pages)
    , m_shell(shell)
    , m_systemConf(std::move(systemConf))
{}

void TeamController::beginLogin()
{
    // Leaves nothing behind for the new agent; the confirmation window is hidden only when a
    // request is on it, so the next request is shown at once because m_shownRequest is empty.
    m_assignedPlayerUid.clear();
    m_queuedRequests.clear();
    if (!m_shownRequest.isEmpty()) {
        m_shownRequest.clear();
        m_shell.hideTransferConfirm();
    }
}

bool TeamController::refuseWhileOffline(const char *what)
{
    // Returns true after the agent has seen the timed notice; every caller returns on true, so
    // nothing reaches the protocol page.
    if (m_workstation.state().connectionLive)
        return false;
    qCWarning(lcWorkstation) << what << "not sent: the connection to the service is down";
    m_shell.showTimedNotice(kOfflineNotice, kOfflineNoticeMs);
    return true;
}

// ---- transfer, requesting side ------------------------------------------------------------------

void TeamController::openChangeServicePanel()
{
    if (!m_shell.setTransferPlayer(m_sessions.currentSession().uid))
        return; // the group chat or nothing is selected
    // The colleague list is the last one updateServiceMember received, and is empty until the
    // first arrives.
    m_shell.showTransferRequest(m_workstation.agent().uid, m_colleagueListText);
}

void TeamController::changeServiceRunRequest(const QString &request)
{
    if (refuseWhileOffline("transfer request"))
        return; // the window stays; picking the colleague again allows another try
    // The protocol page reads the note as everything after the second separator, so a separator
    // typed into the note ends it there rather than travelling on inside it.
    QStringList fields = request.split(kFieldSeparator);
    // With a note containing the separator, "a|tvCut|b|tvCut|x|tvCut|y" splits into four fields
    // and is rejoined as "a|tvCut|b|tvCut|x", so the "y" part is dropped.
    if (fields.size() > 3) {
        qCDebug(lcWorkstation) << "transfer note cut at a field separator it contained";
        fields = fields.mid(0, 3);
    }
    send(m_pages.protocol, pageCall("changeService").literal(fields.join(kFieldSeparator)));
}

void TeamController::toChangeServiceConfirmRec(const QString &outcomeJson)
{
    Json::Object outcome;
    if (!parseObject(outcomeJson, outcome)) {
        qCWarning(lcWorkstation) << "transfer outcome is not a JSON object; ignored";
        return;
    }
    const QString status = Json::text(outcome, "recStatus");
    // A nickname N is shown as "[N]" in front of the refused or accepted text.
    const QString colleague = u'[' + Json::text(outcome, "toServiceNickName") + u']';
    if (status == QLatin1String("2")) {
        m_shell.showNotice(kPlayerOffline);
    } else if (status == QLatin1String("3")) {
        m_shell.showNotice(kTargetOffline);
    } else if (status == QLatin1String("4")) {
        // The player ended or was moved before the colleague accepted: both sides hear it.
        m_shell.showNotice(kPlayerLeft);
    } else if (status == QLatin1String("0")) {
        m_shell.showNotice(colleague + kRefused);
    } else if (status == QLatin1String("1")) {
        m_shell.showNotice(colleague + kAccepted);
        // Only status "1" removes the player; the request window is closed too, if it is still
        // open.
        takeTransferredPlayerOut(Json::text(outcome, "playerUid"));
        if (m_shell.transferRequestShown())
            m_shell.hideTransferRequest();
    } else {
        // Only an explicit acceptance may take a player off this desk.
        qCWarning(lcWorkstation) << "transfer outcome with the unknown status" << status << "ignored";
    }
}

void TeamController::takeTransferredPlayerOut(const QString &playerUid)
{
    if (playerUid.isEmpty()) {
        qCWarning(lcWorkstation) << "accepted transfer names no player; the sessions are kept";
        return;
    }
    // The service already moved the player, so it is not told again.
    m_sessions.forgetSession(playerUid);
    send(m_pages.userList, pageCall("removePlayer").literal(playerUid));
    send(m_pages.chat, pageCall("removePlayer").literal(playerUid));
    // The action centre's second argument is "1" only when autoSubmitOrder reads "1"; without a
    // configuration reader it is "0".
    const bool fileOrder = m_systemConf && m_systemConf(QStringLiteral("autoSubmitOrder")) == QLatin1String("1");
    send(m_pages.actionCenter,
         pageCall("removePlayer").literal(playerUid).literal(fileOrder ? QStringLiteral("1") : QStringLiteral("0")));
}

// ---- transfer, receiving side -------------------------------------------------------------------

void TeamController::toChangeServiceConfirm(const QString &requestJson)
{
    Json::Object request;
    if (!parseObject(requestJson, request)) {
        qCWarning(lcWorkstation) << "transfer request is not a JSON object; ignored";
        return;
    }
    // A request while another is on screen waits its turn: replacing the one shown would leave
    // its colleague without an answer.
    m_queuedRequests.append(requestJson);
    if (m_shownRequest.isEmpty())
        showNextRequest();
}

void TeamController::showNextRequest()
{
    if (m_queuedRequests.isEmpty())
        return;
    m_shownRequest = m_queuedRequests.takeFirst();
    m_shell.showTransferConfirm(m_shownRequest);
}

void TeamController::sendChangeServiceConfirmRun(const QString &answeredJson)
{
    // While offline the shown request stays in m_shownRequest and the queue is untouched, so
    // nothing is lost.
    if (refuseWhileOffline("transfer answer")) {
        // The window hid itself with the answer; the request comes back to be answered again.
        if (!m_shownRequest.isEmpty())
            m_shell.showTransferConfirm(m_shownRequest);
        return;
    }
    // The answer travels base64-encoded; only after it is sent is the window's slot freed and the
    // next queued request shown.
    send(m_pages.protocol, pageCall("changeServiceConfirm").base64(answeredJson));
    m_shownRequest.clear();
    showNextRequest();
}

// ---- assignment ---------------------------------------------------------------------------------

void TeamController::assignServiceGetPlayerSlot(const QString &assignmentJson)
{
    // The right is checked before the connection; an agent without it sees nothing, and the
    // refusal is only logged.
    if (!m_workstation.agent().hasRight(QStringLiteral("tools@assignPlayer"))) {
        qCWarning(lcWorkstation) << "assignment refused: the agent may not assign players";
        return;
    }
    if (refuseWhileOffline("assignment"))
        return;
    // The notice appears before the call to the protocol page, which is made only while the
    // connection is live.
    m_shell.showTimedNotice(kAssignSent, kAssignNoticeMs);
    send(m_pages.protocol,
         pageCall("assignServiceGetPlayer").literal(m_workstation.agent().uid).base64(assignmentJson));
}

void TeamController::assginGetPlayer(const QString &tips, const QString &playerUid)
{
    m_assignedPlayerUid = playerUid; // a later assignment replaces an unanswered one
    // The box answers with kTakeAssignedPlayer, which leads to takeAssignedPlayer.
    m_shell.askQuestion(tips, kTakeAssignedPlayer);
}

void TeamController::takeAssignedPlayer()
{
    // The uid is copied and cleared before the request, so one assignment is taken once.
    const QString playerUid = m_assignedPlayerUid;
    m_assignedPlayerUid.clear();
    getPlayer(playerUid);
}

void TeamController::noMatchWaitPlayer(const QString &playerUid)
{
    // An empty uid shows no notice.
    if (!playerUid.isEmpty())
        m_shell.showTimedNotice(kAlreadyReceived, kShortNoticeMs);
}

// ---- the queue ----------------------------------------------------------------------------------

void TeamController::getPlayer(const QString &playerUid)
{
    // Without the right the click does nothing; getPlayerNotRight skips this check.
    if (!m_workstation.agent().hasRight(QStringLiteral("tools@clickGetPlayer")))
        return;
    getPlayerNotRight(playerUid);
}

void TeamController::getPlayerNotRight(const QString &playerUid)
{
    // Every open session counts, colleagues and the group chat included.
    const qint64 sessions = m_sessions.sessions().size();
    // For example, three players plus the group chat send 4.
    send(m_pages.protocol, pageCall("getPlayer").literal(playerUid).literal(sessions));
}

// ---- colleagues, overview and broadcast ---------------------------------------------------------

void TeamController::updateServiceMember(const QString &colleaguesBase64)
{
    // Kept so openChangeServicePanel can hand the list to the transfer request window.
    m_colleagueListText = colleaguesBase64;
    send(m_pages.actionCenter, pageCall("updateServiceMember").literal(colleaguesBase64));
}

void TeamController::pushServiceManage(const QString &base64)
{
    // While the overview is closed, live events are dropped; openServiceManage asks for a full
    // picture when it opens.
    if (m_shell.overviewExists())
        m_shell.overviewSetManageInfo(base64);
}

void TeamController::pushServiceUserOnWait(const QString &base64)
{
    if (m_shell.overviewExists())
        m_shell.overviewServiceUserOnWait(base64);
}

void TeamController::pushServiceGetUser(const QString &base64)
{
    if (m_shell.overviewExists())
        m_shell.overviewUpdateServiceGetUser(base64);
}

void TeamController::sendServiceBroadcastSlot(const QString &broadcastJson)
{
    if (refuseWhileOffline("broadcast"))
        return;
    send(m_pages.protocol, pageCall("sendServiceBroadcast").base64(broadcastJson));
    m_shell.showTimedNotice(kBroadcastSent, kShortNoticeMs);
}

void TeamController::openServiceManage()
{
    // The overview gets the current agent and product list, then the protocol page is asked for
    // the management data.
    m_shell.openOverview(m_workstation.agent(), m_sessions.productListText());
    send(m_pages.protocol, pageCall("getServiceManageInfo"));
}

void TeamController::openServiceDetail(const QString &serviceUid)
{
    m_shell.openServiceDetail(m_workstation.agent(), serviceUid);
}

void TeamController::openPlayerBoradcastUi()
{
    m_shell.openBroadcast(m_workstation.agent(), m_sessions.productListText());
}

} // namespace tarvo::workstation
