/*
 * Turns queue and configuration changes into tray icons, tool tips, sounds, page calls and window
 * moves, and decides what the fetch-next hot key does. It reads and writes the WorkstationState it
 * shares with other controllers: waitCount, blinkTick, pendingColleagues and the flags for
 * service, connection and chat page. Configuration values come through the Environment callbacks,
 * each of which may be unset and then reads as empty or zero. checkTaskIcon is meant to run on a
 * timer. It blinks by alternating tick parity and repaints the count only when what the window
 * shows differs from the state.
 */
#include "workstation/core/NotificationsController.h"

#include "common/Json.h"
#include "web/base/PageCall.h"
#include "web/base/PageSink.h"
#include "workstation/core/DecimalText.h"
#include "workstation/core/Logging.h"
#include "workstation/core/NotificationsShell.h"
#include "workstation/core/TrayText.h"

#include <QFileInfo>
#include <QPointer>

#include <utility>

namespace tarvo::workstation {

namespace {

const QString kIdleIcon = QStringLiteral(":/Icon/Resources/icon/system.ico");
const QString kWaitingIcon = QStringLiteral(":/Icon/Resources/icon/systemHasWait.ico");
// The blink counter starts over long before it could overflow.
constexpr int kBlinkWrap = 100000;

// Pages may be absent, and a null page silently drops the call.
void send(web::PageSink *page, const web::PageCall &call)
{
    if (page)
        page->callPage(call);
}

QString soundFile(int kind)
{
    switch (kind) {
    case NotificationsController::SoundOffline:
        return QStringLiteral("offline.wav");
    case NotificationsController::SoundHasPlayer:
        return QStringLiteral("hasPlayer.wav");
    case NotificationsController::SoundMessage:
        return QStringLiteral("message.wav");
    default:
        return {};
    }
}

QString conf(const NotificationsController::Environment &environment, const char *key)
{
    // An unset systemConf reads as empty. For "closeSound" that means sounds stay on.
    return environment.systemConf ? environment.systemConf(QLatin1String(key)) : QString();
}

} // namespace

NotificationsController::NotificationsController(WorkstationState &state, WorkstationPages pages,
                                                 NotificationsShell &shell, Environment environment,
                                                 HotKeyActions actions, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_pages(pages)
    , m_shell(shell)
    , m_environment(std::move(environment))
    , m_actions(std::move(actions))
{}

// kind is an int, so a value outside the three SoundKind values maps to an empty name and plays
// nothing.
void NotificationsController::playSound(int kind)
{
    if (conf(m_environment, "closeSound") == QLatin1String("1"))
        return;
    const QString file = soundFile(kind);
    if (file.isEmpty())
        return;
    const QString path = m_environment.soundFolder + QLatin1Char('/') + file;
    // A missing sound is simply not played: the folder belongs to the installation.
    if (QFileInfo::exists(path))
        m_shell.playSoundFile(path);
}

bool NotificationsController::soundOn() const
{
    return conf(m_environment, "closeSound") != QLatin1String("1");
}

bool NotificationsController::toggleSound()
{
    // The whole text is parsed and written back so that every other key is kept. Only "closeSound"
    // changes.
    const QString text = m_environment.systemConfText ? m_environment.systemConfText() : QString();
    Json::Object config;
    if (!config.parse(Json::utf8(text))) {
        qCWarning(lcWorkstation) << "system configuration does not parse; the sound setting is not changed";
        return false;
    }
    // The new state comes from the live setting through soundOn, not from the text just parsed.
    // Its opposite is stored: "0" means on, "1" means off.
    const bool on = !soundOn();
    config.set("closeSound", Json::Value(std::string(on ? "0" : "1")));
    if (!m_environment.saveSystemConf || !m_environment.saveSystemConf(Json::qstr(config.write()))) {
        qCWarning(lcWorkstation) << "the sound setting could not be stored";
        return false;
    }
    // The tool tip is refreshed only after a successful save, so it never shows a choice that was
    // not stored.
    m_shell.setTrayToolTip(trayToolTip(m_environment.nickName ? m_environment.nickName() : QString(), on,
                                       QString::number(m_state.waitCount)));
    return true;
}

void NotificationsController::applySystemConfig()
{
    const QString text = m_environment.systemConfText ? m_environment.systemConfText() : QString();
    Json::Object config;
    if (!config.parse(Json::utf8(text))) {
        qCWarning(lcWorkstation) << "system configuration does not parse; hot key, close action and send key kept";
        return;
    }
    // A new hot key replaces the stored one before registration. registerHotKey's result is not
    // checked here.
    const HotKeyCombination hotKey = parseHotKeyText(Json::text(config, "useGetMessageHotKeyVal"));
    if (hotKey.hasKey()) {
        m_hotKey = hotKey;
        m_shell.registerHotKey(hotKey.modifiers, hotKey.virtualKey);
    } else {
        // Modifiers alone name no key; the agent keeps the key that worked until now.
        qCWarning(lcWorkstation) << "hot key text names no key; the previous hot key stays";
    }
    m_closeSet = Json::text(config, "closeSet");
    // Any value other than exactly "Enter", empty included, selects Ctrl+Enter.
    m_sendKeyMode =
        Json::text(config, "useSendMessageHotKeyVal") == QLatin1String("Enter") ? SendOnEnter : SendOnCtrlEnter;
    // Before the chat page has loaded there is nothing to call.
    if (m_state.chatPageLoaded) {
        send(m_pages.chat,
             web::PageCall(QStringLiteral("setWaringTime")).literal(conf(m_environment, "waringKeepTime")));
        send(m_pages.chat, web::PageCall(QStringLiteral("setFont"))
                               .literal(m_environment.fontConfText ? m_environment.fontConfText() : QString()));
    }
}

void NotificationsController::showWaitCount(const QString &count)
{
    m_shownQueueCount = count;
    send(m_pages.userList, web::PageCall(QStringLiteral("updateWaitUserNum")).literal(count));
    // A count that is not a number, such as "离线", parses as 0. It then shows the idle icon and
    // resets waitCount to 0, while the page still receives the text itself.
    const int waiting = decimalOrZero(count);
    m_shell.setTrayIcon(waiting > 0 ? kWaitingIcon : kIdleIcon);
    m_shell.setTrayToolTip(
        trayToolTip(m_environment.nickName ? m_environment.nickName() : QString(), soundOn(), count));
    m_state.waitCount = waiting;
    m_shell.showOverviewWaitCount(count);
}

void NotificationsController::updateWaitUserNum(const QString &count)
{
    showWaitCount(count);
    // The sound follows the parsed count, not a change in it. "1" plays each time it arrives,
    // while "2" or "0" never plays.
    if (m_state.waitCount == 1)
        playSound(SoundHasPlayer);
}

void NotificationsController::checkTaskIcon()
{
    // Only the visible window's refresh may leave alone a count it already shows: every other path
    // (no service, an outage's "离线", a blinking icon) changes what is shown, so the count is shown
    // again after it.
    const QString shown = std::exchange(m_shownQueueCount, QString());
    // Returning here leaves the shown count empty, so the first tick after acceptance shows the
    // count again.
    if (!m_state.serviceAccepted)
        return;
    // The reset to 1 is followed by the increment, so counting resumes at 2.
    if (m_state.blinkTick >= kBlinkWrap)
        m_state.blinkTick = 1;
    ++m_state.blinkTick;
    // Consecutive ticks alternate parity, which switches between the picture and the blank icon:
    // tick 5 is blank and tick 6 bright.
    const bool bright = m_state.blinkTick % 2 == 0;

    // A waiting colleague message takes the tray over entirely. Neither the window refresh nor the
    // queue blink runs while one is pending.
    if (!m_state.pendingColleagues.isEmpty()) {
        Json::Object description;
        // Only the entry at the front is shown. If its description fails to parse, the tray is
        // left as it is for this tick.
        if (!description.parse(Json::utf8(m_state.pendingColleagues.first()))) {
            qCWarning(lcWorkstation) << "pending colleague message has an unreadable description";
            return;
        }
        QString picture =
            m_shell.colleagueHeadPicture(Json::text(description, "uid"), Json::text(description, "avatarUrl"));
        // A head picture that is still being fetched or failed to arrive falls back to the waiting
        // icon.
        if (picture.isEmpty() || !QFileInfo::exists(picture))
            picture = kWaitingIcon;
        m_shell.setTrayIcon(bright ? picture : QString());
        return;
    }
    if (m_shell.windowVisible()) {
        // The list keeps "离线" through an outage; the count returns with the service's acceptance.
        if (!m_state.connectionLive)
            return;
        // A page call, a tray update and a read of the settings per tick kept the engine and the
        // tray host busy while nothing changed. (The sound switch updates the tray tip itself.)
        const QString count = QString::number(m_state.waitCount);
        // An unchanged count skips the page call, the tray update and the settings read. Restoring
        // m_shownQueueCount keeps the comparison possible on the next tick.
        if (count == shown)
            m_shownQueueCount = shown;
        else
            showWaitCount(count);
        return;
    }
    // When the window is hidden and the queue is empty, nothing touches the icon, so it stays as
    // last set.
    if (m_state.waitCount > 0)
        m_shell.setTrayIcon(bright ? kWaitingIcon : QString());
}

void NotificationsController::playerMessageArrived()
{
    m_shell.alertTaskBar();
    playSound(SoundMessage);
}

void NotificationsController::checkWaitingWarnings(const QList<SessionActivity> &sessions, const QString &currentUid)
{
    // An unset or non-numeric "waringKeepTime" gives 0 and turns the warnings off.
    const qint64 limit = decimalOrZero(conf(m_environment, "waringKeepTime"));
    if (limit == 0)
        return;
    // Without a clock, now is 0 and every difference is negative, so no tip is shown.
    const qint64 now = m_environment.secondsNow ? m_environment.secondsNow() : 0;
    for (const SessionActivity &session : sessions) {
        // The session the agent has open is never warned about. The comparison is strict: with a
        // limit of 180, now 1000 and lastActive 700, the difference is 300 > 180 and a tip is
        // shown; at exactly 180 no tip appears.
        if (session.uid != currentUid && now - session.lastActive > limit)
            send(m_pages.userList, web::PageCall(QStringLiteral("showTips")).literal(session.uid));
    }
}

void NotificationsController::hotKeyPressed()
{
    if (!m_state.pendingColleagues.isEmpty()) {
        const auto first = m_state.pendingColleagues.constBegin();
        // An entry with an empty description is neither opened nor removed, yet the return below
        // still keeps the key from reaching the queue.
        if (!first.value().isEmpty()) {
            // Key and value are copied before remove, since removing the entry invalidates the
            // iterator.
            const QString uid = first.key();
            const QString description = first.value();
            m_state.pendingColleagues.remove(uid);
            if (m_actions.openColleague)
                m_actions.openColleague(uid, description);
        }
        return;
    }
    // Waiting players come before unread lines: the key takes the next player and shows the
    // window.
    if (m_state.waitCount > 0) {
        if (m_actions.takeNextPlayer)
            m_actions.takeNextPlayer();
        m_shell.showWindowNormal();
        return;
    }
    if (!m_pages.userList) {
        return;
    }
    // The answer may come while the page is deleted, after this controller is gone.
    QPointer<NotificationsController> self(this);
    // this is used only after self confirms that the controller still exists.
    m_pages.userList->askPage(web::PageCall(QStringLiteral("getNoReadUser")), [this, self](const QString &uid) {
        if (!self)
            return;
        if (!uid.isEmpty()) {
            if (m_actions.selectPlayer)
                m_actions.selectPlayer(uid);
            // The agent pressed the key to read the lines: a hidden or minimised window shows them.
            m_shell.bringWindowToFront();
            return;
        }
        // With no unread player, the key toggles the window: it hides a visible one, and it shows
        // a hidden one and hides the login UI with it.
        if (m_shell.windowVisible()) {
            m_shell.hideWindow();
            return;
        }
        m_shell.showWindowNormal();
        if (m_actions.hideLoginUi)
            m_actions.hideLoginUi();
    });
}

} // namespace tarvo::workstation
