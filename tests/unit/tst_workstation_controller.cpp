/*
 * Drives WorkstationController through recorded fakes. Four RecordedPage objects collect the
 * scripts sent to the protocol, user-list, chat and action-centre pages, and RecordedShell logs
 * each desktop effect as a string in its done list. Each test builds a Fixture whose Environment
 * lambdas read the fixture's own conf map, clock and player count, so a test steers the controller
 * by changing those fields. The usual order is: the pages report ready, protocolPageReady sends
 * the connectServer announcement, checkAuthSuccess("yes") accepts the agent, and later calls are
 * judged by the recorded scripts, the shell log and the flags in state().
 */
#include "support/workstation/WorkstationFakes.h"

#include "common/Base64.h"
#include "common/Json.h"
#include "web/base/PageCall.h"
#include "workstation/core/WorkstationController.h"
#include "workstation/core/WorkstationShell.h"

#include <QSignalSpy>

#include <QtTest>
#include <functional>

using namespace tarvo;
using namespace tarvo::workstation;
using namespace tarvo::workstation::fakes;

namespace {

// Holds the fakes, the values the environment reads, and the controller under test.
struct Fixture {
    RecordedPage protocol, userList, chat, actionCenter;
    RecordedShell shell;
    QMap<QString, QString> conf;
    // Fixed clock: the first announcement carries this value as its onLineTime.
    qint64 now = 1700000000;
    int players = 0; // players in session
    // Declared after the pages, the shell and the fields the environment lambdas read, so all of
    // them exist before the controller is built from them.
    WorkstationController controller;

    Fixture()
        : controller(WorkstationPages{&protocol, &userList, &chat, &actionCenter}, shell, environment())
    {
        // Every test starts with this agent: uid s-100 and token tok reappear in expected scripts
        // such as setUserData('s-100','tok').
        api::AgentRecord agent;
        agent.username = QStringLiteral("agent01");
        agent.uid = QStringLiteral("s-100");
        agent.token = QStringLiteral("tok");
        agent.nickName = QStringLiteral("小王");
        agent.companyId = QStringLiteral("7");
        agent.avatarUrl = QStringLiteral("http://127.0.0.1/a.png");
        controller.setAgent(agent);
    }

    WorkstationController::Environment environment()
    {
        WorkstationController::Environment e;
        // A key missing from conf yields an empty QString, which the tests use as the "setting
        // missing" case (autoAfk, closeSet).
        e.systemConf = [this](const QString &key) { return conf.value(key); };
        e.secondsNow = [this] { return now; };
        e.playersInSession = [this] { return players; };
        e.clientVersion = 127;
        // Read on every call, so flipping shell.overviewVisible takes effect at the next
        // heartbeat.
        e.serviceOverviewVisible = [this] { return shell.overviewVisible; };
        // Logged into shell.done so a test can check which pending colleague the tray opened.
        e.openColleagueConversation = [this](const QString &uid, const QString &description) {
            shell.done << QStringLiteral("open colleague %1 %2").arg(uid, description);
        };
        return e;
    }

    // The user list, chat and action centre pages have loaded; what they were sent is forgotten.
    void pagesReady()
    {
        // The action centre gets "[]", an empty friend list.
        controller.userListReady();
        controller.chatPageReady();
        controller.actionCenterReady(QStringLiteral("[]"));
        for (RecordedPage *page : {&userList, &chat, &actionCenter})
            page->scripts.clear();
    }

    // Clears only the shell log and the protocol page, so later assertions see just what follows
    // the acceptance.
    void accept()
    {
        controller.checkAuthSuccess(QStringLiteral("yes"));
        shell.done.clear();
        protocol.scripts.clear();
    }
};

// Returns the text between the first "('" and the last two characters. Example: "f('abc')" has "("
// at 1, so mid(3, 8 - 1 - 4) gives "abc". This assumes the script ends in "')".
QString argumentOf(const QString &script)
{
    const int open = script.indexOf(QLatin1String("('"));
    return script.mid(open + 2, script.size() - open - 4);
}

} // namespace

