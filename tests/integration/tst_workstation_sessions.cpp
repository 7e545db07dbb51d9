#include "login/LoginPanel.h"
#include "support/BackendProcess.h"
#include "support/PlayerConsole.h"
#include "support/TestFiles.h"
#include "support/WebTest.h"
#include "support/desk/SignedInDesk.h"
#include "web/PageHost.h"
#include "windows/dialogs/TvMessageBox.h"
#include "windows/player/PlayerDetail.h"
#include "windows/widgets/ElidedLabel.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/WorkstationController.h"

#include <QApplication>
#include <QDateTime>
#include <QProcess>
#include <QPushButton>
#include <QWebEnginePage>

using namespace tarvo;
using namespace tarvo::workstation;

namespace {

constexpr int kPlayersMs = 60000; // the service offers waiting players every few seconds

} // namespace

// The sessions of the main window with its real pages against the reference back end: players
// waiting in the queue reach the agent, a selection clears the unread count the service keeps, and
// a new login gets the unfinished sessions back without selecting any of them.
class WorkstationSessionsTest : public QObject {
    Q_OBJECT

    BackendProcess m_backend;
    QTemporaryDir m_dir;
    PlayerConsole m_players[2];
    PlayerConsole m_waitingPlayer;
    QStringList m_playerUids;
    SignedInDesk m_desk;

    TarvoDesk_Service *window() const { return m_desk.window(); }
    SessionsController &sessions() const { return window()->sessions(); }

    bool holdsBothPlayers() const
    {
        return window() && sessions().sessions().contains(m_playerUids.value(0)) &&
               sessions().sessions().contains(m_playerUids.value(1));
    }

    // The service's unread count of a player, read from the session data it answers with when
    // asked; -1 when no answer came.
    int unreadOnTheService(const QString &uid)
    {
        QWebEnginePage *page = window()->protocolPage()->page();
        const QString key = QStringLiteral("'%1'").arg(uid); // player uids hold no quotes
        evaluate(page, QStringLiteral("if (!window.unreadSeen) { window.unreadSeen = {};"
                                      "  socket.on('CReturnPlayerData', function (text) {"
                                      "    var data = JSON.parse(text); unreadSeen[data.uid] = data.hasNoRead; }); }"
                                      "delete unreadSeen[%1]; true")
                           .arg(key));
        sessions().localGetPlayer(uid);
        QVariant unread;
        const bool answered = QTest::qWaitFor(
            [&] {
                unread = evaluate(page, QStringLiteral("unreadSeen[%1]").arg(key));
                return unread.isValid();
            },
            kAnswerMs);
        return answered ? unread.toInt() : -1;
    }

    // A player joins and writes one line while waiting; the player's uid, or "" when that failed.
    QString arrive(PlayerConsole &player, const QString &id)
    {
        if (!player.start(m_backend.socketPort()))
            return {};
        const QString uid = player.join(id, kAnswerMs);
        return !uid.isEmpty() && player.sayAndWait(QStringLiteral("你好"), kAnswerMs) ? uid : QString();
    }

    void writeSettings(const QString &autoSelect)
    {
        QVERIFY(m_desk.writeSystemConf(QStringLiteral("alice"),
                                       QStringLiteral(R"({"autoSelect":"%1","autoRelyUsed":"0","autoAfk":"0",)"
                                                      R"("closeSet":"1","restartLastPlayer":"1",)"
                                                      R"("useGetMessageHotKeyVal":"Ctrl + Alt + J"})")
                                           .arg(autoSelect)));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const tarvo::Status started = m_desk.startOn(m_backend, m_dir.path());
        QVERIFY2(started, qPrintable(started.error()));
        // Alice goes online as soon as she is accepted and sees players arrive without a selection.
        writeSettings(QStringLiteral("0"));
        QVERIFY(m_desk.signIn(QStringLiteral("alice"), QStringLiteral("alice123")));
    }

    void cleanupTestCase()
    {
        for (PlayerConsole *player : {&m_players[0], &m_players[1], &m_waitingPlayer})
            player->leave();
        m_desk.close();
    }

