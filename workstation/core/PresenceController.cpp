/*
 * Tracks the agent's presence. It turns the service's status reports into the status icon and the
 * stored agent status, asks for one more player while the agent is online and under the automatic
 * count, and sets or lifts an idle away based on keyboard inactivity. pushServiceStatusChange
 * forwards every report to the action centre before parsing it, and only a report whose uid is the
 * logged-in agent's goes on to setStatusIcon. checkIdleAway shares m_autoAwayActive with
 * beginLogin and autoAwayActive, so only an away this controller set is lifted when input resumes.
 * All outside services come through Environment callbacks, and any of them may be empty.
 */
#include "workstation/core/PresenceController.h"

#include "common/Base64.h"
#include "common/Json.h"
#include "web/base/PageCall.h"
#include "web/base/PageSink.h"
#include "workstation/core/DecimalText.h"
#include "workstation/core/Logging.h"
#include "workstation/core/WorkstationController.h"
#include "workstation/core/WorkstationShell.h"

namespace tarvo::workstation {

namespace {

// Text sent with the idle away status when checkIdleAway sets it.
const QString kIdleAwayMessage = QStringLiteral("键盘长时间未活动");

} // namespace

PresenceController::PresenceController(WorkstationController &workstation, WorkstationPages pages,
                                       WorkstationShell &shell, Environment environment, QObject *parent)
    : QObject(parent)
    , m_workstation(workstation)
    , m_pages(pages)
    , m_shell(shell)
    , m_environment(std::move(environment))
{}

// Each of the seven AgentStatus codes has its own picture file. Any other code, such as 0 from an
// unreadable userStatus, gives an empty string, and setStatusIcon then keeps the current icon.
QString PresenceController::iconOf(int code)
{
    switch (code) {
    case StatusOnline:
        return QStringLiteral("online-9.png");
    case StatusAway:
        return QStringLiteral("afk.png");
    case StatusIdleAway:
        return QStringLiteral("leaveAway.png");
    case StatusMeeting:
        return QStringLiteral("meeting.png");
    case StatusDinner:
        return QStringLiteral("fan.png");
    case StatusShortRest:
        return QStringLiteral("xiu.png");
    case StatusVipService:
        return QStringLiteral("getVip.png");
    default:
        return {};
    }
}

bool PresenceController::entryMarks(int entryCode, int status)
{
    // Example: entry StatusAway (2) against status StatusIdleAway (3) is true, but entry
    // StatusIdleAway against status StatusAway is false, so the match goes one way only.
    return entryCode == status || (entryCode == StatusAway && status == StatusIdleAway);
}

void PresenceController::pushServiceStatusChange(const QString &base64Json)
{
    // Colleagues' marks first: the action centre reads the same report.
    if (m_pages.actionCenter)
        m_pages.actionCenter->callPage(web::PageCall(QStringLiteral("changeServiceOnlineStatus")).literal(base64Json));
    // Decoding happens only after the page already has the raw Base64, so a malformed report still
    // reaches colleagues' marks; a decode or parse failure returns without touching the icon.
    const std::optional<QString> text = base64DecodeText(base64Json);
    Json::Object report;
    if (!text || !report.parse(Json::utf8(*text))) {
        qCWarning(lcWorkstation) << "presence report is not Base64 JSON; only the colleagues' marks were updated";
        return;
    }
    // Reports about other agents stop here. For the agent's own report, a userStatus that is not a
    // decimal becomes 0, which shows no icon but is still stored as the status.
    if (Json::text(report, "uid") == m_workstation.agent().uid)
        setStatusIcon(decimalOrZero(Json::text(report, "userStatus")));
}

void PresenceController::setStatusIcon(int code)
{
    const QString icon = iconOf(code);
    if (!icon.isEmpty())
        m_shell.showUserIcon(icon);
    // The status is stored even when the code has no icon, so agentRecord().status follows every
    // accepted report; returnNowPlayer and checkIdleAway read it back through agent().
    m_workstation.agentRecord().status = code;
}

void PresenceController::returnNowPlayer(const QString &count)
{
    // An answer to a heartbeat from before the connection dropped: no ask, and the offline mark
    // stays until the service accepts the agent again.
    if (!m_workstation.state().connectionLive)
        return;
    const api::AgentRecord &agent = m_workstation.agent();
    // Example: count "2" with autoGetPlayerNum "3" while online asks for one more; a count of "3"
    // or a non-online status does nothing. Non-decimal text counts as 0, so an unreadable
    // autoGetPlayerNum never asks.
    if (decimalOrZero(count) >= decimalOrZero(agent.autoGetPlayerNum) || agent.status != StatusOnline)
        return;
    if (m_environment.askForOnePlayer)
        m_environment.askForOnePlayer();
    setStatusIcon(agent.status);
}

void PresenceController::checkIdleAway()
{
    const auto conf = [this](const char *key) {
        return m_environment.systemConf ? m_environment.systemConf(QLatin1String(key)) : QString();
    };
    // Idle detection is off unless the setting is exactly "1".
    if (conf("useKeyNoActive") != QLatin1String("1"))
        return;
    // The setting is in minutes, so "10" gives 600 seconds. A missing or non-decimal value gives
    // 0, and then any idle time of one second or more exceeds it.
    const qint64 limitSeconds = qint64(decimalOrZero(conf("useKeyNoAction_liveTime"))) * 60;
    const std::optional<qint64> idleMs =
        m_environment.idleMilliseconds ? m_environment.idleMilliseconds() : std::nullopt;
    // When the idle time is unknown (no callback, or no value), nothing changes: no away is set
    // and none is lifted.
    if (!idleMs)
        return;
    // Integer division: 599999 ms is 599 s, which does not exceed a 600 s limit.
    const qint64 idleSeconds = *idleMs / 1000;
    if (idleSeconds > limitSeconds) {
        // Compared with the confirmed presence, so it fires once per idle period: after the
        // service confirms the idle away the agent is no longer online.
        if (m_workstation.agent().status == StatusOnline) {
            m_workstation.setAgentStatus(StatusIdleAway, kIdleAwayMessage);
            m_autoAwayActive = true;
        }
        return;
    }
    // Only an away this controller set is lifted; an away the agent chose stays even when input
    // resumes.
    if (m_autoAwayActive) {
        m_autoAwayActive = false;
        m_workstation.setAgentStatus(StatusOnline, QString());
    }
}

} // namespace tarvo::workstation