class WorkstationControllerTest : public QObject {
    Q_OBJECT

private slots:
    // The first announcement is a base64 string of JSON that describes the agent.
    void announcesTheAgentAndRepeatsTheFirstAnnouncement()
    {
        Fixture f;
        f.pagesReady();
        f.controller.protocolPageReady();
        QCOMPARE(f.protocol.scripts.size(), 1);
        QVERIFY(f.protocol.scripts[0].startsWith(QLatin1String("connectServer('")));
        // The argument is converted to UTF-8 bytes before it is decoded, so the Chinese nickname
        // survives the round trip.
        const std::optional<std::string> decoded = base64DecodeString(Json::utf8(argumentOf(f.protocol.scripts[0])));
        QVERIFY(decoded);
        Json::Object payload;
        QVERIFY(payload.parse(*decoded));
        QCOMPARE(payload.get<std::string>("uid"), std::string("s-100"));
        QCOMPARE(payload.get<std::string>("nickName"), std::string("小王"));
        QCOMPARE(payload.get<std::string>("companyId"), std::string("7"));
        QCOMPARE(payload.get<double>("clientVersion"), 127.0);
        // onLineTime equals the fixture clock at the first announcement.
        QCOMPARE(payload.get<double>("onLineTime"), 1700000000.0);

        // A later repetition keeps the first online time.
        f.now += 600;
        // The clock has moved 600 seconds, yet the repeated script is identical.
        f.controller.reloadLogin();
        QCOMPARE(f.protocol.scripts.size(), 2);
        QCOMPARE(f.protocol.scripts[1], f.protocol.scripts[0]);
    }

    // The service pushes colleagues, presence and players the moment it accepts the agent: pages
    // still loading would drop them, so the announcement waits for all three, in any order.
    void announcesOnlyOnceThePagesCanTakeWhatComes()
    {
        // Each pass leaves a different page to report last, so each page gets a turn as the one
        // that releases the announcement.
        for (int last = 0; last < 3; ++last) {
            Fixture f;
            f.controller.protocolPageReady();
            const std::function<void()> ready[] = {[&] { f.controller.userListReady(); },
                                                   [&] { f.controller.chatPageReady(); },
                                                   [&] { f.controller.actionCenterReady(QStringLiteral("[]")); }};
            for (int i = 0; i < 3; ++i) {
                if (i != last)
                    ready[i]();
            }
            // The failure message names which page was held back.
            QVERIFY2(f.protocol.scripts.isEmpty(), qPrintable(QString::number(last)));
            ready[last]();
            QCOMPARE(f.protocol.scripts.size(), 1);
            QVERIFY(f.protocol.scripts[0].startsWith(QLatin1String("connectServer('")));
            // A later login hands the pages their agent again: no second announcement from that.
            f.pagesReady();
            QCOMPARE(f.protocol.scripts.size(), 1);
        }
    }

    void acceptanceAndRefusal()
    {
        Fixture f;
        QSignalSpy failed(&f.controller, &WorkstationController::loadFail);
        // "no", an empty answer and "YES" are all refused, so only the exact lower-case "yes" is
        // accepted.
        for (const QString &answer : {QStringLiteral("no"), QString(), QStringLiteral("YES")}) {
            f.controller.checkAuthSuccess(answer);
            QVERIFY(!f.controller.state().serviceAccepted);
            QVERIFY(!f.controller.state().connectionLive);
        }
        // Each refusal emits loadFail once, and none of them touches the shell.
        QCOMPARE(failed.size(), 3);
        QVERIFY(f.shell.done.isEmpty());

        f.controller.checkAuthSuccess(QStringLiteral("yes"));
        QVERIFY(f.controller.state().serviceAccepted);
        QVERIFY(f.controller.state().connectionLive);
        // The acceptance's desktop effects, in the order they happen.
        QCOMPARE(f.shell.done, (QStringList{"icon afk.png", "start ui check", "tray"}));
        QCOMPARE(f.controller.state().uiLoadTicks, 1); // checked once at once: the pages are still loading
        QCOMPARE(failed.size(), 3);
    }

    void scriptErrorOfTheProtocolPageFailsTheLogin()
    {
        Fixture f;
        f.accept();
        QSignalSpy failed(&f.controller, &WorkstationController::loadFail);
        // The test also requires the controller to log this warning; without it QTest reports the
        // message as missing.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("script error"));
        // The error text is a message, a source and a line number, separated by "|".
        f.controller.imProcessError(QStringLiteral("ReferenceError: x|qrc:/x.js|3"));
        QCOMPARE(failed.size(), 1);
        QVERIFY(!f.controller.state().serviceAccepted);
    }

