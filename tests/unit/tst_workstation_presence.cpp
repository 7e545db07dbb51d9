/*
 * Checks PresenceController running on a real WorkstationController, with recorded pages and a
 * recorded shell. The fixture's settings map, idle time and ask counter are read through lambdas,
 * so a test can change them between calls. Idle checks run only when checkIdleAway is called, and
 * the scripts they send are collected from the protocol page. Confirmed statuses come in through
 * setStatusIcon, and service reports come in through pushServiceStatusChange.
 */
#include "support/workstation/WorkstationFakes.h"

#include "common/Base64.h"
#include "workstation/core/PresenceController.h"
#include "workstation/core/WorkstationController.h"

#include <QtTest>

using namespace tarvo;
using namespace tarvo::workstation;
using namespace tarvo::workstation::fakes;

namespace {

struct Fixture {
    RecordedPage protocol, userList, chat, actionCenter;
    RecordedShell shell;
    // The tests fit a rule that idle whole seconds must exceed the limit times 60. With limit 5,
    // 300 s sends nothing (300 > 300 is false) and 301 s sends. With limit 0, 999 ms is 0 s and
    // sends nothing, while 1000 ms is 1 s and sends.
    QMap<QString, QString> conf{{QStringLiteral("useKeyNoActive"), QStringLiteral("1")},
                                {QStringLiteral("useKeyNoAction_liveTime"), QStringLiteral("5")}};
    // nullopt stands for an idle time that could not be read.
    std::optional<qint64> idleMs = 0;
    int playersAskedFor = 0;
    WorkstationController workstation;
    PresenceController presence;

    // Sets up agent s-100 with autoGetPlayerNum "3", the limit used by the top-up rows, and passes
    // the auth check. It then clears the protocol scripts and shell calls, so tests see only their
    // own output.
    Fixture()
        : workstation(pages(), shell, {[this](const QString &key) { return conf.value(key); }, [] { return 0; }, 1})
        , presence(workstation, pages(), shell,
                   {[this](const QString &key) { return conf.value(key); }, [this] { return idleMs; },
                    [this] { ++playersAskedFor; }})
    {
        api::AgentRecord agent;
        agent.uid = QStringLiteral("s-100");
        agent.autoGetPlayerNum = QStringLiteral("3");
        workstation.setAgent(agent);
        workstation.checkAuthSuccess(QStringLiteral("yes"));
        protocol.scripts.clear();
        shell.done.clear();
    }
    // The pages go in this order: protocol, user list, chat, action centre.
    WorkstationPages pages() { return {&protocol, &userList, &chat, &actionCenter}; }
    void confirm(int code) { presence.setStatusIcon(code); }
    // Runs one idle check with the given idle time. The scripts are joined with '|', so a second
    // script sent by the same check would show in the result.
    QString sentAfterIdle(qint64 seconds)
    {
        protocol.scripts.clear();
        idleMs = seconds * 1000;
        presence.checkIdleAway();
        return protocol.scripts.join(QLatin1Char('|'));
    }
};

const QString kIdleAway = QStringLiteral("changeUserStatus('s-100','3','键盘长时间未活动')");
const QString kOnline = QStringLiteral("changeUserStatus('s-100','1','')");

QString reportOf(const QString &json)
{
    return base64EncodeText(json);
}

} // namespace

class PresenceTest : public QObject {
    Q_OBJECT

private slots:
    // Away is sent once when the idle time crosses the limit. After it is confirmed, longer idle
    // times send nothing. Two seconds of idle time counts as input returning, which sends online
    // once; a repeat sends nothing.
    void idleAwayOncePerIdlePeriodAndBackOnInput()
    {
        Fixture f;
        f.confirm(PresenceController::StatusOnline);
        QCOMPARE(f.sentAfterIdle(300), QString());
        QCOMPARE(f.sentAfterIdle(301), kIdleAway);
        QVERIFY(f.presence.autoAwayActive());
        f.confirm(PresenceController::StatusIdleAway);
        QCOMPARE(f.shell.done.last(), QStringLiteral("icon leaveAway.png"));
        // Confirmed away: a longer idle time sends nothing more.
        QCOMPARE(f.sentAfterIdle(900), QString());
        QCOMPARE(f.sentAfterIdle(2), kOnline);
        QVERIFY(!f.presence.autoAwayActive());
        QCOMPARE(f.sentAfterIdle(2), QString());
    }

