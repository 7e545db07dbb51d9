/*
 * Tests TeamController wired to a real WorkstationController and SessionsController over recorded
 * pages. The page, shell and host fakes come from WorkstationFakes, and the team shell writes
 * notices and window steps into the same log.lines, so one ordered list is compared. The Fixture
 * gives the agent two rights, passes the auth check with "yes", creates the group chat and clears
 * the log. Tests then drive transfers, their outcomes, queued confirmations, assignment, taking
 * players, sending while disconnected, and the overview windows. take() returns the lines since
 * the last clear and clears them.
 */
#include "support/workstation/WorkstationFakes.h"

#include "common/Base64.h"
#include "common/Json.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/TeamController.h"
#include "workstation/core/WorkstationController.h"

#include <QRegularExpression>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::workstation;
using namespace tarvo::workstation::fakes;

namespace {

const QString kPlayer = QStringLiteral("dragon___ios___1");
const QString kOther = QStringLiteral("dragon___ios___2");

// The main window's controllers around a team controller, with every page call, notice and window
// step in one log.
struct Fixture {
    // In this log, page calls show their arguments quoted, as in "userList
    // removePlayer('dragon___ios___1')".
    PageLog log;
    RecordedPage protocol{log, "protocol"}, userList{log, "userList"}, chat{log, "chat"},
        actionCenter{log, "actionCenter"};
    RecordedShell workstationShell;
    QuietSessionsHost sessionsHost;
    LoggedTeamShell shell{log.lines};
    // With autoSubmitOrder "1", an accepted transfer tells the action centre to file a job order
    // ('1').
    QMap<QString, QString> conf{{QStringLiteral("autoSubmitOrder"), QStringLiteral("1")}};
    QMap<QString, QString> pendingColleagues;
    api::AgentRecord agent;
    // Declared before team, so both are constructed before team receives references to them.
    WorkstationController workstation;
    SessionsController sessions;
    TeamController team;

    Fixture()
        : workstation(pages(), workstationShell, {confReader(), [] { return 1700000000; }, 1})
        , sessions(pages(), sessionsHost, pendingColleagues, sessionsEnvironment())
        , team(workstation, sessions, pages(), shell, confReader())
    {
        agent.uid = QStringLiteral("s-100");
        agent.token = QStringLiteral("tok");
        // The assignment test clears these rights and then expects nothing to be sent.
        agent.rightArray = QStringList{QStringLiteral("tools@clickGetPlayer"), QStringLiteral("tools@assignPlayer")};
        workstation.setAgent(agent);
        // Passing the check with "yes" lets requests go out; nothingLeavesWhileOffline calls it
        // again to reconnect after disconnected().
        workstation.checkAuthSuccess(QStringLiteral("yes"));
        sessions.createGroupChat();
        log.clear();
    }

    // Each call builds a new struct pointing at the same four pages, so all three controllers talk
    // to one set.
    WorkstationPages pages() { return {&protocol, &userList, &chat, &actionCenter}; }
    std::function<QString(const QString &)> confReader()
    {
        // Captures this, so conf changes made by a test are seen by all three controllers.
        return [this](const QString &key) { return conf.value(key); };
    }
    SessionsController::Environment sessionsEnvironment()
    {
        SessionsController::Environment e;
        e.systemConf = confReader();
        e.secondsNow = [] { return 1700000000; };
        e.agent = [this] { return agent; };
        // Only the environment members these tests reach are set; the recent store does nothing
        // here.
        e.addRecentPlayer = [](const QString &, const api::RecentContact &, const QString &) {};
        return e;
    }

    void openPlayer(const QString &uid)
    {
        Json::Object data;
        data.parse(Json::utf8(QStringLiteral(R"({"productCode":"dragon","productName":"龙之远征","channelName":"iOS",)"
                                             R"("userRoleName":"甲","userOnline":true,"messageList":"",)"
                                             R"("hasNoRead":0,"isRecing":true,"pushToken":"","needSelect":true})")));
        data.set("uid", Json::Value(uid));
        sessions.imGetPlayer(Json::qstr(data.write()));
        // The explicit select makes the player current, which openChangeServicePanel needs before
        // a panel opens.
        sessions.selectPlayer(uid);
    }
    void openColleague(const QString &uid)
    {
        sessions.imCreateService(QStringLiteral(R"({"uid":"%1","nickName":"小李"})").arg(uid));
    }
    // The calls and steps after this point only.
    QStringList take()
    {
        // Returns the lines and clears both lines and calls, so the next take() starts empty.
        const QStringList out = log.lines;
        log.clear();
        return out;
    }
};

QString b64(const QString &text)
{
    return base64EncodeText(text);
}

} // namespace