    // sentBefore -1 means no presence code has been sent yet, which is also the value a fresh
    // login resets to.
    void presenceAfterAcceptance_data()
    {
        QTest::addColumn<QString>("autoAfk");
        QTest::addColumn<int>("sentBefore");
        QTest::addColumn<QStringList>("expected");
        // With autoAfk empty or "1" nothing is sent, "0" sends code 1, and a code already sent
        // earlier (4) is repeated even though autoAfk is "1".
        QTest::newRow("away at start by default") << QString() << -1 << QStringList();
        QTest::newRow("away at start") << "1" << -1 << QStringList();
        QTest::newRow("online at start") << "0" << -1 << QStringList{"changeUserStatus('s-100','1','')"};
        QTest::newRow("reconnection repeats the last code")
            << "1" << 4 << QStringList{"changeUserStatus('s-100','4','')"};
    }

    void presenceAfterAcceptance()
    {
        QFETCH(QString, autoAfk);
        QFETCH(int, sentBefore);
        QFETCH(QStringList, expected);
        Fixture f;
        f.conf.insert(QStringLiteral("autoAfk"), autoAfk);
        // Sets the code directly, as an earlier connection would have done.
        f.controller.state().agentStatus = sentBefore;
        f.controller.checkAuthSuccess(QStringLiteral("yes"));
        QCOMPARE(f.protocol.scripts, expected);
    }

    void onlineAtStartIsSentOnceAndRepeatedAfterAReconnection()
    {
        Fixture f;
        f.conf.insert(QStringLiteral("autoAfk"), QStringLiteral("0"));
        f.controller.checkAuthSuccess(QStringLiteral("yes"));
        // After the drop, a second acceptance sends the same code again.
        f.controller.disconnected();
        f.controller.checkAuthSuccess(QStringLiteral("yes"));
        QCOMPARE(f.protocol.scripts,
                 (QStringList{"changeUserStatus('s-100','1','')", "changeUserStatus('s-100','1','')"}));
        QCOMPARE(f.shell.done.count(QStringLiteral("tray")), 2); // the window keeps one icon
    }

    // Checks that hideLoginUi fires only when the user list and the chat page are both loaded
    // after an acceptance.
    void handsOverOnlyOnceBothPagesHaveLoaded()
    {
        Fixture f;
        QSignalSpy ready(&f.controller, &WorkstationController::hideLoginUi);
        f.controller.checkAuthSuccess(QStringLiteral("yes"));
        f.controller.checkUIHasLoaded();
        f.controller.userListReady();
        // The acceptance counted one tick; the explicit check and userListReady bring it to three
        // while the chat page is still missing.
        QCOMPARE(f.controller.state().uiLoadTicks, 3);
        QCOMPARE(ready.size(), 0);
        QVERIFY(!f.shell.done.contains(QStringLiteral("stop ui check")));
        // The chat page's arrival hands over at once, without waiting for the next tick.
        f.controller.chatPageReady();
        QCOMPARE(ready.size(), 1);
        QCOMPARE(f.shell.done.last(), QStringLiteral("stop ui check"));
        // Once the handover is done, a later tick does not emit it again.
        f.controller.checkUIHasLoaded();
        QCOMPARE(ready.size(), 1);
        // The user list received the agent exactly once.
        QCOMPARE(f.userList.scripts, QStringList{"setUserData('s-100','tok')"});

        // Pages that loaded before the acceptance hand over with it.
        f.controller.checkAuthSuccess(QStringLiteral("yes"));
        // Both pages are already loaded, so the second acceptance hands over immediately.
        QCOMPARE(ready.size(), 2);
    }

    // Without an acceptance, loaded pages never emit hideLoginUi.
    void pagesLoadedBeforeAnyAcceptanceHandOverNothing()
    {
        Fixture f;
        QSignalSpy ready(&f.controller, &WorkstationController::hideLoginUi);
        f.controller.userListReady();
        f.controller.chatPageReady();
        QCOMPARE(ready.size(), 0);
    }

