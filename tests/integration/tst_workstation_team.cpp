#include "api/QApi.h"
#include "common/Base64.h"
#include "common/Json.h"
#include "support/BackendProcess.h"
#include "support/PlayerConsole.h"
#include "support/TestFiles.h"
#include "support/WebTest.h"
#include "support/desk/SignedInDesk.h"
#include "web/PageHost.h"
#include "windows/dialogs/TvMessageBox.h"
#include "windows/service/ServiceManage.h"
#include "windows/service/ServiceWindows.h"
#include "windows/transfer/ChangeService.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/TeamWindowShell.h"
#include "workstation/WorkstationForm.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/TeamController.h"
#include "workstation/core/WorkViewsController.h"
#include "workstation/core/WorkstationController.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTextEdit>
#include <QWebEnginePage>

#include <memory>
#include <vector>

using namespace tarvo;
using namespace tarvo::api;
using namespace tarvo::workstation;

namespace {

constexpr int kPlayersMs = 60000; // players joining and reaching the service
const QString kAliceUid = QStringLiteral("10002");
const QString kBossUid = QStringLiteral("10001");

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

// Two workstations on one reference back end: boss is this test's own (its widgets and pages are
// reached directly), alice is the real program in a folder of its own, signed in by its remembered
// account and driven through its web engine's remote debugging port and the X server. The back
// end's socket log shows what went over the wire to each of them.
class WorkstationTeamTest : public QObject {
    Q_OBJECT

    BackendProcess m_backend;
    QTemporaryDir m_dir;
    QProcess m_alice;
    int m_aliceDebugPort = 0;
    std::vector<std::unique_ptr<PlayerConsole>> m_players;
    QStringList m_playerUids;
    SignedInDesk m_boss;
    QNetworkAccessManager m_network;

    TarvoDesk_Service *window() const { return m_boss.window(); }
    SessionsController &sessions() const { return window()->sessions(); }
    windows::ChangeService *requestWindow() const { return window()->teamWindows().requestWindow(); }
    static windows::TvMessageBox *box() { return windows::TvMessageBox::instance(); }

    // The events the service sent to an agent, oldest first: the JSON text of each one's data.
    QStringList sentTo(const QString &uid, const QString &event, const char *direction = "sent")
    {
        QNetworkReply *reply = m_network.get(QNetworkRequest(
            QUrl(QStringLiteral("http://127.0.0.1:%1/test/socket-log?uid=%2").arg(m_backend.socketPort()).arg(uid))));
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
        Json::Object log;
        QStringList out;
        if (!log.parse(reply->readAll().toStdString()) || !log.has<Json::Array>("entries"))
            return out;
        for (const Json::Value &entry : log.get<Json::Array>("entries")) {
            if (!entry.is<Json::Object>())
                continue;
            const Json::Object &e = entry.get<Json::Object>();
            if (Json::text(e, "direction") != QLatin1String(direction) || Json::text(e, "event") != event)
                continue;
            const Json::Value *data = e.find("data");
            if (!data)
                out << QString();
            else if (data->is<Json::String>())
                out << Json::qstr(data->get<Json::String>());
            else // true, a number: the writer's text without its layout
                out << Json::qstr(data->write()).remove(QRegularExpression(QStringLiteral("[\\s,]+$")));
        }
        return out;
    }

    // Runs one step in alice's workstation page; the script's "ok ..." or "failed ..." line.
    QString inAlicePage(const QString &page, const QString &action, const QString &selector)
    {
        QProcess driver;
        driver.setProcessChannelMode(QProcess::MergedChannels);
        driver.start(QStringLiteral("node"), {QStringLiteral("--experimental-websocket"),
                                              sourcePath(QStringLiteral("tests/integration/support/remotePage.js")),
                                              QString::number(m_aliceDebugPort), page, action, selector});
        if (!driver.waitForFinished(60000)) {
            driver.kill();
            return QStringLiteral("failed: the driver did not finish");
        }
        const QStringList lines = QString::fromUtf8(driver.readAll()).split(u'\n', Qt::SkipEmptyParts);
        return lines.isEmpty() ? QStringLiteral("failed: no answer") : lines.last();
    }

