/*
 * Tests SessionsController against recording fakes: one RecordedPage per page, a RecordedHost for
 * the window, a RecordedToast and Environment lambdas. All of them append to one shared Log, so a
 * test compares a single ordered list of lines. Each test builds a fresh Fixture, which creates
 * the group chat and then empties the log. The test then feeds service events such as imGetPlayer
 * and imCreateService, or agent requests such as selectPlayer and checkRemovePlayer. Finally it
 * compares the logged lines with the controller's own state: sessions, the current session, tags
 * and counters. The data-driven cases pair each slot with a Qt Test _data table.
 */
#include "support/RecordedPage.h"

#include "common/Base64.h"
#include "common/Json.h"
#include "web/base/PageCall.h"
#include "workstation/core/ArrivalToast.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/SessionsShell.h"

#include <QtTest>

#include <algorithm>

using namespace tarvo;
using namespace tarvo::workstation;

namespace {

// Expected log lines spell these uids out literally, so changing either one means changing those
// strings as well.
const QString kPlayer = QStringLiteral("dragon___ios___1");
const QString kOther = QStringLiteral("dragon___ios___2");

// Everything the controller did, in one log and in order: page calls as "page name(args)" (the
// JSON arguments of the create calls as their name alone; payloadOf() reads them), the window's
// steps, the toast and the recent-player store.
using Log = web::fakes::PageLog;
using web::fakes::RecordedPage;

// The line of a call in the log: "name(args)", the create calls' JSON as their name alone.
QString callLine(const web::PageCall &call)
{
    // These calls carry a JSON argument. Logging their name alone keeps the expected lines short,
    // and payloadOf decodes the argument from log.calls instead. For example, a createPlayer on
    // the list page is logged as "userList createPlayer".
    static const QStringList structured{"createPlayer", "createService", "setProductList"};
    if (structured.contains(call.functionName()))
        return call.functionName();
    // Arguments are joined with a bare comma and no quoting, so a select on the list page reads
    // "userList selectPlayer(dragon___ios___1,0)".
    return call.functionName() + u'(' + call.arguments().join(u',') + u')';
}

// A window fake whose two flags are the only state the controller reads back; each step the
// controller asks of the window becomes one log line.
struct RecordedHost : SessionsShell {
    Log &log;
    bool hidden = false;
    bool translating = false;
    explicit RecordedHost(Log &l)
        : log(l)
    {}
    // With hidden set, a new or restored player's arrival ends with a toast line, as in the
    // arrival and restoredSessionWhileOutOfSight cases.
    bool outOfSight() const override { return hidden; }
    void showPlayerTools(bool shown) override { log.lines << (shown ? "tools on" : "tools off"); }
    bool translationModeOn() const override { return translating; }
    void switchTranslationModeOn() override
    {
        // The flag is set before the line is logged, so a later translationModeOn() call reports
        // true.
        translating = true;
        log.lines << "translate on";
    }
    void setChatInput(const QString &html) override { log.lines << "input " + html; }
    void refreshPlayerDetail() override { log.lines << "detail"; }
    void askQuestion(const QString &text, int code) override
    {
        // The line reads code first, then the text: a refused session end shows up as "ask 5 "
        // followed by the question.
        log.lines << QStringLiteral("ask %1 %2").arg(code).arg(text);
    }
};

struct RecordedToast : ArrivalToast {
    Log &log;
    explicit RecordedToast(Log &l)
        : log(l)
    {}
    void slideIn(const QString &uid, const QString &text, int ms) override
    {
        // The last number is the ms argument, 300000 in every expected toast line here.
        log.lines << QStringLiteral("toast %1 %2 %3").arg(uid, text).arg(ms);
    }
};

// Members are initialised in declaration order and sessions comes last. The pages, host, toast,
// conf and agent therefore already exist when SessionsController receives them and the
// environment() lambdas that capture this.
struct Fixture {
    Log log{{}, {}, callLine};
    RecordedPage protocol{log, "protocol"}, userList{log, "userList"}, chat{log, "chat"},
        actionCenter{log, "actionCenter"};
    RecordedHost host{log};
    RecordedToast toast{log};
    // The lambda reads these with QMap::value, so a key that is absent, such as openFanyiMode or
    // restartLastPlayer, reads as an empty string until a test sets it.
    QMap<QString, QString> conf{{"autoSelect", "0"}, {"autoRelyUsed", "1"}, {"autoSubmitOrder", "0"}};
    // Handed to the controller by reference; the colleagues test reads what imNeedCreateService
    // stored here.
    QMap<QString, QString> pendingColleagues;
    api::AgentRecord agent;
    // A fixed clock that tests move by hand: selection adds 60 and checks that lastActive follows.
    qint64 now = 1700000000;
    SessionsController sessions;