class TeamControllerTest : public QObject {
    Q_OBJECT
private slots:
    // recStatus 1 to 4 each map to one notice; any other or missing status, or a text that is not
    // an object, gives a warning and nothing else. kept means the player's session and the request
    // window both remain.
    void transferOutcome_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("warning");

        const auto outcome = [](const char *status) {
            return QStringLiteral(R"({"recStatus":"%1","toServiceNickName":"小爱","playerUid":"%2"})")
                .arg(QLatin1String(status), kPlayer);
        };
        // Accepted: the notice, then the three pages (the action centre files the job order because
        // "autoSubmitOrder" is "1", although one was filed already), then the request window goes.
        QTest::newRow("1 accepted") << outcome("1")
                                    << QStringList{QStringLiteral("notice [小爱]接受您的转移要求"),
                                                   QStringLiteral("userList removePlayer('%1')").arg(kPlayer),
                                                   QStringLiteral("chat removePlayer('%1')").arg(kPlayer),
                                                   QStringLiteral("actionCenter removePlayer('%1','1')").arg(kPlayer),
                                                   QStringLiteral("hide request window")}
                                    << false << QString();
        QTest::newRow("0 refused") << outcome("0") << QStringList{QStringLiteral("notice [小爱]拒绝您的转移要求")}
                                   << true << QString();
        QTest::newRow("2 player offline")
            << outcome("2") << QStringList{QStringLiteral("notice 玩家不在线,无法转接")} << true << QString();
        QTest::newRow("3 colleague offline")
            << outcome("3") << QStringList{QStringLiteral("notice 目标客服不在线,无法转接")} << true << QString();
        QTest::newRow("4 the player left before the acceptance")
            << outcome("4") << QStringList{QStringLiteral("notice 玩家已离开,转接已取消")} << true << QString();
        QTest::newRow("9 unknown") << outcome("9") << QStringList{} << true << QStringLiteral("unknown status");
        QTest::newRow("missing status")
            << QStringLiteral(R"({"toServiceNickName":"小爱","playerUid":"%1"})").arg(kPlayer) << QStringList{} << true
            << QStringLiteral("unknown status");
        QTest::newRow("not JSON") << QStringLiteral("recStatus=1") << QStringList{} << true
                                  << QStringLiteral("not a JSON object");
    }

    // Setup: a colleague list, an open player with a filed order, the panel, and a request whose
    // text reaches the protocol page unchanged. Only then is the outcome fed in.
    void transferOutcome()
    {
        QFETCH(QString, outcome);
        QFETCH(QStringList, expected);
        QFETCH(bool, kept);
        QFETCH(QString, warning);
        Fixture f;
        f.team.updateServiceMember(QStringLiteral("Y29sbGVhZ3Vlcw=="));
        f.openPlayer(kPlayer);
        f.sessions.submitOrderSuccess(kPlayer); // a job order was filed before the transfer
        f.team.openChangeServicePanel();
        f.team.changeServiceRunRequest(kPlayer + QStringLiteral("|tvCut|s-200|tvCut|VIP 充值问题"));
        QVERIFY(f.take().contains(
            QStringLiteral("protocol changeService('%1|tvCut|s-200|tvCut|VIP 充值问题')").arg(kPlayer)));

        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        f.team.toChangeServiceConfirmRec(outcome);
        QCOMPARE(f.take(), expected);
        QCOMPARE(f.sessions.sessions().contains(kPlayer), kept);
        // requestShown goes false only on acceptance, after the "hide request window" step.
        QCOMPARE(f.shell.requestShown, kept);
    }

    void transferPanelAndNote()
    {
        Fixture f;
        f.team.updateServiceMember(QStringLiteral("bGlzdA=="));
        // With the group chat current, the panel logs nothing.
        f.team.openChangeServicePanel(); // the group chat is selected: nothing opens
        f.openPlayer(kPlayer);
        f.team.openChangeServicePanel();
        // A separator typed into the note ends it: the protocol page would read on past it.
        f.team.changeServiceRunRequest(kPlayer + QStringLiteral("|tvCut|s-200|tvCut|前半|tvCut|s-300"));
        const QStringList done = f.take();
        // The window receives the agent uid and the colleague list text exactly as given to
        // updateServiceMember.
        QCOMPARE(done.filter(QStringLiteral("request window")),
                 QStringList{QStringLiteral("request window s-100 bGlzdA==")});
        QCOMPARE(done.filter(QStringLiteral("protocol")),
                 QStringList{QStringLiteral("protocol changeService('%1|tvCut|s-200|tvCut|前半')").arg(kPlayer)});
    }

    void requestsWaitTheirTurn()
    {
        Fixture f;
        const QString first = QStringLiteral(R"({"transferId":1,"serviceNickName":"老板","changeNote":"a"})");
        const QString second = QStringLiteral(R"({"transferId":2,"serviceNickName":"小李","changeNote":"b"})");
        f.team.toChangeServiceConfirm(first);
        f.team.toChangeServiceConfirm(second);
        // The second request waits: only the first confirmation window is shown.
        QCOMPARE(f.take(), QStringList{QStringLiteral("confirm window ") + first});

        const QString answer1 = QStringLiteral(R"({"transferId":1,"recStatus":"0"})");
        f.team.sendChangeServiceConfirmRun(answer1);
        // The answer goes out base64-encoded, and only then does the waiting request's window
        // open.
        QCOMPARE(f.take(), (QStringList{QStringLiteral("protocol changeServiceConfirm('%1')").arg(b64(answer1)),
                                        QStringLiteral("confirm window ") + second}));
        const QString answer2 = QStringLiteral(R"({"transferId":2,"recStatus":"1"})");
        f.team.sendChangeServiceConfirmRun(answer2);
        QCOMPARE(f.take(), QStringList{QStringLiteral("protocol changeServiceConfirm('%1')").arg(b64(answer2))});

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a JSON object"));
        // A text that is not a JSON object is rejected with a warning and opens no window.
        f.team.toChangeServiceConfirm(QStringLiteral("<b>"));
        QVERIFY(f.take().isEmpty());
    }

    void assignment()
    {
        Fixture f;
        // An empty uid gives nothing; a uid gives one notice of type 1000.
        f.team.noMatchWaitPlayer(QString());
        f.team.noMatchWaitPlayer(kPlayer);
        QCOMPARE(f.take(), QStringList{QStringLiteral("notice 1000 指定的玩家已被接待")});

        // Supervisor's side: the notice, then the request.
        const QString request = QStringLiteral(R"({"playerUid":"%1","serviceUid":"s-200"})").arg(kPlayer);
        // On the supervisor's side the notice comes before the protocol call, which carries the
        // agent uid and the request in base64.
        f.team.assignServiceGetPlayerSlot(request);
        QCOMPARE(f.take(),
                 (QStringList{QStringLiteral("notice 2000 已向此客服发送指派通知"),
                              QStringLiteral("protocol assignServiceGetPlayer('s-100','%1')").arg(b64(request))}));

        // Chosen agent's side: a second assignment before the answer wins.
        f.openPlayer(kOther);
        f.team.assginGetPlayer(QStringLiteral("[老板]向您指派了一位玩家"), kPlayer);
        f.team.assginGetPlayer(QStringLiteral("[老板]向您指派了一位玩家"), QStringLiteral("dragon___ios___9"));
        f.log.clear();
        f.team.takeAssignedPlayer();
        // The last assigned uid is taken. The '2' counts every open session: the group chat and
        // kOther. The stored uid is then cleared.
        QCOMPARE(f.take(), QStringList{QStringLiteral("protocol getPlayer('dragon___ios___9','2')")});
        QCOMPARE(f.team.assignedPlayerUid(), QString());

        // Without the rights nothing leaves, on either side.
        f.agent.rightArray.clear();
        f.workstation.setAgent(f.agent);
        f.team.assginGetPlayer(QStringLiteral("tips"), kPlayer);
        f.team.takeAssignedPlayer();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("may not assign"));
        f.team.assignServiceGetPlayerSlot(request);
        // Without rights, the prompt is still shown, but nothing is kept to take and the
        // assignment is refused with a warning.
        QCOMPARE(f.take(), QStringList{QStringLiteral("ask 4 tips")});
        QCOMPARE(f.team.assignedPlayerUid(), QString());
    }

    void takingPlayersCountsEverySession()
    {
        Fixture f;
        f.openPlayer(kPlayer);
        f.openPlayer(kOther);
        f.openColleague(QStringLiteral("s-7"));
        f.log.clear();
        f.team.getPlayer(QString());
        // An empty uid is sent as ''. The 4 is system, kPlayer, kOther and colleague s-7:
        // colleagues and the group chat count too.
        QCOMPARE(f.take(), QStringList{QStringLiteral("protocol getPlayer('','4')")});
    }

    void nothingLeavesWhileOffline()
    {
        Fixture f;
        const QString request = QStringLiteral(R"({"transferId":1,"serviceNickName":"老板"})");
        f.team.toChangeServiceConfirm(request);
        f.workstation.disconnected();
        f.log.clear();
        const QString notice = QStringLiteral("notice 5000 与服务器断开连接，正在尝试重连");
        // Each send while disconnected shows notice 5000 and a warning instead of a protocol call.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("transfer request not sent"));
        f.team.changeServiceRunRequest(kPlayer + QStringLiteral("|tvCut|s-200|tvCut|x"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("transfer answer not sent"));
        f.team.sendChangeServiceConfirmRun(QStringLiteral(R"({"transferId":1,"recStatus":"1"})"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("assignment not sent"));
        f.team.assignServiceGetPlayerSlot(QStringLiteral(R"({"playerUid":"p","serviceUid":"s-200"})"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("broadcast not sent"));
        f.team.sendServiceBroadcastSlot(QStringLiteral(R"({"productList":"1","content":"维护"})"));
        // The unanswered request comes back to be answered once the connection is up again.
        QCOMPARE(f.take(), (QStringList{notice, notice, QStringLiteral("confirm window ") + request, notice, notice}));

        // After the auth check passes again, the broadcast goes out in base64, followed by a 1000
        // notice.
        f.workstation.checkAuthSuccess(QStringLiteral("yes"));
        f.log.clear();
        const QString broadcast = QStringLiteral(R"({"productList":"1","content":"维护"})");
        f.team.sendServiceBroadcastSlot(broadcast);
        QCOMPARE(f.take(), (QStringList{QStringLiteral("protocol sendServiceBroadcast('%1')").arg(b64(broadcast)),
                                        QStringLiteral("notice 1000 已发送在线广播")}));
    }

    void overviewEventsAndWindows()
    {
        Fixture f;
        f.team.pushServiceManage(QStringLiteral("e30="));
        f.team.pushServiceGetUser(QStringLiteral("e30="));
        // Pushes that arrive before the overview is opened are dropped, not queued.
        QVERIFY(f.take().isEmpty()); // dropped while the overview was never opened
        f.sessions.updateProductList(QStringLiteral("cHJvZHVjdHM="));
        f.log.clear();
        // The overview opens with the agent uid, token and the product list given to
        // SessionsController, then the manage info is requested.
        f.team.openServiceManage();
        f.team.pushServiceManage(QStringLiteral("YQ=="));
        f.team.pushServiceUserOnWait(QStringLiteral("Yg=="));
        f.team.pushServiceGetUser(QStringLiteral("Yw=="));
        f.team.openServiceDetail(QStringLiteral("s-200"));
        f.team.openPlayerBoradcastUi();
        f.team.updateServiceMember(QStringLiteral("bGlzdA=="));
        // Each later push reaches the open overview with its text unchanged. The detail window
        // gets the agent and colleague uids, and the colleague list goes to the action centre.
        QCOMPARE(f.take(),
                 (QStringList{QStringLiteral("overview s-100 tok cHJvZHVjdHM="),
                              QStringLiteral("protocol getServiceManageInfo()"),
                              QStringLiteral("overview setManageInfo YQ=="),
                              QStringLiteral("overview serviceUserOnWait Yg=="),
                              QStringLiteral("overview updateServiceGetUser Yw=="),
                              QStringLiteral("detail s-100 s-200"), QStringLiteral("broadcast s-100 cHJvZHVjdHM="),
                              QStringLiteral("actionCenter updateServiceMember('bGlzdA==')")}));
        // The colleague list text is also kept as given, for later request windows.
        QCOMPARE(f.team.colleagueListText(), QStringLiteral("bGlzdA=="));
    }
};

// No GUI application is created; the .moc include is needed for the Q_OBJECT class declared in
// this .cpp.
QTEST_GUILESS_MAIN(TeamControllerTest)
#include "tst_workstation_team.moc"