    void idleDetectionLeavesChosenPresenceAndHonoursSettings_data()
    {
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("confirmed");
        QTest::addColumn<qint64>("idleMs");
        QTest::addColumn<QString>("sent");
        // Code 4 is a presence the agent chose. Active "0" turns detection off. A limit that is
        // not a number acts as 0.
        QTest::newRow("meeting never idles") << "1"
                                             << "5" << 4 << qint64(3600000) << QString();
        QTest::newRow("detection off") << "0"
                                       << "5" << 1 << qint64(3600000) << QString();
        QTest::newRow("limit 0, one second") << "1"
                                             << "0" << 1 << qint64(1000) << kIdleAway;
        QTest::newRow("limit 0, under a second") << "1"
                                                 << "0" << 1 << qint64(999) << QString();
        QTest::newRow("limit not a number counts as 0") << "1"
                                                        << "x" << 1 << qint64(2000) << kIdleAway;
    }
    void idleDetectionLeavesChosenPresenceAndHonoursSettings()
    {
        QFETCH(QString, active);
        QFETCH(QString, limit);
        QFETCH(int, confirmed);
        QFETCH(qint64, idleMs);
        QFETCH(QString, sent);
        Fixture f;
        f.conf[QStringLiteral("useKeyNoActive")] = active;
        f.conf[QStringLiteral("useKeyNoAction_liveTime")] = limit;
        f.confirm(confirmed);
        f.protocol.scripts.clear();
        f.idleMs = idleMs;
        f.presence.checkIdleAway();
        QCOMPARE(f.protocol.scripts.join(QLatin1Char('|')), sent);
        // Input returning after a presence the agent chose changes nothing either.
        if (sent.isEmpty()) {
            QCOMPARE(f.sentAfterIdle(0), QString());
        }
    }

    void unknownIdleTimeSendsNothing()
    {
        Fixture f;
        f.confirm(PresenceController::StatusOnline);
        f.idleMs = std::nullopt;
        f.presence.checkIdleAway();
        QVERIFY(f.protocol.scripts.isEmpty());
    }

    // Every report is passed on unchanged to the action centre as changeServiceOnlineStatus. Only
    // a report for the agent's own uid updates the status and icon; userStatus can be a number or
    // a string, and 9 has no icon.
    void presenceReports()
    {
        Fixture f;
        const QString own9 = reportOf(QStringLiteral(R"({"uid":"s-100","userStatus":9})"));
        f.presence.pushServiceStatusChange(own9);
        QCOMPARE(f.actionCenter.scripts, QStringList{QStringLiteral("changeServiceOnlineStatus('%1')").arg(own9)});
        QVERIFY(f.shell.done.isEmpty());           // no picture for 9 ...
        QCOMPARE(f.workstation.agent().status, 9); // ... but it is the confirmed code

        f.presence.pushServiceStatusChange(reportOf(QStringLiteral(R"({"uid":"s-100","userStatus":"4"})")));
        QCOMPARE(f.shell.done, QStringList{QStringLiteral("icon meeting.png")});
        QCOMPARE(f.workstation.agent().status, 4);

        // A colleague's report and an unreadable one reach only the action centre.
        f.shell.done.clear();
        f.presence.pushServiceStatusChange(reportOf(QStringLiteral(R"({"uid":"s-200","userStatus":1})")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("presence report is not Base64 JSON"));
        f.presence.pushServiceStatusChange(QStringLiteral("%%%"));
        QVERIFY(f.shell.done.isEmpty());
        QCOMPARE(f.workstation.agent().status, 4);
        // All four reports reached the action centre, including the unreadable one.
        QCOMPARE(f.actionCenter.scripts.size(), 4);
    }

    void topUpWhileOnlineAndBelowTheLimit_data()
    {
        QTest::addColumn<int>("confirmed");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("asked");
        // The agent's limit is 3, so a count of 2 asks for players and a count of 3 does not. Only
        // confirmed status 1 asks.
        QTest::newRow("online, below") << 1 << "2" << true << 1;
        QTest::newRow("online, at the limit") << 1 << "3" << true << 0;
        QTest::newRow("away, below") << 2 << "0" << true << 0;
        QTest::newRow("idle away, below") << 3 << "0" << true << 0;
        // An answer to a heartbeat from before the drop: no ask, and the offline mark stays.
        QTest::newRow("online, below, connection dropped") << 1 << "0" << false << 0;
    }
    void topUpWhileOnlineAndBelowTheLimit()
    {
        QFETCH(int, confirmed);
        QFETCH(QString, count);
        QFETCH(bool, connected);
        QFETCH(int, asked);
        Fixture f;
        f.confirm(confirmed);
        if (!connected)
            f.workstation.disconnected();
        f.shell.done.clear();
        f.presence.returnNowPlayer(count);
        QCOMPARE(f.playersAskedFor, asked);
        // The shell records something exactly when a player ask happens.
        QCOMPARE(f.shell.done.isEmpty(), asked == 0);
    }
};

QTEST_GUILESS_MAIN(PresenceTest)
#include "tst_workstation_presence.moc"