    void writeConf(const DataFolder &folder, const QString &username, bool autoLogin)
    {
        const QString file = folder.systemConfFile(username);
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        // Both stay away after the login, so waiting players stay in the queue until asked for.
        QVERIFY(QApi::writeTextFile(file, QStringLiteral(R"({"autoSelect":"1","autoRelyUsed":"0","autoAfk":"1",)"
                                                         R"("closeSet":"1","restartLastPlayer":"0",)"
                                                         R"("useKeyNoActive":"0","useGetMessageHotKey":"0",)"
                                                         R"("autoSubmitOrder":"0","autoLogin":"%1"})")
                                              .arg(autoLogin ? QStringLiteral("1") : QStringLiteral("0"))));
    }

    // Alice's workstation: the program itself in its own folder, signing in by its remembered
    // account as soon as it starts.
    void startAlice()
    {
        const QString folder = m_dir.filePath(QStringLiteral("alice"));
        QVERIFY(QDir().mkpath(folder));
        const DeploymentSettings s = backendSettings(m_backend);
        const QString ini = folder + QStringLiteral("/TarvoDesk.ini");
        QVERIFY(QApi::writeTextFile(ini,
                                    QStringLiteral("[service]\nbaseUrl=%1\nportalUrl=%2\nsocketUrl=%3\n"
                                                   "socketPort=%4\nsignKey=%5\n")
                                        .arg(s.serviceBaseUrl, s.portalBaseUrl, s.socketUrl, s.socketPort, s.signKey)));
        const DataFolder data(folder + QStringLiteral("/Data"));
        writeConf(data, QStringLiteral("alice"), true);
        QVERIFY(
            QApi::writeTextFile(data.accountFile(), QStringLiteral(R"({"rember":"1","autoLogin":"1",)"
                                                                   R"("username":"alice","password":"alice123"})")));
        m_aliceDebugPort = freePort();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TARVODESK_SETTINGS"), ini);
        environment.insert(QStringLiteral("QTWEBENGINE_REMOTE_DEBUGGING"),
                           QStringLiteral("127.0.0.1:%1").arg(m_aliceDebugPort));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder + QStringLiteral("/cache"));
        m_alice.setProcessEnvironment(environment);
        m_alice.setWorkingDirectory(folder);
        m_alice.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_alice.setStandardOutputFile(QProcess::nullDevice());
        m_alice.start(QStringLiteral(TARVO_BINARY_DIR "/bin/TarvoDesk_Service"), {});
        QVERIFY(m_alice.waitForStarted());
    }

    void startPlayers(int count)
    {
        const QString run = QString::number(QDateTime::currentMSecsSinceEpoch());
        QStringList ids;
        for (int i = 0; i < count; ++i)
            ids << QStringLiteral("t%1x%2").arg(i).arg(run);
        QString said;
        for (const QString &id : std::as_const(ids)) {
            // Each joins and writes one line while waiting, before the next joins.
            auto player = std::make_unique<PlayerConsole>();
            const QString uid = player->start(m_backend.socketPort()) ? player->join(id, kPlayersMs) : QString();
            if (uid.isEmpty() || !player->sayAndWait(QStringLiteral("你好"), kPlayersMs)) {
                said = player->errors() + player->failures();
                break;
            }
            m_playerUids << uid;
            m_players.push_back(std::move(player));
        }
        QVERIFY2(m_playerUids.size() == count, qPrintable(said));
    }

    // Boss takes a waiting player and selects it.
    void takeAndSelect(const QString &uid)
    {
        window()->team().getPlayer(uid);
        QTRY_VERIFY_WITH_TIMEOUT(sessions().sessions().contains(uid), kPlayersMs);
        sessions().selectPlayer(uid);
        QCOMPARE(sessions().currentSession().uid, uid);
    }

