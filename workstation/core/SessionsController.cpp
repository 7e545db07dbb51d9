/*
 * Keeps the agent's open conversations in m_sessions, keyed by uid, and mirrors every change to
 * the user list, chat, action centre and protocol pages. Player data arrives as JSON through
 * imGetPlayer and colleagues through imCreateService; both store a PlayerRecord and send
 * createPlayer or createService calls to the pages. selectPlayer keeps m_currentSession and the
 * shell in step. Sessions end through checkRemovePlayer, which may first demand a job order, then
 * removePlayer; beginLogin uses dropSession. The product list goes to the pages at most once per
 * object, when the restored sessions have arrived or a selection happens first.
 */
#include "workstation/core/SessionsController.h"

#include "common/Base64.h"
#include "common/Json.h"
#include "web/base/PageCall.h"
#include "web/base/PageSink.h"
#include "workstation/core/ArrivalToast.h"
#include "workstation/core/DecimalText.h"
#include "workstation/core/Logging.h"
#include "workstation/core/SessionsShell.h"
#include "workstation/core/WorkstationController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvo::workstation {

namespace {

// The friendType values passed to addRecentPlayer: "0" for a player, "1" for a colleague.
const QString kPlayerFriend = QStringLiteral("0");
const QString kColleagueFriend = QStringLiteral("1");

// Every page call goes through here, so a page pointer that is null is skipped rather than
// dereferenced.
void send(web::PageSink *page, const web::PageCall &call)
{
    if (page)
        page->callPage(call);
}

web::PageCall pageCall(const char *name)
{
    return web::PageCall(QString::fromLatin1(name));
}

// Booleans reach the pages as the text "1" or "0".
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

void put(Json::Object &object, const char *key, const QString &text)
{
    object.set(key, Json::Value(text));
}

// A count from the wire, cut to a whole number; anything that is no finite number counts as 0.
int wholeNumber(double value)
{
    // Example: 3.9 gives 3, -2.5 gives -2, 1e12 is clamped to the int maximum, and NaN or infinity
    // gives 0.
    if (!std::isfinite(value))
        return 0;
    const double cut = std::trunc(value);
    if (cut >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (cut <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(cut);
}

} // namespace

SessionsController::SessionsController(WorkstationPages pages, SessionsShell &shell,
                                       QMap<QString, QString> &pendingColleagues, Environment environment,
                                       QObject *parent)
    : QObject(parent)
    , m_pages(pages)
    , m_shell(shell)
    , m_pendingColleagues(pendingColleagues)
    , m_environment(std::move(environment))
{}

// Any Environment callback may be empty; conf, now and agent then fall back to an empty string, 0
// seconds and a default AgentRecord.
QString SessionsController::conf(const char *key) const
{
    return m_environment.systemConf ? m_environment.systemConf(QString::fromLatin1(key)) : QString();
}

qint64 SessionsController::now() const
{
    return m_environment.secondsNow ? m_environment.secondsNow() : 0;
}

api::AgentRecord SessionsController::agent() const
{
    return m_environment.agent ? m_environment.agent() : api::AgentRecord();
}

// An unknown uid gives a default PlayerRecord, so callers read default fields rather than failing.
PlayerRecord SessionsController::sessionRecord(const QString &uid) const
{
    return m_sessions.value(uid);
}

// Counts the entries not marked isService; colleagues are stored with isService true.
int SessionsController::playersInSession() const
{
    return int(std::count_if(m_sessions.cbegin(), m_sessions.cend(),
                             [](const PlayerRecord &session) { return !session.isService; }));
}

void SessionsController::createGroupChat()
{
    PlayerRecord group = PlayerRecord::groupChat();
    group.lastActive = now();
    // It is also made current, so the first selectPlayer stamps the group chat as the session
    // being left.
    m_currentSession = group;
    // The pages draw the group chat from their first load, and they are still loading when the
    // main window is built: telling them would only be dropped.
    m_sessions.insert(group.uid, group);
}

void SessionsController::beginLogin(const QString &agentUid)
{
    // These are per-login values: the restart request and both unfinished-session counters start
    // again for each login.
    m_restartRequested = false;
    m_unfinishedExpected = 0;
    m_unfinishedReceived = 0;
    if (agentUid != m_agentUid)
        m_taggedPlayers.clear(); // tags belong to an agent; the new one's list is loaded by its page
    m_agentUid = agentUid;

    // The group chat is selected first: the session list selects its first entry by itself when
    // the selected one goes, and that late selection would name a session that is gone.
    if (m_currentSession.uid != PlayerRecord::kGroupChatUid)
        selectPlayer(PlayerRecord::kGroupChatUid);
    // The keys are copied first because dropSession erases entries from m_sessions.
    const QStringList open = m_sessions.keys();
    for (const QString &uid : open) {
        if (uid != PlayerRecord::kGroupChatUid)
            dropSession(uid);
    }
}

// A draft is kept only for an open session; for an unknown uid it is dropped.
void SessionsController::setPendingInput(const QString &uid, const QString &html)
{
    const auto it = m_sessions.find(uid);
    if (it != m_sessions.end())
        it->pendingInput = html;
}

// ---- arrival ------------------------------------------------------------------------------------

void SessionsController::imGetPlayer(const QString &str)
{
    const QByteArray text = str.toUtf8();
    Json::Object data;
    if (!data.parse(Json::view(text))) {
        qCWarning(lcWorkstation) << "player session data of" << str.size() << "characters is no JSON object; ignored";
        return;
    }

    PlayerRecord record;
    record.deviceId = Json::text(data, "deviceId");
    record.deviceName = Json::text(data, "deviceName");
    record.deviceOs = Json::text(data, "deviceOs");
    record.productName = Json::text(data, "productName");
    record.channelName = Json::text(data, "channelName");
    record.productCode = Json::text(data, "productCode");
    record.userRoleName = Json::text(data, "userRoleName");
    record.userRoleServer = Json::text(data, "userRoleServer");
    record.uid = Json::text(data, "uid");
    record.userOnline = Json::boolean(data, "userOnline");
    record.isRecing = Json::boolean(data, "isRecing");
    record.pushToken = Json::text(data, "pushToken");
    record.noReadNum = wholeNumber(Json::number(data, "hasNoRead"));
    const QString messageList = Json::text(data, "messageList");
    // The message list goes through prepareMessageList when that callback is set, and is kept
    // unchanged otherwise.
    record.messageList = m_environment.prepareMessageList ? m_environment.prepareMessageList(messageList) : messageList;
    record.isService = false;
    // The uid is checked after all fields are read; a record without one is discarded whole, with
    // no page told.
    if (record.uid.isEmpty()) {
        // A session needs its key; the pages could not address one without it.
        qCWarning(lcWorkstation) << "player session data without a uid; ignored";
        return;
    }

    // Optional keys overwrite a field only when present; otherwise the PlayerRecord default stays.
    if (data.contains("noteName"))
        record.noteName = Json::text(data, "noteName");
    if (data.contains("iconUrl")) {
        // iconUrl arrives as Base64; if decoding fails, the field keeps its default.
        const std::optional<QString> icon = base64DecodeText(Json::text(data, "iconUrl"));
        if (icon)
            record.iconUrl = *icon;
        else
            qCWarning(lcWorkstation) << "the avatar address of player" << record.uid << "is no Base64; left out";
    }
    // isVip must be the text "1", and vipLevelName is read only for a VIP.
    if (data.contains("isVip") && Json::text(data, "isVip") == QLatin1String("1")) {
        record.isVip = true;
        if (data.contains("vipLevelName"))
            record.vipLevelName = Json::text(data, "vipLevelName");
    }
    if (data.contains("hasPutOrder"))
        record.hasPutOrder = decimalOrZero(Json::text(data, "hasPutOrder"));
    record.lastActive = now();

    // The session is created before any selection below, so selectPlayer finds it in m_sessions.
    createPlayerSession(record);

    // needSelect true marks a newly assigned player. False marks a restored unfinished session,
    // counted against m_unfinishedExpected. When the key is absent, neither path runs.
    if (data.contains("needSelect")) {
        if (Json::boolean(data, "needSelect")) {
            if (conf("autoSelect") == QLatin1String("1")) {
                selectPlayer(record.uid);
            } else {
                // Example: a messageNum of 0, or none at all, shows 1 unread; 5 shows 5.
                const int messageNum = wholeNumber(Json::number(data, "messageNum"));
                send(m_pages.userList,
                     pageCall("showUnReadNum").literal(record.uid).literal(messageNum != 0 ? messageNum : 1));
            }
            const QString welcome = agent().welcomeSay;
            if (conf("autoRelyUsed") == QLatin1String("1") && !welcome.isEmpty())
                sendWelcome(record.uid, welcome);
            if (m_shell.outOfSight())
                showArrivalToast(record);
        } else {
            ++m_unfinishedReceived;
        }
    }
    // The openConversation target is selected once, when its data arrives, and then cleared, so
    // later data for the same uid does not select it again.
    if (!m_selectOnArrival.isEmpty() && record.uid == m_selectOnArrival) {
        m_selectOnArrival.clear();
        if (m_currentSession.uid != record.uid)
            selectPlayer(record.uid);
    }

    // Example: with 3 sessions expected, the list waits for the third restored arrival; with 0
    // expected, any arrival releases it. If the list text is not there yet, handOutProductList
    // only marks it as due.
    if (!m_productListPushed && (m_unfinishedReceived == m_unfinishedExpected || m_unfinishedExpected == 0)) {
        handOutProductList();
        if (m_productListPushed && m_shell.outOfSight())
            showArrivalToast(record);
    }
}

void SessionsController::sendWelcome(const QString &uid, const QString &text)
{
    if (m_environment.sendTextToPlayer)
        m_environment.sendTextToPlayer(uid, text);
    else
        qCWarning(lcWorkstation) << "no chat to send the text to" << uid;
}

void SessionsController::showArrivalToast(const PlayerRecord &record)
{
    if (!m_toast) {
        qCDebug(lcWorkstation) << "no arrival toast to announce player" << record.uid;
        return;
    }
    // The toast stays for kToastShownMs and carries the player's role name.
    m_toast->slideIn(record.uid, QStringLiteral("为您接入玩家[") + record.userRoleName + QStringLiteral("]"),
                     kToastShownMs);
}

void SessionsController::createPlayerSession(PlayerRecord record)
{
    const auto old = m_sessions.constFind(record.uid);
    // record is a by-value copy, so the caller's record is not changed.
    if (old != m_sessions.cend() && record.pendingInput.isEmpty())
        record.pendingInput = old->pendingInput; // new data of an open session keeps the agent's draft
    m_sessions.insert(record.uid, record);

    Json::Object entry;
    put(entry, "userRoleName", record.userRoleName);
    put(entry, "uid", record.uid);
    put(entry, "productCode", record.productCode);
    entry.set("isService", Json::Value(record.isService));
    entry.set("userOnline", Json::Value(record.userOnline));
    put(entry, "deviceName", record.deviceName);
    put(entry, "deviceOs", record.deviceOs);
    put(entry, "noteName", record.noteName);
    // The key names, "taged" included, are what the user list page reads; canPush is true when the
    // player has a push token.
    entry.set("taged", Json::Value(m_taggedPlayers.contains(record.uid)));
    entry.set("canPush", Json::Value(!record.pushToken.isEmpty()));
    entry.set("isVip", Json::Value(record.isVip));
    put(entry, "vipLevelName", record.vipLevelName);
    put(entry, "iconUrl", record.iconUrl);
    entry.set("noReadNum", Json::Value(record.noReadNum));
    send(m_pages.userList, pageCall("createPlayer").jsonBase64(entry.write()));

    Json::Object pane;
    put(pane, "userRoleName", record.userRoleName);
    put(pane, "uid", record.uid);
    pane.set("userOnline", Json::Value(record.userOnline));
    put(pane, "productCode", record.productCode);
    // Only the chat pane gets the message history.
    put(pane, "messageList", record.messageList);
    send(m_pages.chat, pageCall("createPlayer").jsonBase64(pane.write()));

    // The agent is read once, so the form carries a matching token and serviceUid.
    const api::AgentRecord serving = agent();
    Json::Object form;
    put(form, "username", record.username);
    put(form, "productCode", record.productCode);
    put(form, "productId", record.productId);
    put(form, "channelCode", record.channelCode);
    put(form, "productName", record.productName);
    put(form, "channelName", record.channelName);
    form.set("questionType", Json::Value(record.questionType));
    put(form, "userRoleServer", record.userRoleServer);
    put(form, "userRoleName", record.userRoleName);
    put(form, "uid", record.uid);
    put(form, "token", serving.token);
    put(form, "serviceUid", serving.uid);
    form.set("isService", Json::Value(record.isService));
    put(form, "deviceId", record.deviceId);
    put(form, "deviceName", record.deviceName);
    send(m_pages.actionCenter, pageCall("createPlayer").jsonBase64(form.write()));

    rememberContact(record, kPlayerFriend);
}

void SessionsController::createColleagueSession(const PlayerRecord &record)
{
    PlayerRecord kept = record;
    const auto old = m_sessions.constFind(record.uid);
    if (old != m_sessions.cend() && kept.pendingInput.isEmpty())
        kept.pendingInput = old->pendingInput;
    m_sessions.insert(kept.uid, kept);

    Json::Object entry;
    put(entry, "userRoleName", kept.userRoleName);
    put(entry, "uid", kept.uid);
    put(entry, "productCode", kept.productCode);
    put(entry, "avatarUrl", kept.avatarUrl);
    put(entry, "username", kept.username);
    entry.set("isService", Json::Value(kept.isService));
    send(m_pages.userList, pageCall("createService").jsonBase64(entry.write()));

    Json::Object pane;
    put(pane, "userRoleName", kept.userRoleName);
    put(pane, "uid", kept.uid);
    pane.set("userOnline", Json::Value(kept.userOnline));
    put(pane, "messageList", kept.messageList);
    send(m_pages.chat, pageCall("createService").jsonBase64(pane.write()));

    rememberContact(kept, kColleagueFriend);
}

void SessionsController::rememberContact(const PlayerRecord &record, const QString &friendType)
{
    // The group chat is open from the start for every agent; it is nobody's contact.
    if (record.uid == PlayerRecord::kGroupChatUid || !m_environment.addRecentPlayer)
        return;
    api::RecentContact contact;
    contact.uid = record.uid;
    contact.productCode = record.productCode;
    contact.channelCode = record.channelCode;
    contact.avatarUrl = record.avatarUrl;
    contact.userRoleName = record.userRoleName;
    contact.channelName = record.channelName;
    contact.userRoleServer = record.userRoleServer;
    contact.productName = record.productName;
    contact.deviceId = record.deviceId;
    // The contact is saved under the current agent's uid.
    m_environment.addRecentPlayer(agent().uid, contact, friendType);
}

void SessionsController::createPlayerConfim(const QString &accessId)
{
    // The protocol page is told only while the session is still receiving.
    if (sessionRecord(accessId).isRecing)
        send(m_pages.protocol, pageCall("createPlayerConfim").literal(accessId));
}

// ---- selection ----------------------------------------------------------------------------------

void SessionsController::selectPlayer(const QString &uid)
{
    // The session left and the session chosen both get the same timestamp.
    const qint64 t = now();
    const auto left = m_sessions.find(m_currentSession.uid);
    if (left != m_sessions.end())
        left->lastActive = t;

    // m_currentSession is a copy: later edits to the entry in m_sessions do not reach it, except
    // for lastActive, which is set on both here.
    m_currentSession = sessionRecord(uid);
    // A uid without a session gets no entry: selecting it must not open one.
    const auto chosen = m_sessions.find(uid);
    if (chosen != m_sessions.end()) {
        chosen->lastActive = t;
        m_currentSession.lastActive = t;
    }

    const bool colleague = m_currentSession.isService;
    m_shell.showPlayerTools(!colleague);
    send(m_pages.chat, pageCall("hidePlayerDetail").literal(flag(!colleague)));
    // Translation mode is switched on for players when configured, and never switched off here.
    if (!colleague && conf("openFanyiMode") == QLatin1String("1") && !m_shell.translationModeOn())
        m_shell.switchTranslationModeOn();

    for (web::PageSink *page : {m_pages.userList, m_pages.chat, m_pages.actionCenter})
        send(page, pageCall("selectPlayer").literal(uid).literal(flag(colleague)));

    // This restores the session's draft; an unknown uid gives an empty input.
    m_shell.setChatInput(m_currentSession.pendingInput);
    m_shell.refreshPlayerDetail();

    // The first selection releases the product list if no arrival has done so yet.
    if (!m_productListPushed)
        handOutProductList();
}

// ---- ending -------------------------------------------------------------------------------------

void SessionsController::checkRemovePlayer(const QString &uid)
{
    const PlayerRecord record = sessionRecord(uid);
    // Job orders are filed for players only; a colleague or the group chat has no form to file.
    if (!record.isService && record.hasPutOrder == 0 && agent().mustPutOrder == 1 &&
        decimalOrZero(conf("autoSubmitOrder")) == 0) {
        m_shell.askQuestion(QStringLiteral("您需要先提交工单方可结束会话"), WorkstationController::OpenOrderSubmit);
        return;
    }
    removePlayer(uid);
}

void SessionsController::removePlayer(const QString &accessId)
{
    if (accessId == PlayerRecord::kGroupChatUid) {
        qCWarning(lcWorkstation) << "the group chat stays open for the whole run; not removed";
        return;
    }
    const auto it = m_sessions.find(accessId);
    if (it == m_sessions.end()) {
        // Nothing of ours to end at the service and no form to file: only stale entries go.
        qCDebug(lcWorkstation) << "removing" << accessId << "which has no session";
        send(m_pages.chat, pageCall("removePlayer").literal(accessId));
        send(m_pages.userList, pageCall("removePlayer").literal(accessId));
        return;
    }
    // The record is copied before erase, because erasing invalidates it.
    const PlayerRecord record = it.value();
    m_sessions.erase(it);

    send(m_pages.chat, pageCall("removePlayer").literal(accessId));
    send(m_pages.userList, pageCall("removePlayer").literal(accessId));
    // A colleague's session ends with the chat and the list only.
    if (record.isService)
        return;
    if (record.isRecing)
        send(m_pages.protocol, pageCall("removePlayer").literal(accessId));
    // An order is filed only when autoSubmitOrder is exactly "1" and none has been filed yet.
    const bool fileOrder = conf("autoSubmitOrder") == QLatin1String("1") && record.hasPutOrder == 0;
    send(m_pages.actionCenter, pageCall("removePlayer").literal(accessId).literal(flag(fileOrder)));
}

bool SessionsController::forgetSession(const QString &uid)
{
    if (uid == PlayerRecord::kGroupChatUid)
        return false; // open for the whole run
    // Only the map entry goes; no page is told. The return value says whether a session existed.
    return m_sessions.remove(uid) > 0;
}

void SessionsController::dropSession(const QString &uid)
{
    // Used on a new login: the pages drop the entry, but the protocol is not told and the flag "0"
    // files no order.
    const PlayerRecord record = m_sessions.take(uid);
    send(m_pages.chat, pageCall("removePlayer").literal(uid));
    send(m_pages.userList, pageCall("removePlayer").literal(uid));
    if (!record.isService)
        send(m_pages.actionCenter, pageCall("removePlayer").literal(uid).literal(flag(false)));
}

void SessionsController::submitOrderSuccess(const QString &uid)
{
    const auto it = m_sessions.find(uid);
    // Marks the order as filed, so checkRemovePlayer lets this session end.
    if (it != m_sessions.end())
        it->hasPutOrder = 1;
}

void SessionsController::playerEndSession(const QString &playerUid)
{
    const auto it = m_sessions.find(playerUid);
    // Once isRecing is false, removePlayer and createPlayerConfim no longer call the protocol page
    // for this player.
    if (it != m_sessions.end())
        it->isRecing = false;
}

// ---- online state -------------------------------------------------------------------------------

void SessionsController::playOffline(const QString &uid)
{
    const auto it = m_sessions.find(uid);
    if (it != m_sessions.end())
        it->userOnline = false;
    // The user list is told even when there is no session for the uid; the same holds in
    // playOnline.
    send(m_pages.userList, pageCall("playOffline").literal(uid));
}

void SessionsController::playOnline(const QString &uid)
{
    const auto it = m_sessions.find(uid);
    if (it != m_sessions.end())
        it->userOnline = true;
    send(m_pages.userList, pageCall("playOnline").literal(uid));
}

// ---- asking the service -------------------------------------------------------------------------

void SessionsController::localGetPlayer(const QString &playerUid)
{
    const api::AgentRecord serving = agent();
    // The protocol page gets the agent's uid and token with the player's uid.
    send(m_pages.protocol, pageCall("localGetPlayer").literal(serving.uid).literal(serving.token).literal(playerUid));
}

void SessionsController::openConversation(const QString &playerUid)
{
    // Remembered so that imGetPlayer selects this player when the player's data arrives.
    m_selectOnArrival = playerUid;
    localGetPlayer(playerUid);
}

void SessionsController::getLastUnEndPlayerNum(const QString &unEndNum)
{
    // A negative or non-decimal count becomes 0; for example "-2" waits for nothing and releases
    // the list at once.
    m_unfinishedExpected = qMax(0, decimalOrZero(unEndNum));
    if (m_unfinishedExpected == 0)
        handOutProductList();
    // The restart is requested at most once per login; beginLogin clears the flag.
    if (m_restartRequested)
        return;
    // restartLastPlayer "0" means the agent chose not to get the last sessions back.
    if (conf("restartLastPlayer") == QLatin1String("0")) {
        // The agent chose not to have the last sessions back: nothing will arrive to wait for.
        qCDebug(lcWorkstation) << m_unfinishedExpected << "unfinished sessions are not restored, as configured";
        handOutProductList();
        return;
    }
    send(m_pages.protocol, pageCall("restartLastUnEndPlayer"));
    m_restartRequested = true;
}

// ---- colleagues ---------------------------------------------------------------------------------

void SessionsController::imCreateService(const QString &string)
{
    const QByteArray text = string.toUtf8();
    Json::Object colleague;
    if (!colleague.parse(Json::view(text))) {
        qCWarning(lcWorkstation) << "colleague description of" << string.size() << "characters is no JSON object";
        return;
    }
    PlayerRecord record;
    record.userRoleName = Json::text(colleague, "nickName");
    record.uid = Json::text(colleague, "uid");
    record.username = Json::text(colleague, "username");
    record.avatarUrl = Json::text(colleague, "avatarUrl");
    // A colleague's session is treated as online and is selected as soon as it is created.
    record.userOnline = true;
    record.isService = true;
    record.lastActive = now();
    if (record.uid.isEmpty()) {
        qCWarning(lcWorkstation) << "colleague description without a uid; no conversation opened";
        return;
    }
    createColleagueSession(record);
    selectPlayer(record.uid);
}

void SessionsController::imNeedCreateService(const QString &str1, const QString &str)
{
    // The map is shared with the owner; a second entry for the same key replaces the first.
    m_pendingColleagues.insert(str1, str);
}

// ---- tags and notes -----------------------------------------------------------------------------

void SessionsController::tagPlayer(const QString &uid, const QString &status)
{
    // A status of "1" tags the player and any other value untags; a repeated tag sends nothing,
    // while an untag is always sent.
    if (status == QLatin1String("1")) {
        if (m_taggedPlayers.contains(uid))
            return;
        m_taggedPlayers << uid;
        send(m_pages.protocol, pageCall("tagPlayer").literal(uid));
        return;
    }
    m_taggedPlayers.removeAll(uid);
    send(m_pages.protocol, pageCall("unTagPlayer").literal(uid));
}

void SessionsController::updateTagPlayerList(const QString &string)
{
    // The page gets the raw text before parsing, so it receives even a list that does not parse.
    send(m_pages.userList, pageCall("setTagPlayer").literal(string));
    const QByteArray text = string.toUtf8();
    Json::Array uids;
    if (!uids.parse(Json::view(text))) {
        qCWarning(lcWorkstation) << "tagged player list of" << string.size() << "characters is no JSON array";
        return;
    }
    // Uids missing from the list stay: a list that could not be loaded arrives empty.
    for (const Json::Value &value : uids) {
        // Entries that are not strings are skipped; uids already tagged are not added twice.
        if (!value.is<Json::String>())
            continue;
        const QString uid = Json::qstr(value.get<Json::String>());
        if (!m_taggedPlayers.contains(uid))
            m_taggedPlayers << uid;
    }
}

void SessionsController::tagPlayerRec(const QString &s)
{
    send(m_pages.actionCenter, pageCall("reloadTagPlayer").literal(s));
}

void SessionsController::changeNoteNameEndSlots(const QString &uid, const QString &note)
{
    const api::AgentRecord serving = agent();
    // Both pages get the agent's uid and token, the player's uid and the new note.
    for (web::PageSink *page : {m_pages.userList, m_pages.actionCenter})
        send(page, pageCall("changeNoteName").literal(serving.uid).literal(serving.token).literal(uid).literal(note));
}

// ---- product list -------------------------------------------------------------------------------

void SessionsController::updateProductList(const QString &str)
{
    // The latest text is always kept; if a hand-out was waiting on it, the hand-out happens now.
    m_productListText = str;
    if (m_productListDue && !m_productListPushed)
        handOutProductList();
}

void SessionsController::handOutProductList()
{
    if (m_productListPushed)
        return;
    // Empty text defers the hand-out: it is marked as due, and updateProductList finishes it.
    if (m_productListText.isEmpty()) {
        m_productListDue = true;
        return;
    }
    // Set before sending, so the list goes to the pages at most once.
    m_productListPushed = true;
    m_productListDue = false;
    for (web::PageSink *page : {m_pages.userList, m_pages.chat, m_pages.actionCenter})
        send(page, pageCall("setProductList").literal(m_productListText));
}

} // namespace tarvo::workstation