    void waitingPlayersReachTheSessions()
    {
        const QString run = QString::number(QDateTime::currentMSecsSinceEpoch());
        QString said;
        for (const QString &id : {QStringLiteral("a") + run, QStringLiteral("b") + run}) {
            PlayerConsole &player = m_players[m_playerUids.size()];
            const QString uid = arrive(player, id);
            if (uid.isEmpty()) {
                said = player.errors() + player.failures();
                break;
            }
            m_playerUids << uid;
        }
        QVERIFY2(m_playerUids.size() == 2, qPrintable(said));

        QTRY_VERIFY_WITH_TIMEOUT(holdsBothPlayers(), kPlayersMs);
        QCOMPARE(sessions().currentSession().uid, QStringLiteral("system"));
        for (const QString &uid : std::as_const(m_playerUids)) {
            const PlayerRecord record = sessions().sessionRecord(uid);
            QVERIFY(record.isRecing);
            QVERIFY(record.userOnline);
            QCOMPARE(record.userRoleName, QStringLiteral("R") + uid.section(QStringLiteral("___"), 2));
            QVERIFY2(record.noReadNum >= 1, qPrintable(uid));
        }
        QCOMPARE(sessions().unfinishedReceived(), 0);
    }

    void selectingAPlayerClearsItsUnreadCount()
    {
        QVERIFY(holdsBothPlayers());
        const QString chosen = m_playerUids[0];
        const QString other = m_playerUids[1];
        // Asking for a player's data goes the way of an arrival and brings the service's count.
        QVERIFY(unreadOnTheService(chosen) >= 1);
        QVERIFY(sessions().sessionRecord(chosen).noReadNum >= 1);
        sessions().selectPlayer(chosen);
        QCOMPARE(sessions().currentSession().uid, chosen);
        QVERIFY(!sessions().currentSession().isService);
        QVERIFY(window()->form().changeService->isVisibleTo(window()));

        // The list page tells the service that the badge it cleared has been read.
        if (evaluate(window()->userListPage()->page(), QStringLiteral("typeof selectPlayer")).toString() !=
            QLatin1String("function"))
            QSKIP("the user list page has no session entries to select yet");
        QTRY_COMPARE_WITH_TIMEOUT(unreadOnTheService(chosen), 0, kAnswerMs);
        QCOMPARE(sessions().sessionRecord(chosen).noReadNum, 0);
        QVERIFY(unreadOnTheService(other) >= 1);
    }