    // The transfer button, alice's line in the request window, a note and "立即转接", as boss's
    // agent does it.
    void requestTransferToAlice(const QString &note)
    {
        QTest::mouseClick(window()->form().changeService, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(requestWindow() && requestWindow()->isVisible(), kScriptMs);
        web::PageHost *page = requestWindow()->pageHost();
        QVERIFY(waitPageReady(page));
        const QString line = QStringLiteral("li.colleague[data-uid=\"%1\"]").arg(kAliceUid);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(page, QStringLiteral("String(!!document.querySelector('%1'))").arg(line)) ==
                                     QLatin1String("true"),
                                 kAnswerMs);
        QVERIFY(clickInPage(page, line));
        evaluate(page->page(), QStringLiteral("document.getElementById('note').value = '%1'; true").arg(note));
        QVERIFY(clickInPage(page, QStringLiteral("#transfer")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_backend.setExtraArguments({QStringLiteral("--test-control")});
        const tarvo::Status started = m_backend.start();
        QVERIFY2(started, qPrintable(started.error()));

        startAlice();

        m_boss.open(backendSettings(m_backend), m_dir.filePath(QStringLiteral("boss")));
        writeConf(m_boss.api().dataFolder(), QStringLiteral("boss"), false);
        QVERIFY(m_boss.signIn(QStringLiteral("boss"), QStringLiteral("boss123")));

        // Alice's workstation is in once the service accepted it and its pages are up.
        QTRY_VERIFY_WITH_TIMEOUT(sentTo(kAliceUid, QStringLiteral("CGetAuthResult")).contains(QStringLiteral("true")),
                                 kDeskReadyMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            base64DecodeText(window()->team().colleagueListText()).value_or(QString()).contains(kAliceUid), kAnswerMs);
        startPlayers(4);
    }

    void cleanupTestCase()
    {
        for (const auto &player : m_players)
            player->leave();
        if (m_alice.state() != QProcess::NotRunning) {
            m_alice.kill();
            m_alice.waitForFinished(5000);
        }
        m_boss.close();
    }

    void aliceRefusesThenAccepts()
    {
        const QString uid = m_playerUids[0];
        takeAndSelect(uid);
        // Boss writes to the player before handing it over.
        const QString bossLine =
            QStringLiteral("boss-before-transfer-") + QString::number(QDateTime::currentMSecsSinceEpoch());
        window()->form().chatInputBox->setPlainText(bossLine);
        QTest::mouseClick(window()->form().sendButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            !sentTo(kBossUid, QStringLiteral("SServiceMessage"), "received").filter(bossLine).isEmpty(), kAnswerMs);

        requestTransferToAlice(QStringLiteral("充值问题"));
        QTRY_COMPARE_WITH_TIMEOUT(sentTo(kAliceUid, QStringLiteral("CServiceChangeConfirm")).size(), 1, kAnswerMs);
        // Alice reads which player she is asked to take.
        QCOMPARE(
            inAlicePage(QStringLiteral("confirmChangeService.html"), QStringLiteral("text"), QStringLiteral("#player")),
            QStringLiteral("ok 玩家：R%1（龙之远征）").arg(uid.section(QStringLiteral("___"), 2)));
        QCOMPARE(inAlicePage(QStringLiteral("confirmChangeService.html"), QStringLiteral("click"),
                             QStringLiteral("#refuse")),
                 QStringLiteral("ok clicked"));
        QTRY_COMPARE_WITH_TIMEOUT(box()->message(), QStringLiteral("[小爱]拒绝您的转移要求"), kAnswerMs);
        QVERIFY(sessions().sessions().contains(uid));
        QVERIFY(requestWindow()->isVisible());

        requestTransferToAlice(QStringLiteral("再试一次"));
        QTRY_COMPARE_WITH_TIMEOUT(sentTo(kAliceUid, QStringLiteral("CServiceChangeConfirm")).size(), 2, kAnswerMs);
        QCOMPARE(inAlicePage(QStringLiteral("confirmChangeService.html"), QStringLiteral("click"),
                             QStringLiteral("#accept")),
                 QStringLiteral("ok clicked"));
        QTRY_COMPARE_WITH_TIMEOUT(box()->message(), QStringLiteral("[小爱]接受您的转移要求"), kAnswerMs);
        QVERIFY(!sessions().sessions().contains(uid));
        QTRY_VERIFY_WITH_TIMEOUT(!requestWindow()->isVisible(), kScriptMs);
        box()->okClick();

        // The player's next line goes to alice only.
        const QString marker = QStringLiteral("after-transfer-") + QString::number(QDateTime::currentMSecsSinceEpoch());
        m_players[0]->say(marker);
        const auto linesWithMarker = [&](const QString &agentUid) {
            return sentTo(agentUid, QStringLiteral("CServiceGetPlayerMessage")).filter(marker).size();
        };
        QTRY_COMPARE_WITH_TIMEOUT(linesWithMarker(kAliceUid), 1, kAnswerMs);
        QCOMPARE(linesWithMarker(kBossUid), 0);

        // In alice's chat the line boss wrote is boss's, with boss's head picture, not hers.
        QCOMPARE(inAlicePage(QStringLiteral("sayBox.html"), QStringLiteral("text"),
                             QStringLiteral(".say-line[data-writer=\"%1\"] .say-bubble").arg(kBossUid)),
                 QStringLiteral("ok ") + bossLine);
        QCOMPARE(
            inAlicePage(QStringLiteral("sayBox.html"), QStringLiteral("text"),
                        QStringLiteral(".say-line[data-writer=\"%1\"] img.say-head[data-agent=\"%1\"]:not(.is-own)")
                            .arg(kBossUid)),
            QStringLiteral("ok "));
    }

    void aPlayerWhoLeftCannotBeTransferred()
    {
        const QString uid = m_playerUids[1];
        takeAndSelect(uid);
        m_players[1]->leave();
        QTRY_VERIFY_WITH_TIMEOUT(!sessions().sessionRecord(uid).userOnline, kAnswerMs);
        requestTransferToAlice(QStringLiteral("离线"));
        QTRY_COMPARE_WITH_TIMEOUT(box()->message(), QStringLiteral("玩家不在线,无法转接"), kAnswerMs);
        QVERIFY(sessions().sessions().contains(uid));
        box()->okClick();
        requestWindow()->closeClick();
    }

    void aliceTakesAnAssignedPlayer()
    {
        const QString uid = m_playerUids[2];
        // The boss assigns the waiting player to alice from the overview's menu.
        window()->workViews().openServiceManage();
        windows::ServiceManage *overview = window()->teamWindows().serviceWindows()->overview();
        QVERIFY(overview);
        QVERIFY(waitPageReady(overview->pageHost()));
        QWebEnginePage *overviewPage = overview->pageHost()->page();
        const QString assign =
            QStringLiteral("(function (uid) {"
                           "  var row = Array.prototype.find.call(document.querySelectorAll('.sm-wait'),"
                           "    function (r) { return r.__player && r.__player.uid === uid; });"
                           "  if (!row) return 'no row';"
                           "  var r = row.getBoundingClientRect();"
                           "  row.dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true,"
                           "    clientX: r.left + 5, clientY: r.top + 5}));"
                           "  var item = Array.prototype.find.call(document.querySelectorAll('.sm-menu-item'),"
                           "    function (i) { return i.textContent.indexOf('小爱') >= 0; });"
                           "  if (!item) return 'no entry';"
                           "  item.click(); return 'ok'; })('%1')")
                .arg(uid);
        // The first overview arrives while the window's page loads; the player is then listed.
        const QString listed = QStringLiteral("Array.prototype.some.call(document.querySelectorAll('.sm-wait'),"
                                              "  function (r) { return r.__player && r.__player.uid === '%1'; })")
                                   .arg(uid);
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(overviewPage, listed).toBool(), kAnswerMs);
        QCOMPARE(evaluate(overviewPage, assign).toString(), QStringLiteral("ok"));
        QTRY_COMPARE(box()->message(), QStringLiteral("已向此客服发送指派通知"));
        QTRY_COMPARE_WITH_TIMEOUT(sentTo(kAliceUid, QStringLiteral("CAssignGetPlayer")).size(), 1, kAnswerMs);

        // Alice presses OK in her message box, found among her windows. The box is the same class as
        // this process's own, so the button sits at the same place in it.
        // xdotool's search also yields windows whose name does not match (the main window among
        // them): each is checked by its name.
        const auto aliceMessageBox = [this] {
            QProcess search;
            search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                     QStringLiteral("--pid"), QString::number(m_alice.processId()),
                                                     QStringLiteral("--name"), QStringLiteral("^MessageBox$")});
            search.waitForFinished(5000);
            const QStringList ids = QString::fromUtf8(search.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            for (const QString &id : ids) {
                QProcess name;
                name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id.trimmed()});
                name.waitForFinished(5000);
                if (QString::fromUtf8(name.readAllStandardOutput()).trimmed() == QLatin1String("MessageBox"))
                    return id.trimmed();
            }
            return QString();
        };
        // Alice's process reads the event and shows her box; on a loaded machine that can take a
        // while (once her process printed nothing for 15 s).
        QString windowId;
        QTRY_VERIFY_WITH_TIMEOUT(!(windowId = aliceMessageBox()).isEmpty(), kDeskReadyMs);
        // Boss's own notice sits at the same place on the shared screen until it closes itself.
        QTRY_VERIFY_WITH_TIMEOUT(!box()->isVisible(), kAnswerMs);
        auto *ok = box()->findChild<QPushButton *>(QStringLiteral("okButton"));
        QVERIFY(ok);
        const QPoint at = ok->mapTo(box(), ok->rect().center());
        // Relative to the box's own window: the window's position as its parent reports it is not
        // where it stands on the screen.
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   {QStringLiteral("mousemove"), QStringLiteral("--window"), windowId,
                                    QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y()),
                                    QStringLiteral("click"), QStringLiteral("1")}),
                 0);

        const auto handedToAlice = [&] {
            for (const QString &data : sentTo(kAliceUid, QStringLiteral("CServiceGetUser")))
                if (data.contains(uid))
                    return true;
            return false;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(
            handedToAlice(),
            qPrintable(QStringLiteral("alice asked for: ") +
                       sentTo(kAliceUid, QStringLiteral("SServiceGetUser"), "received").join(u' ')),
            kAnswerMs);
        QVERIFY(!sessions().sessions().contains(uid));
        // The boss's overview shows the player under alice.
        const QString underAlice =
            QStringLiteral("(function (uid) {"
                           "  var box = Array.prototype.find.call(document.querySelectorAll('.sm-agent'),"
                           "    function (b) { var n = b.querySelector('.sm-agent-name');"
                           "      return n && n.textContent === '小爱'; });"
                           "  return !!box && Array.prototype.some.call(box.querySelectorAll('.sm-player'),"
                           "    function (p) { return p.__player && p.__player.uid === uid; }); })('%1')")
                .arg(uid);
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(overviewPage, underAlice).toBool(), kAnswerMs);
        overview->hide();
    }

    void aliceGoneWhileTheRequestWaits()
    {
        const QString uid = m_playerUids[3];
        takeAndSelect(uid);
        const int before = sentTo(kAliceUid, QStringLiteral("CServiceChangeConfirm")).size();
        requestTransferToAlice(QStringLiteral("等待中"));
        QTRY_COMPARE_WITH_TIMEOUT(sentTo(kAliceUid, QStringLiteral("CServiceChangeConfirm")).size(), before + 1,
                                  kAnswerMs);
        m_alice.kill();
        QVERIFY(m_alice.waitForFinished(10000));
        QTRY_COMPARE_WITH_TIMEOUT(box()->message(), QStringLiteral("目标客服不在线,无法转接"), kAnswerMs);
        QVERIFY(sessions().sessions().contains(uid));
    }
};

TARVO_WEB_TEST_MAIN(WorkstationTeamTest)
#include "tst_workstation_team.moc"