    Fixture()
        : sessions(WorkstationPages{&protocol, &userList, &chat, &actionCenter}, host, pendingColleagues, environment())
    {
        agent.uid = QStringLiteral("s-100");
        agent.token = QStringLiteral("tok");
        agent.mustPutOrder = 1;
        // Set before any player arrives, so every toast the controller raises reaches the log.
        sessions.setArrivalToast(&toast);
        // Creates the "system" session that tests expect to be the only key of a fresh controller;
        // clear() then drops the calls it made so each test starts from an empty log.
        sessions.createGroupChat();
        clear();
    }

    SessionsController::Environment environment()
    {
        SessionsController::Environment e;
        // Each lambda captures this rather than a copy, so changes a test makes after construction
        // (conf, now, agent) are what the controller reads next.
        e.systemConf = [this](const QString &key) { return conf.value(key); };
        e.secondsNow = [this] { return now; };
        e.agent = [this] { return agent; };
        e.addRecentPlayer = [this](const QString &agentUid, const api::RecentContact &contact, const QString &type) {
            log.lines << QStringLiteral("remember %1 %2 %3").arg(agentUid, contact.uid, type);
        };
        e.sendTextToPlayer = [this](const QString &uid, const QString &text) {
            log.lines << "send " + uid + u' ' + text;
        };
        // Returns the message list unchanged, so payloads carry messageList exactly as sessionData
        // built it.
        e.prepareMessageList = [](const QString &list) { return list; };
        return e;
    }

    void clear()
    {
        // Both lines and calls are emptied, so payloadOf only finds calls made after the last
        // clear.
        log.lines.clear();
        log.calls.clear();
    }

    // Session data as the service sends it; the members of extra (JSON members without braces)
    // are added or replace the usual ones.
    static QString sessionData(const QString &uid, const QString &extra = QString())
    {
        // The base record carries every field a normal arrival needs; uid is set separately from
        // the argument.
        Json::Object data;
        data.parse(Json::utf8(QStringLiteral(R"({"productCode":"dragon","productName":"龙之远征","channelName":"iOS",)"
                                             R"("userRoleName":"甲","userRoleServer":"一区","deviceId":"d1",)"
                                             R"("deviceName":"iPhone","deviceOs":"iPhone OS","userOnline":true,)"
                                             R"("messageList":"","hasNoRead":0,"isRecing":true,"pushToken":""})")));
        data.set("uid", Json::Value(uid));
        Json::Object more;
        // extra is wrapped in braces before parsing, so an empty extra parses as {} and adds
        // nothing. Its members are set after uid, so an extra uid would replace it.
        more.parse(Json::utf8(u'{' + extra + u'}'));
        for (const auto &[key, value] : more.members())
            data.set(key, value);
        return Json::qstr(data.write());
    }

    // The default extra describes a new arrival: needSelect true and no message count. Passing
    // QString() instead omits needSelect, which the arrival table calls "asked for".
    void receive(const QString &uid, const QString &extra = QStringLiteral(R"("needSelect":true,"messageNum":0)"))
    {
        sessions.imGetPlayer(sessionData(uid, extra));
    }

    // The JSON payload of the last call of name on page.
    Json::Object payloadOf(const QString &page, const QString &name) const
    {
        // Scans from the newest call and stops at the first match, so only the latest call of that
        // name counts. An argument that does not decode as base64 leaves the object empty.
        Json::Object payload;
        for (auto it = log.calls.crbegin(); it != log.calls.crend(); ++it) {
            if (it->first == page && it->second.functionName() == name) {
                const std::optional<QString> json = base64DecodeText(it->second.arguments().value(0));
                if (json)
                    payload.parse(Json::utf8(*json));
                break;
            }
        }
        return payload;
    }

    // Counts exact matches only, so "protocol restartLastUnEndPlayer()" must match the whole line.
    int count(const QString &line) const { return log.lines.count(line); }
};

} // namespace

// The sessions of the main window against recording pages, window and store: what each event of
// the service and each request of the agent makes the pages, the service and the window do.
class SessionsTest : public QObject {
    Q_OBJECT

private slots:
    // Columns are: the extra session fields, the autoSelect setting, the agent's welcome text,
    // whether the window is hidden, the expected lines and the uid that ends up current. Every row
    // starts with three createPlayer calls and a "remember" entry of type 0. Badges, selection,
    // welcome and toast follow only for players marked needSelect true.
    void arrival_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("autoSelect");
        QTest::addColumn<QString>("welcome");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("current");

        const QStringList created{"userList createPlayer", "chat createPlayer", "actionCenter createPlayer",
                                  "remember s-100 dragon___ios___1 0"};
        const QStringList selected{"tools on",
                                   "chat hidePlayerDetail(1)",
                                   "userList selectPlayer(dragon___ios___1,0)",
                                   "chat selectPlayer(dragon___ios___1,0)",
                                   "actionCenter selectPlayer(dragon___ios___1,0)",
                                   "input ",
                                   "detail"};
        const QString newPlayer = QStringLiteral(R"("needSelect":true,"messageNum":%1)");
        const QString toast = QStringLiteral("toast dragon___ios___1 为您接入玩家[甲] 300000");