    // The pages load while the login runs: before any agent is known they are sent no agent data
    // (no requests with an empty token); the login's agent reaches them when it is handed over.
    void pagesLoadedBeforeTheLoginWaitForItsAgent()
    {
        Fixture f;
        // Keeps the fixture's agent, then blanks it to stand for a login still running.
        const api::AgentRecord agent = f.controller.agent();
        f.controller.setAgent(api::AgentRecord());
        f.controller.userListReady();
        f.controller.actionCenterReady(QStringLiteral("[]"));
        QCOMPARE(f.userList.scripts, QStringList{});
        QCOMPARE(f.actionCenter.scripts, QStringList{});
        // The pages count as loaded even though they were sent nothing.
        QVERIFY(f.controller.state().userListLoaded && f.controller.state().actionCenterLoaded);

        // beginLogin supplies the agent. The ready calls are repeated here so the pages receive
        // it, and the action centre gets its usual three scripts.
        f.controller.beginLogin(agent);
        f.controller.userListReady();
        f.controller.actionCenterReady(QStringLiteral("[]"));
        QCOMPARE(f.userList.scripts, QStringList{"setUserData('s-100','tok')"});
        QCOMPARE(f.actionCenter.scripts.size(), 3);
    }

    // The starting scripts arrive in a fixed order: reply types (token and uid), rights, then the
    // friend list.
    void actionCenterGetsItsStartingData()
    {
        Fixture f;
        // The right "service@supportOrder" = "1" comes out as useOrder "1". No right was granted
        // for seeServiceManage, so it is false.
        f.controller.setFeatureRights({{QStringLiteral("service@supportOrder"), QStringLiteral("1")}});
        f.controller.actionCenterReady(QStringLiteral("[{\"uid\":\"p1\"}]"));
        QCOMPARE(f.actionCenter.scripts.size(), 3);
        QCOMPARE(f.actionCenter.scripts[0],
                 "loadSayTypeList('" + base64EncodeText(QStringLiteral("{\"token\":\"tok\",\"uid\":\"s-100\"}")) +
                     "')");
        QCOMPARE(f.actionCenter.scripts[1],
                 "setRightList('" +
                     base64EncodeText(QStringLiteral("{\"seeServiceManage\":false,\"useOrder\":\"1\"}")) + "')");
        // The list goes as it is, as one escaped literal.
        QCOMPARE(f.actionCenter.scripts[2], QStringLiteral(R"(loadFriendList('[{\"uid\":\"p1\"}]'))"));
    }