    // With nobody waiting, the hot key (Ctrl+Alt+J in these settings) selects the player with unread
    // lines, and a hidden window comes to the front with it: the agent pressed it to read them.
    void hotKeyShowsThePlayerWithUnreadLines()
    {
        QVERIFY(holdsBothPlayers());
        const QString other = m_playerUids[1];
        QVERIFY(sessions().sessionRecord(other).noReadNum >= 1);
        QVERIFY(sessions().currentSession().uid != other);
        window()->hide();
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+j")}),
                 0);
        QTRY_COMPARE_WITH_TIMEOUT(sessions().currentSession().uid, other, kAnswerMs);
        QTRY_VERIFY_WITH_TIMEOUT(window()->isVisible() && !window()->isMinimized(), 5000);
    }

    void aNewLoginRestoresTheUnfinishedSessionsUnselected()
    {
        QVERIFY(holdsBothPlayers());
        // Restored sessions stay unselected even for an agent who selects new players at once.
        writeSettings(QStringLiteral("1"));
        window()->changeAccountSlot();
        windows::TvMessageBox::instance()->okClick();
        QTRY_VERIFY_WITH_TIMEOUT(m_desk.panel().isVisible(), 5000);

        QVERIFY(m_desk.signIn(QStringLiteral("alice"), QStringLiteral("alice123")));
        QTRY_VERIFY_WITH_TIMEOUT(holdsBothPlayers() && sessions().unfinishedReceived() == 2, kPlayersMs);
        QVERIFY(sessions().restartRequested());
        QCOMPARE(sessions().unfinishedExpected(), 2);
        QCOMPARE(sessions().currentSession().uid, QStringLiteral("system"));
        QCOMPARE(sessions().sessions().size(), 3);
        for (const QString &uid : std::as_const(m_playerUids))
            QVERIFY(sessions().sessionRecord(uid).isRecing);
    }

    // "立即退出" with players in session asks once, naming them; closing the question keeps working.
    void quittingWithPlayersInSessionAsksFirst()
    {
        QVERIFY(holdsBothPlayers());
        windows::TvMessageBox *box = windows::TvMessageBox::instance();
        window()->closeApplication();
        QVERIFY(box->isVisible());
        QCOMPARE(box->message(), QStringLiteral("还有2位玩家在会话中，确定退出吗？"));
        QVERIFY(!box->findChild<windows::ElidedLabel *>()->isElided());
        box->closeClick();
        QVERIFY(window()->isVisible());
        QVERIFY(holdsBothPlayers());
    }

    // A presence the agent chooses shows only once the service confirms it; the shift buttons report
    // the service's answer.
    void presenceAndAttendanceFollowTheService()
    {
        QVERIFY(m_desk.readyAndShown());
        window()->changeUserStatus_meeting();
        QTRY_VERIFY_WITH_TIMEOUT(window()->controller().agent().status == 4, kAnswerMs);
        window()->changeUserStatus_online();
        QTRY_VERIFY_WITH_TIMEOUT(window()->controller().agent().status == 1, kAnswerMs);

        windows::TvMessageBox *box = windows::TvMessageBox::instance();
        // Not signed in today in a company that keeps attendance: the reminder asks, and its OK signs in.
        evaluate(window()->protocolPage()->page(), QStringLiteral("checkSignStatus('0'); true"));
        QTRY_COMPARE_WITH_TIMEOUT(box->message(), QStringLiteral("您今日尚未进行签到,是否点击签到?"), 2 * kAnswerMs);
        QVERIFY(box->isVisible());
        box->okClick();
        // The notice shows for 2 s only: its text is what stays to be read.
        QTRY_VERIFY2_WITH_TIMEOUT(box->message().startsWith(QStringLiteral("上班签到")), qPrintable(box->message()),
                                  2 * kAnswerMs);
        QVERIFY2(box->message().contains(QStringLiteral("成功,时间:")), qPrintable(box->message()));
        QTRY_VERIFY_WITH_TIMEOUT(!box->isVisible(), 5000); // a timed notice closes itself

        window()->controller().signStatus(true);
        QTRY_VERIFY2_WITH_TIMEOUT(box->message().startsWith(QStringLiteral("下班签到")), qPrintable(box->message()),
                                  2 * kAnswerMs);
        QVERIFY2(box->message().contains(QStringLiteral("成功,时间:")), qPrintable(box->message()));
        QTRY_VERIFY_WITH_TIMEOUT(!box->isVisible(), 5000);
    }

    // The system-wide key, pressed as a person would: it takes a waiting player and shows the
    // window, then selects the unread player, then hides and shows the window.
    void hotKeyFetchesTheNextThingToDo()
    {
        QVERIFY(window());
        // Not the default key: other tests' windows on the same display may hold that one.
        const auto pressHotKey = [] {
            return QProcess::execute(QStringLiteral("xdotool"),
                                     {QStringLiteral("key"), QStringLiteral("ctrl+alt+j")}) == 0;
        };
        // Away, so a new player waits in the queue instead of being handed over.
        window()->changeUserStatus_meeting();
        QTRY_COMPARE_WITH_TIMEOUT(window()->controller().agent().status, 4, kAnswerMs);
        window()->hide();

        const QString id = QStringLiteral("w") + QString::number(QDateTime::currentMSecsSinceEpoch());
        arrive(m_waitingPlayer, id);
        const QString uid = QStringLiteral("dragon___ios___") + id;
        QTRY_VERIFY_WITH_TIMEOUT(window()->controller().state().waitCount > 0, kPlayersMs);
        QVERIFY(!sessions().sessions().contains(uid));

        QVERIFY(pressHotKey());
        QTRY_VERIFY_WITH_TIMEOUT(sessions().sessions().contains(uid), kPlayersMs);
        QTRY_VERIFY_WITH_TIMEOUT(window()->isVisible(), kAnswerMs);

        // Nothing waits now: the next press goes to the unread player, then the window toggles.
        QTRY_COMPARE_WITH_TIMEOUT(window()->controller().state().waitCount, 0, kPlayersMs);
        QVERIFY(pressHotKey());
        QTRY_COMPARE_WITH_TIMEOUT(sessions().currentSession().uid, uid, kAnswerMs);
        // Each further press selects another player with unread lines, until none is left; then
        // the window hides, and the next press shows it again.
        // A press the loaded test display drops is pressed again: what counts is where the presses end.
        for (int press = 0; press < 5 && window()->isVisible(); ++press) {
            const QString before = sessions().currentSession().uid;
            QVERIFY(pressHotKey());
            QTest::qWaitFor([&] { return !window()->isVisible() || sessions().currentSession().uid != before; },
                            kAnswerMs);
        }
        QVERIFY(!window()->isVisible());
        // A player may have written meanwhile: that press selects them, and a later one shows.
        for (int press = 0; press < 5 && !window()->isVisible(); ++press) {
            const QString before = sessions().currentSession().uid;
            QVERIFY(pressHotKey());
            QTest::qWaitFor([&] { return window()->isVisible() || sessions().currentSession().uid != before; },
                            kAnswerMs);
        }
        QVERIFY(window()->isVisible());
    }

    // The open player detail follows the agent's click on another session in the list, and shows what
    // the service has of a player who joined with a channel code and a role name only.
    void thePlayerDetailFollowsTheSelection()
    {
        QVERIFY(holdsBothPlayers());
        const QString first = m_playerUids[0];
        const QString second = m_playerUids[1];
        sessions().selectPlayer(first);
        window()->assembly().openPlayerDetail();
        windows::PlayerDetail *detail = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *shown = qobject_cast<windows::PlayerDetail *>(widget); shown && shown->isVisible())
                detail = shown;
        QVERIFY(detail);
        // Read without the page's jQuery: the page may be loading again.
        const auto fact = [detail](const QString &name) {
            return pageText(
                detail->pageHost(),
                QStringLiteral("(function () { var v = null;"
                               "  document.querySelectorAll('#accountDiv tr').forEach(function (r) {"
                               "    var th = r.querySelector('th');"
                               "    if (th && th.textContent === '%1') v = r.querySelector('td').textContent; });"
                               "  return v; })()")
                    .arg(name));
        };
        const QString roles = QStringLiteral("Array.prototype.map.call(document.querySelectorAll('#roleDiv td'),"
                                             "  function (td) { return td.textContent; }).join(',')");
        const auto idOf = [](const QString &uid) { return uid.section(QStringLiteral("___"), 2); };

        QTRY_COMPARE_WITH_TIMEOUT(fact(QStringLiteral("UID")), idOf(first), kAnswerMs);
        QCOMPARE(fact(QStringLiteral("渠道")), QStringLiteral("ios"));
        QVERIFY2(pageText(detail->pageHost(), roles).contains(QStringLiteral("R") + idOf(first)),
                 qPrintable(pageText(detail->pageHost(), roles)));

        QVERIFY(clickInPage(window()->userListPage(), QStringLiteral(".user-entry[data-uid=\"%1\"]").arg(second)));
        QTRY_COMPARE_WITH_TIMEOUT(sessions().currentSession().uid, second, kAnswerMs);
        QVERIFY(detail->isVisible());
        QCOMPARE(detail->playerData().playerUid, second);
        QCOMPARE(detail->playerData().roleName, QStringLiteral("R") + idOf(second));
        QTRY_COMPARE_WITH_TIMEOUT(fact(QStringLiteral("UID")), idOf(second), kAnswerMs);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(detail->pageHost(), roles).contains(QStringLiteral("R") + idOf(second)),
                                 kAnswerMs);

        // The group chat is no player: the detail stays on the last one.
        sessions().selectPlayer(QStringLiteral("system"));
        QCOMPARE(detail->playerData().playerUid, second);
        detail->closeSelf();
    }
};

TARVO_WEB_TEST_MAIN(WorkstationSessionsTest)
#include "tst_workstation_sessions.moc"