        // With autoSelect "1" the player is selected at once: no unread badge, and the welcome
        // text is sent after the selection lines.
        QTest::newRow("new, selected at once")
            << newPlayer.arg(4) << "1"
            << "您好" << false << created + selected + QStringList{"send dragon___ios___1 您好"} << kPlayer;
        // messageNum 0 still gives a badge of 1, while the next row's messageNum 4 gives a badge
        // of 4.
        QTest::newRow("new, badge of 1 when no count")
            << newPlayer.arg(0) << "0"
            << "您好" << false
            << created + QStringList{"userList showUnReadNum(dragon___ios___1,1)", "send dragon___ios___1 您好"}
            << "system";
        // An empty welcome text sends nothing; in the hidden row the toast comes after the badge.
        QTest::newRow("new, badge with the count, no welcome text")
            << newPlayer.arg(4) << "0"
            << "" << false << created + QStringList{"userList showUnReadNum(dragon___ios___1,4)"} << "system";
        QTest::newRow("new while out of sight")
            << newPlayer.arg(4) << "0"
            << "" << true << created + QStringList{"userList showUnReadNum(dragon___ios___1,4)", toast} << "system";
        // needSelect false marks a restored session: even with autoSelect on, a welcome text and a
        // hidden window, it is only created.
        QTest::newRow("restored: neither selected nor welcomed") << QStringLiteral(R"("needSelect":false)") << "1"
                                                                 << "您好" << true << created << "system";
        QTest::newRow("asked for: only created") << QString() << "1"
                                                 << "您好" << false << created << "system";
    }

    void arrival()
    {
        QFETCH(QString, extra);
        QFETCH(QString, autoSelect);
        QFETCH(QString, welcome);
        QFETCH(bool, hidden);
        QFETCH(QStringList, expected);
        QFETCH(QString, current);
        Fixture f;
        f.conf["autoSelect"] = autoSelect;
        f.agent.welcomeSay = welcome;
        f.host.hidden = hidden;
        f.receive(kPlayer, extra);
        QCOMPARE(f.log.lines, expected);
        QCOMPARE(f.sessions.currentSession().uid, current);
        // Only the restored row's extra contains "false", so only it raises unfinishedReceived, to
        // 1.
        QCOMPARE(f.sessions.unfinishedReceived(), extra.contains(QLatin1String("false")) ? 1 : 0);
        QVERIFY(f.sessions.sessions().contains(kPlayer));
        // Every arrival stamps lastActive with the fixture clock, whatever else it triggers.
        QCOMPARE(f.sessions.sessions().value(kPlayer).lastActive, f.now);
    }

    void sessionDataReachesThePages()
    {
        Fixture f;
        // Tagging before the player arrives makes the list entry carry taged true.
        f.sessions.tagPlayer(kPlayer, QStringLiteral("1"));
        // The values are deliberately loose: hasNoRead 3.7 must come out as 3, the string "1" as
        // isVip true and "2" as hasPutOrder 2. iconUrl arrives base64-encoded and must reach
        // record and page decoded.
        f.sessions.imGetPlayer(Fixture::sessionData(
            kPlayer, QStringLiteral(R"("hasNoRead":3.7,"noteName":"老玩家","iconUrl":"%1","isVip":"1",)"
                                    R"("vipLevelName":"黄金","hasPutOrder":"2","pushToken":"pt","userOnline":false)")
                         .arg(base64EncodeText(QStringLiteral("http://127.0.0.1/a.png")))));

        const PlayerRecord record = f.sessions.sessionRecord(kPlayer);
        QCOMPARE(record.noReadNum, 3);
        QCOMPARE(record.iconUrl, QStringLiteral("http://127.0.0.1/a.png"));
        QCOMPARE(record.hasPutOrder, 2);
        QVERIFY(record.isVip);
        QVERIFY(!record.userOnline);

        const Json::Object entry = f.payloadOf("userList", "createPlayer");
        QCOMPARE(Json::text(entry, "noteName"), QStringLiteral("老玩家"));
        QCOMPARE(Json::text(entry, "vipLevelName"), QStringLiteral("黄金"));
        QCOMPARE(Json::text(entry, "iconUrl"), QStringLiteral("http://127.0.0.1/a.png"));
        QVERIFY(entry.has<Json::Boolean>("taged") && entry.get<Json::Boolean>("taged"));
        // The non-empty pushToken "pt" is what makes canPush true.
        QVERIFY(entry.get<Json::Boolean>("canPush"));
        QVERIFY(entry.get<Json::Boolean>("isVip"));
        QVERIFY(!entry.get<Json::Boolean>("userOnline"));
        QVERIFY(!entry.get<Json::Boolean>("isService"));
        QVERIFY(entry.has<Json::Number>("noReadNum"));
        QCOMPARE(entry.get<Json::Number>("noReadNum"), 3.0);
        // These sizes (14 members for the list, 5 for the chat pane, 15 for the action centre
        // form) pin each payload's shape, so adding or dropping a field means updating them.
        QCOMPARE(entry.size(), std::size_t(14));

        const Json::Object pane = f.payloadOf("chat", "createPlayer");
        QCOMPARE(pane.size(), std::size_t(5));
        QCOMPARE(Json::text(pane, "userRoleName"), QStringLiteral("甲"));

        const Json::Object form = f.payloadOf("actionCenter", "createPlayer");
        QCOMPARE(form.size(), std::size_t(15));
        // The form is the only payload checked for the agent's token and uid, taken from
        // Environment::agent.
        QCOMPARE(Json::text(form, "token"), QStringLiteral("tok"));
        QCOMPARE(Json::text(form, "serviceUid"), QStringLiteral("s-100"));
        QCOMPARE(Json::text(form, "userRoleServer"), QStringLiteral("一区"));
        QVERIFY(form.has<Json::Number>("questionType"));

        // A player sent again replaces the record but keeps the agent's unsent text.
        f.sessions.setPendingInput(kPlayer, QStringLiteral("<p>写了一半</p>"));
        // The second arrival has no hasPutOrder, so that field drops from 2 to 0, while
        // pendingInput survives the replacement.
        f.receive(kPlayer, QString());
        QCOMPARE(f.sessions.sessionRecord(kPlayer).pendingInput, QStringLiteral("<p>写了一半</p>"));
        QCOMPARE(f.sessions.sessionRecord(kPlayer).hasPutOrder, 0);
    }

    // Each warning quotes the length of the text: "{uid:" is 5 characters and the one-element
    // array is 20.
    void badSessionDataIsIgnored_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warning");
        QTest::newRow("not JSON") << "{uid:"
                                  << "player session data of 5 characters is no JSON object; ignored";
        QTest::newRow("an array") << R"(["dragon___ios___1"])"
                                  << "player session data of 20 characters is no JSON object; ignored";
        QTest::newRow("no uid") << R"({"needSelect":true})"
                                << "player session data without a uid; ignored";
    }

    void badSessionDataIsIgnored()
    {
        QFETCH(QString, text);
        QFETCH(QString, warning);
        Fixture f;
        // autoSelect is on so that bad data, if it got through, would leave selection lines in the
        // log.
        f.conf["autoSelect"] = QStringLiteral("1");
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        f.sessions.imGetPlayer(text);
        QCOMPARE(f.log.lines, QStringList());
        // Only the group chat remains: no session was added for any of these texts.
        QCOMPARE(f.sessions.sessions().keys(), QStringList{"system"});
    }

    void selection()
    {
        Fixture f;
        f.receive(kPlayer);
        f.clear();
        // A colleague is selected at once: list and chat get createService, the recent store gets
        // type 1 and the player tools go off.
        f.sessions.imCreateService(
            QStringLiteral(R"({"uid":"s-7","nickName":"小李","username":"li","avatarUrl":"a.png"})"));
        QCOMPARE(f.log.lines.mid(0, 4),
                 (QStringList{"userList createService", "chat createService", "remember s-100 s-7 1", "tools off"}));
        QCOMPARE(f.sessions.currentSession().uid, QStringLiteral("s-7"));
        QVERIFY(f.sessions.currentSession().isService);
        QVERIFY(f.log.lines.contains("chat hidePlayerDetail(0)"));
        // The trailing 1 marks a colleague, where players get 0.
        QVERIFY(f.log.lines.contains("actionCenter selectPlayer(s-7,1)"));
        // openFanyiMode is still unset here, and translation mode stays off for colleagues.
        QVERIFY(!f.log.lines.contains("translate on"));

        // Back to the player: its unsent text returns, translation mode comes on, times are kept.
        f.sessions.setPendingInput(kPlayer, QStringLiteral("<b>稍等</b>"));
        // With openFanyiMode "1", selecting a player switches translation mode on before the pages
        // are told.
        f.conf["openFanyiMode"] = QStringLiteral("1");
        f.now += 60;
        f.clear();
        // The order here is fixed: the tools and detail pane first, then the three pages, then the
        // saved unsent text, then the detail refresh.
        f.sessions.selectPlayer(kPlayer);
        QCOMPARE(f.log.lines,
                 (QStringList{"tools on", "chat hidePlayerDetail(1)", "translate on",
                              "userList selectPlayer(dragon___ios___1,0)", "chat selectPlayer(dragon___ios___1,0)",
                              "actionCenter selectPlayer(dragon___ios___1,0)", "input <b>稍等</b>", "detail"}));
        // Both the colleague just left and the player just selected get the new time (now + 60).
        QCOMPARE(f.sessions.sessionRecord(QStringLiteral("s-7")).lastActive, f.now);
        QCOMPARE(f.sessions.sessionRecord(kPlayer).lastActive, f.now);

        // A uid without a session: a default record is current, the pages hear the uid, nothing opens.
        f.clear();
        // An unknown uid still goes to the pages, but the current session becomes a default record
        // with an empty uid. The session map keeps its 3 entries: system, the player and s-7.
        f.sessions.selectPlayer(QStringLiteral("nobody"));
        QVERIFY(f.sessions.currentSession().uid.isEmpty());
        QVERIFY(!f.sessions.currentSession().isService);
        QVERIFY(f.log.lines.contains("userList selectPlayer(nobody,0)"));
        QCOMPARE(f.sessions.sessions().size(), 3);
    }

    void colleagues()
    {
        Fixture f;
        // Descriptions are parked in pendingColleagues by uid; the second replaces the first and
        // neither opens a conversation.
        f.sessions.imNeedCreateService(QStringLiteral("s-7"), QStringLiteral("{\"uid\":\"s-7\"}"));
        f.sessions.imNeedCreateService(QStringLiteral("s-7"), QStringLiteral("{\"uid\":\"s-7\",\"nickName\":\"李\"}"));
        QCOMPARE(f.pendingColleagues.value(QStringLiteral("s-7")),
                 QStringLiteral("{\"uid\":\"s-7\",\"nickName\":\"李\"}"));
        QCOMPARE(f.log.lines, QStringList());

        // The text "s-7" is 3 characters and not JSON; the next text is an object without uid.
        // Both are rejected with a warning and nothing reaches the pages.
        QTest::ignoreMessage(QtWarningMsg, "colleague description of 3 characters is no JSON object");
        f.sessions.imCreateService(QStringLiteral("s-7"));
        QTest::ignoreMessage(QtWarningMsg, "colleague description without a uid; no conversation opened");
        f.sessions.imCreateService(QStringLiteral("{\"nickName\":\"李\"}"));
        QCOMPARE(f.log.lines, QStringList());
        QCOMPARE(f.sessions.sessions().size(), 1);
    }

    void endingASession_data()
    {
        // kind selects the setup: a live player, a player who ended the conversation ("ended"), or
        // a colleague. orderFiled calls submitOrderSuccess first.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("orderFiled");
        QTest::addColumn<int>("mustPutOrder");
        QTest::addColumn<QString>("autoSubmitOrder");
        QTest::addColumn<QStringList>("expected");

        // Chat goes before the list. A live player also tells the protocol page, and players also
        // clear the action centre.
        const QStringList pages{"chat removePlayer(dragon___ios___1)", "userList removePlayer(dragon___ios___1)"};
        const QStringList ended = pages + QStringList{"protocol removePlayer(dragon___ios___1)"};
        const QString refused = QStringLiteral("ask 5 您需要先提交工单方可结束会话");

        // Refused when an order is required, none was filed and autoSubmitOrder is anything but
        // "1", including an empty value: only the question appears.
        QTest::newRow("order needed, none filed") << "player" << false << 1 << "0" << QStringList{refused};
        QTest::newRow("order needed, setting missing") << "player" << false << 1 << "" << QStringList{refused};
        QTest::newRow("order needed and filed")
            << "player" << true << 1 << "0" << ended + QStringList{"actionCenter removePlayer(dragon___ios___1,0)"};
        // The trailing 1 appears only here: required, not filed, and autoSubmitOrder "1". A filed
        // order gives 0 even with autoSubmitOrder "1".
        QTest::newRow("order needed, the system files it")
            << "player" << false << 1 << "1" << ended + QStringList{"actionCenter removePlayer(dragon___ios___1,1)"};
        QTest::newRow("filed already, nothing filed again")
            << "player" << true << 0 << "1" << ended + QStringList{"actionCenter removePlayer(dragon___ios___1,0)"};
        QTest::newRow("no order needed") << "player" << false << 0 << "0"
                                         << ended + QStringList{"actionCenter removePlayer(dragon___ios___1,0)"};
        // A player who already ended the conversation is removed without the protocol line.
        QTest::newRow("player gone: the service is not told")
            << "ended" << true << 1 << "0" << pages + QStringList{"actionCenter removePlayer(dragon___ios___1,0)"};
        QTest::newRow("colleague: neither the service nor a form") << "colleague" << false << 1 << "0" << pages;
    }

    void endingASession()
    {
        QFETCH(QString, kind);
        QFETCH(bool, orderFiled);
        QFETCH(int, mustPutOrder);
        QFETCH(QString, autoSubmitOrder);
        QFETCH(QStringList, expected);
        Fixture f;
        f.agent.mustPutOrder = mustPutOrder;
        f.conf["autoSubmitOrder"] = autoSubmitOrder;
        if (kind == QLatin1String("colleague"))
            f.sessions.imCreateService(QStringLiteral(R"({"uid":"%1","nickName":"小李"})").arg(kPlayer));
        else
            f.receive(kPlayer);
        // playerEndSession must come before clear() so that only the checkRemovePlayer lines are
        // compared.
        if (kind == QLatin1String("ended"))
            f.sessions.playerEndSession(kPlayer);
        if (orderFiled)
            f.sessions.submitOrderSuccess(kPlayer);
        f.clear();

        f.sessions.checkRemovePlayer(kPlayer);
        QCOMPARE(f.log.lines, expected);
        // The session stays only when ending was refused, that is, when the first line is the
        // "ask" question.
        QCOMPARE(f.sessions.sessions().contains(kPlayer), expected.first().startsWith(QLatin1String("ask")));
    }

    void removingWhatIsNotOpen()
    {
        Fixture f;
        // Even with autoSubmitOrder "1", an unknown uid reaches only chat and list, with no
        // protocol or action centre line.
        f.conf["autoSubmitOrder"] = QStringLiteral("1");
        f.sessions.removePlayer(kOther);
        QCOMPARE(f.log.lines,
                 (QStringList{"chat removePlayer(dragon___ios___2)", "userList removePlayer(dragon___ios___2)"}));
        f.clear();
        // The group chat cannot be removed: a warning, no page calls, and "system" stays in the
        // map.
        QTest::ignoreMessage(QtWarningMsg, "the group chat stays open for the whole run; not removed");
        f.sessions.removePlayer(QStringLiteral("system"));
        QCOMPARE(f.log.lines, QStringList());
        QVERIFY(f.sessions.sessions().contains(QStringLiteral("system")));

        // Online state and the end of a conversation touch only open sessions; the list hears anyway.
        f.sessions.playOffline(kOther);
        f.sessions.playerEndSession(kOther);
        f.sessions.submitOrderSuccess(kOther);
        // Only playOffline is passed to the list for an unknown uid. Ending and order filing for
        // it log nothing and create no session.
        QCOMPARE(f.log.lines, QStringList{"userList playOffline(dragon___ios___2)"});
        QCOMPARE(f.sessions.sessions().size(), 1);
    }

    void confirmationAndOnlineState()
    {
        Fixture f;
        f.receive(kPlayer, QString());
        f.clear();
        // Confirmation goes to the protocol page only while the session is live; the second call
        // after playerEndSession sends nothing.
        f.sessions.createPlayerConfim(kPlayer);
        f.sessions.playOffline(kPlayer);
        // The online flag in the record follows playOffline and playOnline, and each change is
        // passed to the list.
        QVERIFY(!f.sessions.sessionRecord(kPlayer).userOnline);
        f.sessions.playOnline(kPlayer);
        QVERIFY(f.sessions.sessionRecord(kPlayer).userOnline);
        f.sessions.playerEndSession(kPlayer);
        f.sessions.createPlayerConfim(kPlayer); // no longer live: nothing to confirm
        QCOMPARE(f.log.lines,
                 (QStringList{"protocol createPlayerConfim(dragon___ios___1)", "userList playOffline(dragon___ios___1)",
                              "userList playOnline(dragon___ios___1)"}));
    }

    void tags()
    {
        Fixture f;
        f.sessions.tagPlayer(kPlayer, QStringLiteral("1"));
        // The repeated tag sends nothing. Untagging kOther still sends unTagPlayer although it was
        // never tagged.
        f.sessions.tagPlayer(kPlayer, QStringLiteral("1"));
        f.sessions.tagPlayer(kOther, QStringLiteral("0"));
        QCOMPARE(f.log.lines,
                 (QStringList{"protocol tagPlayer(dragon___ios___1)", "protocol unTagPlayer(dragon___ios___2)"}));

        // The list the page reports adds to what is known and never takes away.
        f.clear();
        const QString list = QStringLiteral("[\"dragon___ios___2\",\"it's\"]");
        f.sessions.updateTagPlayerList(list);
        // The list goes to the page with quotes and the apostrophe backslash-escaped.
        QCOMPARE(f.log.lines, QStringList{R"(userList setTagPlayer([\"dragon___ios___2\",\"it\'s\"]))"});
        // Reported uids are added after known ones in order, so kOther, already known, is not
        // repeated.
        QCOMPARE(f.sessions.taggedPlayers(), (QStringList{kPlayer, kOther, "it's"}));
        f.sessions.updateTagPlayerList(QStringLiteral("[]"));
        // An empty array removes nothing, and "oops" (4 characters, not an array) is rejected with
        // a warning.
        QCOMPARE(f.sessions.taggedPlayers().size(), 3);
        QTest::ignoreMessage(QtWarningMsg, "tagged player list of 4 characters is no JSON array");
        f.sessions.updateTagPlayerList(QStringLiteral("oops"));
        QCOMPARE(f.sessions.taggedPlayers().size(), 3);

        f.clear();
        f.sessions.tagPlayer(kOther, QStringLiteral("1"));
        // kOther is already tagged, so only the untag of kPlayer reaches the protocol page.
        // tagPlayerRec with an empty text makes the action centre reload.
        f.sessions.tagPlayer(kPlayer, QStringLiteral("0"));
        f.sessions.tagPlayerRec(QString());
        QCOMPARE(f.log.lines,
                 (QStringList{"protocol unTagPlayer(dragon___ios___1)", "actionCenter reloadTagPlayer()"}));
        QCOMPARE(f.sessions.taggedPlayers(), (QStringList{kOther, "it's"}));
    }

    void requestsOnTheAgentsBehalf()
    {
        Fixture f;
        // The request carries the agent's uid and token from Environment::agent, then the player
        // uid.
        f.sessions.openConversation(kPlayer);
        f.sessions.changeNoteNameEndSlots(kPlayer, QStringLiteral("it's <b>"));
        // The note name is escaped for the pages: the apostrophe becomes \' and '<' becomes \x3c.
        QCOMPARE(f.log.lines, (QStringList{"protocol localGetPlayer(s-100,tok,dragon___ios___1)",
                                           R"(userList changeNoteName(s-100,tok,dragon___ios___1,it\'s \x3cb>))",
                                           R"(actionCenter changeNoteName(s-100,tok,dragon___ios___1,it\'s \x3cb>))"}));
    }

    // "联系玩家" on a job order: the conversation is selected when its data arrives, once; other
    // players arriving meanwhile are not selected.
    void aConversationAskedForIsSelectedOnArrival()
    {
        Fixture f;
        f.sessions.openConversation(kPlayer);
        f.receive(kOther, QString());
        // kOther arrived without needSelect and was not the one asked for, so the group chat stays
        // current.
        QCOMPARE(f.sessions.currentSession().uid, QString(PlayerRecord::kGroupChatUid));
        f.receive(kPlayer, QString());
        QCOMPARE(f.sessions.currentSession().uid, QString(kPlayer));
        f.sessions.selectPlayer(kOther);
        // The request was used up by the first arrival, so this later data leaves kOther current.
        f.receive(kPlayer, QString()); // fresh data later selects nothing
        QCOMPARE(f.sessions.currentSession().uid, QString(kOther));
    }

    // The product list goes to the three pages once per run, at the first of: the last restored
    // session arriving, the first selection, no sessions to restore; and never before it is known.
    void productListOnce_data()
    {
        // Each step is "list", "unfinished n", "restored uid", "new uid", "select uid" or
        // "keep-closed" (which sets restartLastPlayer to "0"). handedOutAt is the index of the
        // step after which the list must be out.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("handedOutAt"); // the step after which the list is out; -1 never

        // The count is 3, so the list goes out with the third restored session (step 4); the later
        // select and arrival must not push it again.
        QTest::newRow("after the third restored session")
            << QStringList{"list", "unfinished 3", "restored p1", "restored p2", "restored p3", "select p1", "new p4"}
            << 4;
        QTest::newRow("the first selection comes first")
            << QStringList{"list", "unfinished 3", "restored p1", "select p1", "restored p2", "restored p3"} << 3;
        QTest::newRow("nothing to restore")
            << QStringList{"list", "unfinished 0", "unfinished 0", "new p1", "select p1"} << 1;
        // A new player arriving before any count is announced already sends the list, at step 1.
        QTest::newRow("a player before any count") << QStringList{"list", "new p1", "unfinished 0"} << 1;
        // The moment (step 1) passes before the list is known, so the list goes out as soon as it
        // arrives, at step 2.
        QTest::newRow("the list comes after its moment")
            << QStringList{"unfinished 0", "new p1", "list", "select p1"} << 2;
        QTest::newRow("no restore wanted") << QStringList{"list", "keep-closed", "unfinished 2", "new p1"} << 2;
        // Two restored sessions are expected and only one arrives; a new player does not release
        // the list.
        QTest::newRow("still waiting for the restored sessions")
            << QStringList{"list", "unfinished 2", "restored p1", "new p2"} << -1;
    }

    void productListOnce()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, handedOutAt);
        Fixture f;
        const QString list = base64EncodeText(QStringLiteral(R"([{"productCode":"dragon"}])"));
        const QStringList handedOut{"userList setProductList", "chat setProductList", "actionCenter setProductList"};
        for (int i = 0; i < steps.size(); ++i) {
            // "restored p1" splits into step "restored" and argument "p1"; a one-word step gets an
            // empty argument.
            const QString step = steps[i].section(u' ', 0, 0);
            const QString arg = steps[i].section(u' ', 1);
            if (step == QLatin1String("list"))
                f.sessions.updateProductList(list);
            else if (step == QLatin1String("unfinished"))
                f.sessions.getLastUnEndPlayerNum(arg);
            else if (step == QLatin1String("restored"))
                f.receive(arg, QStringLiteral(R"("needSelect":false)"));
            else if (step == QLatin1String("new"))
                f.receive(arg);
            else if (step == QLatin1String("select"))
                f.sessions.selectPlayer(arg);
            else if (step == QLatin1String("keep-closed"))
                f.conf["restartLastPlayer"] = QStringLiteral("0");
            // Checked after every step, so pushing one step too early, or a second time, fails at
            // that step with its index.
            for (const QString &line : handedOut)
                QVERIFY2(f.count(line) == (i >= handedOutAt && handedOutAt >= 0 ? 1 : 0),
                         qPrintable(QStringLiteral("%1 after step %2").arg(line).arg(i)));
        }
        QCOMPARE(f.sessions.productListPushed(), handedOutAt >= 0);
        const auto out = std::find_if(f.log.calls.cbegin(), f.log.calls.cend(), [](const auto &call) {
            return call.second.functionName() == QLatin1String("setProductList");
        });
        if (out != f.log.calls.cend())
            QCOMPARE(out->second.arguments(), QStringList{list});
    }

    void restoredSessionWhileOutOfSightIsAnnouncedWithTheList()
    {
        Fixture f;
        f.host.hidden = true;
        // The product list and a count of 1 come first, so the restored arrival is the step that
        // completes the restore.
        f.sessions.updateProductList(QStringLiteral("W10="));
        f.sessions.getLastUnEndPlayerNum(QStringLiteral("1"));
        f.receive(kPlayer, QStringLiteral(R"("needSelect":false)"));
        // The toast is the last line, after the product list lines that this arrival released.
        QCOMPARE(f.log.lines.last(), QStringLiteral("toast dragon___ios___1 为您接入玩家[甲] 300000"));
    }

    void restartOfUnfinishedSessions()
    {
        Fixture f;
        f.sessions.getLastUnEndPlayerNum(QStringLiteral("2"));
        // A repeated announcement of the same login asks for the restart only once.
        f.sessions.getLastUnEndPlayerNum(QStringLiteral("2")); // announced again after a reconnection
        QCOMPARE(f.count("protocol restartLastUnEndPlayer()"), 1);
        QVERIFY(f.sessions.restartRequested());
        QCOMPARE(f.sessions.unfinishedExpected(), 2);

        // The setting is read at the next announcement: after beginLogin with restartLastPlayer
        // "0", no restart is asked for and restartRequested is false.
        f.conf["restartLastPlayer"] = QStringLiteral("0");
        f.sessions.beginLogin(QStringLiteral("s-100"));
        f.sessions.getLastUnEndPlayerNum(QStringLiteral("2"));
        QCOMPARE(f.count("protocol restartLastUnEndPlayer()"), 1);
        QVERIFY(!f.sessions.restartRequested());
    }

    // A new login takes the previous login's conversations off the pages without ending them at the
    // service (it restores them to their agent), selects the group chat and may restore again.
    void aNewLoginStartsFromTheGroupChat()
    {
        Fixture f;
        f.sessions.beginLogin(QStringLiteral("s-100"));
        f.sessions.getLastUnEndPlayerNum(QStringLiteral("1"));
        f.receive(kPlayer, QStringLiteral(R"("needSelect":false)"));
        f.sessions.imCreateService(QStringLiteral(R"({"uid":"s-7","nickName":"小李"})"));
        f.sessions.tagPlayer(kPlayer, QStringLiteral("1"));
        f.sessions.selectPlayer(kPlayer);
        f.clear();

        f.sessions.beginLogin(QStringLiteral("s-200"));
        // The player leaves three pages (the action centre with 0) and the colleague leaves two.
        // None of these removals is sent to the protocol page.
        QCOMPARE(f.log.lines.filter(QStringLiteral("removePlayer")),
                 (QStringList{"chat removePlayer(dragon___ios___1)", "userList removePlayer(dragon___ios___1)",
                              "actionCenter removePlayer(dragon___ios___1,0)", "chat removePlayer(s-7)",
                              "userList removePlayer(s-7)"}));
        // The group chat is selected before the entries go, so the list never selects a gone one.
        const qsizetype selected = f.log.lines.indexOf(QStringLiteral("userList selectPlayer(system,1)"));
        QVERIFY(selected >= 0);
        QVERIFY(selected < f.log.lines.indexOf(QStringLiteral("userList removePlayer(dragon___ios___1)")));
        QVERIFY(!f.log.lines.join(u'\n').contains(QLatin1String("protocol")));
        QCOMPARE(f.sessions.sessions().keys(), QStringList{"system"});
        QCOMPARE(f.sessions.currentSession().uid, QStringLiteral("system"));
        QVERIFY(f.sessions.taggedPlayers().isEmpty());
        // Tags and the count of restored sessions are reset along with the pages.
        QCOMPARE(f.sessions.unfinishedReceived(), 0);

        f.sessions.getLastUnEndPlayerNum(QStringLiteral("1"));
        // The new login may ask for a restart again; the log was cleared, so this count of 1 is
        // the new request.
        QCOMPARE(f.count("protocol restartLastUnEndPlayer()"), 1);
    }
};

// The Q_OBJECT class is declared in this .cpp, so the .moc include after the main macro is needed
// for the slots to run.
QTEST_GUILESS_MAIN(SessionsTest)
#include "tst_workstation_sessions.moc"