    // Codes 1, 2, 3 and 7 are message-box answers. Code 1 is also the code of the "sign in again"
    // prompts, and 7 is the change-account question.
    void leavingByTheMessageBoxAnswers_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("backToLogin");
        QTest::newRow("sign in again") << 1 << QStringList{"hide", "hide tray"} << true;
        QTest::newRow("quit") << 2 << QStringList{"remove tray", "quit"} << false;
        QTest::newRow("hide") << 3 << QStringList{"hide"} << false;
        QTest::newRow("change account") << 7 << QStringList{"hide", "hide tray", "icon offline.png", "unload protocol"}
                                        << true;
    }

    void leavingByTheMessageBoxAnswers()
    {
        QFETCH(int, code);
        QFETCH(QStringList, expected);
        QFETCH(bool, backToLogin);
        Fixture f;
        // Accepting first means the reset of both flags is actually observed.
        f.accept();
        QSignalSpy login(&f.controller, &WorkstationController::showLoginUi);
        f.controller.messageCallback(code);
        QCOMPARE(f.shell.done, expected);
        QCOMPARE(login.size(), backToLogin ? 1 : 0);
        if (backToLogin) {
            QVERIFY(!f.controller.state().serviceAccepted);
            QVERIFY(!f.controller.state().connectionLive);
        }
    }

    // The job-order notice opens the form whichever button closes it.
    void jobOrderNoticeOpensTheForm()
    {
        Fixture f;
        f.controller.messageCallback(WorkstationController::OpenOrderSubmit);
        f.controller.closeMessageCallback(WorkstationController::OpenOrderSubmit);
        QCOMPARE(f.actionCenter.scripts, QStringList(2, QStringLiteral("selectPage('.submitOrder')")));
        QCOMPARE(f.shell.done, QStringList());
    }

    void changeAccountAsksFirst()
    {
        Fixture f;
        // Nothing changes yet; the shell is only asked question 7.
        f.controller.changeAccount();
        QCOMPARE(f.shell.done, QStringList{"ask 7 是否退出并切换帐号?"});
    }

    // A missing closeSet or "1" hides the window. "2" asks instead, and the last number in the
    // logged confirmation is the fixture's player count.
    void closeButtonFollowsTheCloseSetting_data()
    {
        QTest::addColumn<QString>("closeSet");
        QTest::addColumn<int>("players");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("missing") << QString() << 2 << QStringList{"hide"};
        QTest::newRow("to the tray") << "1" << 2 << QStringList{"hide"};
        QTest::newRow("ask") << "2" << 0 << QStringList{"confirm close 1 0"};
        QTest::newRow("ask, naming the players") << "2" << 3 << QStringList{"confirm close 1 3"};
    }

    void closeButtonFollowsTheCloseSetting()
    {
        QFETCH(QString, closeSet);
        QFETCH(int, players);
        QFETCH(QStringList, expected);
        Fixture f;
        f.players = players;
        f.conf.insert(QStringLiteral("closeSet"), closeSet);
        // Attendance tips are set up before closing.
        f.controller.showSignTips(QStringLiteral("sign in?"), QStringLiteral("1"), QStringLiteral("1"));
        f.controller.closeSelf();
        QCOMPARE(f.shell.done, expected);
    }

    // "立即退出" ends the program at once with no conversation open; with players in session it
    // asks once, naming how many, and ends only on the answer.
    void quitAsksOnlyWithPlayersInSession()
    {
        Fixture f;
        // With no players the program quits without asking.
        f.controller.quitRequested();
        QCOMPARE(f.shell.done, (QStringList{"remove tray", "quit"}));

        f.shell.done.clear();
        f.players = 2;
        f.controller.quitRequested();
        // Question 9 carries the player count, here 2.
        QCOMPARE(f.shell.done, QStringList{"ask 9 还有2位玩家在会话中，确定退出吗？"});
        f.controller.closeMessageCallback(WorkstationController::QuitWithPlayers);
        QCOMPARE(f.shell.done.size(), 1); // closing the question keeps the program
        // Only the answer, not the close, quits.
        f.controller.messageCallback(WorkstationController::QuitWithPlayers);
        QCOMPARE(f.shell.done.mid(1), (QStringList{"remove tray", "quit"}));
    }

    // The next login on the same window starts from nothing the previous agent left: the presence
    // is not sent again at acceptance, attendance and waiting colleagues are forgotten.
    void aNewLoginForgetsThePreviousAgent()
    {
        // The first agent leaves presence code 1, an attendance tip, a waiting colleague and then
        // changes account (code 7).
        Fixture f;
        f.pagesReady();
        f.controller.protocolPageReady();
        f.accept();
        f.controller.setAgentStatus(1, QString());
        f.controller.showSignTips(QStringLiteral("sign in?"), QStringLiteral("1"), QStringLiteral("1"));
        f.controller.state().pendingColleagues.insert(QStringLiteral("c1"), QStringLiteral("{}"));
        f.controller.messageCallback(WorkstationController::ChangeAccount);

        api::AgentRecord next;
        next.uid = QStringLiteral("s-200");
        next.nickName = QStringLiteral("小李");
        f.controller.beginLogin(next);
        QCOMPARE(f.controller.agent().uid, QStringLiteral("s-200"));
        // -1: no presence code is carried into the new login.
        QCOMPARE(f.controller.state().agentStatus, -1);
        QCOMPARE(f.controller.state().needSign, QStringLiteral("0"));
        QVERIFY(f.controller.state().pendingColleagues.isEmpty());
        QVERIFY(f.controller.state().chatPageLoaded); // the pages stay loaded

        // With autoAfk "1" the acceptance itself sends no presence, so any changeUserStatus below
        // could only come from the previous agent's code.
        f.conf.insert(QStringLiteral("autoAfk"), QStringLiteral("1"));
        f.controller.protocolPageReady();
        f.protocol.scripts.clear();
        f.controller.checkAuthSuccess(QStringLiteral("yes"));
        for (const QString &script : f.protocol.scripts)
            QVERIFY2(!script.startsWith(QLatin1String("changeUserStatus")), qPrintable(script));
    }

    // A dropped connection keeps serviceAccepted but clears connectionLive and sets
    // wasDisconnected. The tray icon goes offline and the user list gets disconnect().
    void droppedConnectionAndAnotherLogin()
    {
        Fixture f;
        f.accept();
        f.controller.disconnected();
        QVERIFY(f.controller.state().serviceAccepted);
        QVERIFY(!f.controller.state().connectionLive);
        QVERIFY(f.controller.state().wasDisconnected);
        QCOMPARE(f.shell.done, QStringList{"icon offline.png"});
        QCOMPARE(f.userList.scripts, QStringList{"disconnect()"});

        // The tray only marks the list offline while the connection is down.
        QSignalSpy ready(&f.controller, &WorkstationController::hideLoginUi);
        // Unlike a click while connected (see trayClicks), this only repeats disconnect() and
        // emits no hideLoginUi.
        f.controller.trayActivated(WorkstationController::TrayActivation::Click);
        QCOMPARE(f.userList.scripts, (QStringList{"disconnect()", "disconnect()"}));
        QCOMPARE(ready.size(), 0);

        f.accept();
        // Another login elsewhere asks question 1, shows the offline icon, unloads the protocol
        // page and clears both flags.
        f.controller.otherLogined();
        QCOMPARE(f.shell.done,
                 (QStringList{"ask 1 您的账号已在别处登录，是否重新登录？", "icon offline.png", "unload protocol"}));
        QVERIFY(!f.controller.state().serviceAccepted);
        QVERIFY(!f.controller.state().connectionLive);
    }

    // Once the main window has shown, a refusal on reconnection asks the agent instead of emitting
    // loadFail.
    void aRefusalAfterTheMainWindowShowedAsksToSignInAgain()
    {
        Fixture f;
        f.pagesReady();
        f.accept();
        QVERIFY(f.controller.state().workingDayShown);
        QSignalSpy failed(&f.controller, &WorkstationController::loadFail);
        f.controller.disconnected();
        f.shell.done.clear();
        // The connection comes back and the service refuses the token it was given this morning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no longer accepts this login")));
        f.controller.checkAuthSuccess(QStringLiteral("no"));
        QCOMPARE(failed.size(), 0);
        QCOMPARE(f.shell.done,
                 (QStringList{"ask 1 登录已失效，是否重新登录？", "icon offline.png", "unload protocol"}));
        QVERIFY(!f.controller.state().serviceAccepted);
        QVERIFY(!f.controller.state().connectionLive);
        // Signing in again starts a login whose refusal is a failed login once more.
        f.controller.messageCallback(1);
        QVERIFY(!f.controller.state().workingDayShown);
        f.controller.checkAuthSuccess(QStringLiteral("no"));
        QCOMPARE(failed.size(), 1);
    }

    void trayClicks()
    {
        Fixture f;
        f.accept();
        QSignalSpy ready(&f.controller, &WorkstationController::hideLoginUi);
        // A click while connected shows the window and emits hideLoginUi.
        f.controller.trayActivated(WorkstationController::TrayActivation::Click);
        QCOMPARE(f.shell.done, QStringList{"show"});
        QCOMPARE(ready.size(), 1);

        f.shell.done.clear();
        // QMap orders keys as strings, so "s-10" comes before "s-9".
        f.controller.state().pendingColleagues.insert(QStringLiteral("s-9"), QStringLiteral("{nine}"));
        f.controller.state().pendingColleagues.insert(QStringLiteral("s-10"), QStringLiteral("{ten}"));
        // The double click opens only the first waiting colleague, s-10, and removes it from the
        // map. The "Other" activation does nothing.
        f.controller.trayActivated(WorkstationController::TrayActivation::DoubleClick);
        f.controller.trayActivated(WorkstationController::TrayActivation::Other);
        QCOMPARE(f.shell.done, QStringList{"open colleague s-10 {ten}"});
        QCOMPARE(f.controller.state().pendingColleagues.keys(), QStringList{"s-9"});
    }

    // While accepted and with the overview visible, beats 13 and 26 out of 30 send
    // getServiceManageInfo(). Every beat asks the user list checkNeedGetPlayer().
    void heartbeatRefreshesAnOpenOverviewEveryThirteenthBeat()
    {
        Fixture f;
        f.accept();
        f.shell.overviewVisible = true;
        QList<int> refreshedAt;
        for (int beat = 1; beat <= 30; ++beat) {
            f.protocol.scripts.clear();
            f.controller.heartbeat();
            if (f.protocol.scripts.contains(QStringLiteral("getServiceManageInfo()")))
                refreshedAt << beat;
        }
        QCOMPARE(refreshedAt, (QList<int>{13, 26}));
        QCOMPARE(f.userList.scripts.count(QStringLiteral("checkNeedGetPlayer()")), 30);

        // Through an outage the heartbeat asks for no player: an ask could only wait to be replayed.
        f.controller.disconnected();
        f.userList.scripts.clear();
        for (int beat = 1; beat <= 3; ++beat)
            f.controller.heartbeat();
        QVERIFY(f.userList.scripts.isEmpty());
        // After re-acceptance the player check resumes at the next beat.
        f.accept();
        f.controller.heartbeat();
        QCOMPARE(f.userList.scripts, QStringList{"checkNeedGetPlayer()"});

        // Never accepted and with the overview hidden, 13 beats send nothing to the protocol page.
        Fixture closed;
        for (int beat = 1; beat <= 13; ++beat)
            closed.controller.heartbeat();
        QVERIFY(closed.protocol.scripts.isEmpty());
    }

    // The check due a minute after start waits for the protocol page to hold an accepted connection,
    // then runs once; after that it runs at once while accepted.
    void attendanceCheckWaitsForTheAcceptance()
    {
        Fixture f;
        // Before any acceptance the check is held back and sends nothing.
        f.controller.checkSignStatus();
        QVERIFY(f.protocol.scripts.isEmpty());
        f.controller.checkAuthSuccess(QStringLiteral("yes"));
        QCOMPARE(f.protocol.scripts.count(QStringLiteral("checkSignStatus('0')")), 1);
        f.controller.disconnected();
        // The held-back check ran at the first acceptance only; reconnecting does not run it
        // again.
        f.controller.checkAuthSuccess(QStringLiteral("yes"));
        QCOMPARE(f.protocol.scripts.count(QStringLiteral("checkSignStatus('0')")), 1);
        // While accepted, a direct call runs the check at once.
        f.controller.checkSignStatus();
        QCOMPARE(f.protocol.scripts.count(QStringLiteral("checkSignStatus('0')")), 2);
    }

    void attendance()
    {
        Fixture f;
        // The tips ("1","1") and ("0","0") ask nothing and leave needSign at "0"; only ("0","1")
        // asks question 8.
        f.controller.showSignTips(QStringLiteral("签到?"), QStringLiteral("1"), QStringLiteral("1"));
        f.controller.showSignTips(QStringLiteral("签到?"), QStringLiteral("0"), QStringLiteral("0"));
        QVERIFY(f.shell.done.isEmpty());
        QCOMPARE(f.controller.state().needSign, QStringLiteral("0"));
        f.controller.showSignTips(QStringLiteral("签到?"), QStringLiteral("0"), QStringLiteral("1"));
        QCOMPARE(f.shell.done, QStringList{"ask 8 签到?"});
        // The SignIn answer and signStatus(true) each send a signStatus script, in that order.
        f.controller.messageCallback(WorkstationController::SignIn);
        f.controller.signStatus(true);
        QCOMPARE(f.protocol.scripts, (QStringList{"signStatus('0')", "signStatus('1')"}));
    }

    void headerEditsReachTheServerOnlyWhenChanged()
    {
        Fixture f;
        // An unchanged nickname sends nothing, and neither does the empty auto-reply.
        f.controller.nicknameEdited(QStringLiteral("小王"));
        f.controller.nicknameEdited(QStringLiteral("王's \\ name"));
        f.controller.autoReplyEdited(QString());
        f.controller.autoReplyEdited(QStringLiteral("您好"));
        QCOMPARE(f.actionCenter.scripts,
                 (QStringList{"changeNickName('王\\'s \\\\ name')", "changeAutoReply('您好')"}));
        QCOMPARE(f.controller.agent().nickName, QStringLiteral("王's \\ name"));
        // The tray tip shows the new nickname, the sound state and the queue count.
        QCOMPARE(f.controller.trayToolTip(), QStringLiteral("客服工号: 王's \\ name\r\n声音: On\r\n排队人数: 0"));
    }

    void presenceIsSentOnlyWhileAccepted()
    {
        Fixture f;
        // Before acceptance nothing is sent.
        f.controller.setAgentStatus(1, QString());
        QVERIFY(f.protocol.scripts.isEmpty());
        f.accept();
        f.controller.setAgentStatus(2, QStringLiteral("lunch 'n' tea"));
        // The reason text is escaped like other literals, and the code is kept in state.
        QCOMPARE(f.protocol.scripts, QStringList{"changeUserStatus('s-100','2','lunch \\'n\\' tea')"});
        QCOMPARE(f.controller.state().agentStatus, 2);
    }
};

QTEST_GUILESS_MAIN(WorkstationControllerTest)
#include "tst_workstation_controller.moc"
