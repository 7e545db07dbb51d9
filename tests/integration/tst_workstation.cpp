#include "api/QApi.h"
#include "common/Base64.h"
#include "common/Json.h"
#include "login/LoginPanel.h"
#include "platform/WindowMove.h"
#include "support/BackendProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestFiles.h"
#include "support/WebTest.h"
#include "support/desk/SignedInDesk.h"
#include "web/PageHost.h"
#include "windows/dialogs/TvMessageBox.h"
#include "windows/small/CenterTips.h"
#include "windows/small/FacePanel.h"
#include "windows/small/SelectForm.h"
#include "windows/widgets/ElidedLabel.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/WorkstationForm.h"
#include "workstation/core/ChatController.h"
#include "workstation/core/WorkstationController.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace tarvo;
using namespace tarvo::login;
using namespace tarvo::workstation;

namespace {

constexpr int kReconnectMs = 30000; // the page's own reconnection back-off included

// The message shown by the login window, or "" for none.
QString loginMessage(LoginPanel &panel)
{
    QString shown;
    for (const char *name : {"tipsText", "tipsText_2", "tipsText_3"}) {
        auto *line = panel.findChild<QLabel *>(QLatin1String(name));
        if (line && line->isVisible())
            shown += line->text();
    }
    return shown;
}

bool shows(const QIcon &icon, const char *picture)
{
    const QSize size(14, 14);
    return icon.pixmap(size).toImage() ==
           QIcon(QStringLiteral(":/Icon/Resources/icon/") + QLatin1String(picture)).pixmap(size).toImage();
}

// A login answer for agent 10002 with a token the real-time service never issued.
QByteArray answerWithUnknownToken()
{
    const auto b64 = [](const char *text) { return base64EncodeText(QString::fromUtf8(text)); };
    return QStringLiteral(R"({"result":true,"data":{"username":"%1","nickName":"%2","groupId":"%5","groupName":"%6",
        "token":"%3","uid":"%4","avatarUrl":"","companyId":"1001","autoGetPlayerNum":"2","isTopUser":"0",
        "rightArray":[],"welcomeSay":"","productList":"","mustPutOrder":"0","socketHost":"","socketPort":"",
        "vipCodes":[]}})")
        .arg(b64("alice"), b64("小爱"), b64("not-a-token"), b64("10002"), b64("g1"), b64("g"))
        .toUtf8();
}

} // namespace

// The workstation's main window with its real pages, on a real display with a real tray host,
// against the reference back end: from the login to the ready window, through a crash of the back
// end, the same account announced elsewhere and a change of account.
class WorkstationTest : public QObject {
    Q_OBJECT

    BackendProcess m_backend;
    QProcess m_trayHost;
    QTemporaryDir m_dir;
    SignedInDesk m_desk;

    TarvoDesk_Service *window() const { return m_desk.window(); }

    // A left click with real window events at the middle of a widget of the main window.
    void clickOnMainWindow(QWidget *target) const
    {
        QWindow *handle = window()->windowHandle();
        const QPoint at = target->mapTo(window(), target->rect().center());
        QTest::mousePress(handle, Qt::LeftButton, {}, at);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    const WorkstationState &state() const { return window()->controller().state(); }

    QVariant inProtocolPage(const QString &script) const
    {
        return evaluate(window()->protocolPage()->page(), script, kScriptMs);
    }

    // Whether the window's sound player holds the sound file of that name (the last one it was given).
    bool soundGiven(const QString &fileName) const
    {
        for (const QSoundEffect *sound : window()->findChildren<QSoundEffect *>())
            if (sound->source().fileName() == fileName)
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const tarvo::Status started = m_backend.start();
        QVERIFY2(started, qPrintable(started.error()));

        // A tray host on this display, so the tray icon is really embedded somewhere.
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        QVERIFY2(!trayer.isEmpty(), "trayer is missing: run scripts/setup");
        m_trayHost.start(trayer, {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                  QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                                  QStringLiteral("--height"), QStringLiteral("24")});
        QVERIFY(m_trayHost.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
    }

    void cleanupTestCase()
    {
        m_desk.close();
        m_trayHost.terminate();
        m_trayHost.waitForFinished(3000);
    }

    // The real-time service refuses a token it never issued: the login says so and the main
    // window stays hidden.
    void refusedAnnouncementIsReportedByTheLogin()
    {
        LoopbackHttpServer login;
        QVERIFY(login.start());
        login.answer("/api/checkLogin", 200, answerWithUnknownToken());
        SignedInDesk refused;
        refused.open(backendSettings(m_backend, login.url().toString()), m_dir.filePath(QStringLiteral("refused")));
        refused.showLogin();
        refused.logIn(QStringLiteral("alice"), QStringLiteral("anything"));
        QTRY_COMPARE_WITH_TIMEOUT(loginMessage(refused.panel()), QStringLiteral("登录失败或客服席位已满"),
                                  kDeskReadyMs);
        QVERIFY(refused.window());
        QVERIFY(!refused.window()->isVisible());
        QVERIFY(!refused.window()->controller().state().serviceAccepted);
        refused.close();
    }

    void signInReachesTheReadyMainWindowWithOneTrayIcon()
    {
        m_desk.open(backendSettings(m_backend), m_dir.path());
        QVERIFY(m_desk.signIn(QStringLiteral("alice"), QStringLiteral("alice123")));

        TarvoDesk_Service *w = window();
        QCOMPARE(w->windowTitle(), QStringLiteral("TarvoDesk客服服务系统"));
        QCOMPARE(w->objectName(), QStringLiteral("TarvoDesk_ServiceClass"));
        QVERIFY(state().connectionLive);
        QVERIFY(w->trayIcon());
        QVERIFY(w->trayIcon()->isVisible());
        // Sounds are off until the agent turns them on ("closeSound" "1" by default).
        QCOMPARE(w->trayIcon()->toolTip(), QStringLiteral("客服工号: 小爱\r\n声音: Off\r\n排队人数: 0"));
        QVERIFY(shows(w->form().userIcon->icon(), "afk.png"));
        QCOMPARE(w->form().username->text(), QStringLiteral("小爱"));
        // Alice may not see the overview: neither the header button nor the tray entry.
        QVERIFY(!w->form().openServiceManage->isVisible());
        // The menu keeps the overview entry for a later agent with the right, hidden: what counts is
        // what the agent sees.
        QStringList entries;
        for (QAction *entry : w->trayIcon()->contextMenu()->actions())
            if (entry->isVisible())
                entries << entry->text().trimmed();
        QCOMPARE(entries, (QStringList{"在线状态", "离开", "切换帐号", "", "开启声音", "打开控制台", "", "发送广播", "",
                                       "立即退出"}));
    }

    // The tray's sound entry switches the agent's stored sound setting and says what it will do;
    // the tool tip follows. Both menus mark the presence the service confirmed.
    void trayTellsTheSoundAndThePresence()
    {
        QVERIFY(m_desk.readyAndShown());
        QMenu *menu = window()->trayMenu();
        const auto entry = [](QMenu *m, const QString &text) -> QAction * {
            for (QAction *action : m->actions())
                if (action->text().trimmed() == text)
                    return action;
            return nullptr;
        };
        QAction *sound = entry(menu, QStringLiteral("开启声音"));
        QVERIFY(sound);
        sound->trigger();
        QCOMPARE(m_desk.api().getSystemConf(QStringLiteral("closeSound")), QStringLiteral("0"));
        QCOMPARE(sound->text(), QStringLiteral("关闭声音"));
        QCOMPARE(window()->trayIcon()->toolTip(), QStringLiteral("客服工号: 小爱\r\n声音: On\r\n排队人数: 0"));
        sound->trigger();
        QCOMPARE(m_desk.api().getSystemConf(QStringLiteral("closeSound")), QStringLiteral("1"));
        QCOMPARE(sound->text(), QStringLiteral("开启声音"));
        QCOMPARE(window()->trayIcon()->toolTip(), QStringLiteral("客服工号: 小爱\r\n声音: Off\r\n排队人数: 0"));

        // Away after the sign-in: the away entries are marked, in both menus.
        QCOMPARE(window()->controller().agent().status, 2);
        const auto marked = [](QMenu *m) {
            emit m->aboutToShow();
            QStringList checked;
            for (QAction *action : m->actions())
                if (action->isChecked())
                    checked << action->text().trimmed();
            return checked;
        };
        QCOMPARE(marked(menu), QStringList{"离开"});
        QCOMPARE(marked(window()->presenceMenu()), QStringList{"离席中"});
        window()->changeUserStatus_meeting();
        QTRY_COMPARE_WITH_TIMEOUT(window()->controller().agent().status, 4, kAnswerMs);
        QCOMPARE(marked(menu), QStringList{});
        QCOMPARE(marked(window()->presenceMenu()), QStringList{"会议中"});
        window()->changeUserStatus_online();
        QTRY_COMPARE_WITH_TIMEOUT(window()->controller().agent().status, 1, kAnswerMs);
        QCOMPARE(marked(menu), QStringList{"在线状态"});
        QCOMPARE(marked(window()->presenceMenu()), QStringList{"在线(接受指派)"});
        // Back to away, as the later tests expect the agent after the sign-in.
        window()->changeUserStatus_afk(QString());
        QTRY_COMPARE_WITH_TIMEOUT(window()->controller().agent().status, 2, kAnswerMs);
    }

    // The title bar's attendance buttons show the service's answer: its time with a success look,
    // or its reason with the warning.
    void attendanceButtonsShowTheAnswer()
    {
        QVERIFY(m_desk.readyAndShown());
        windows::TvMessageBox *box = windows::TvMessageBox::instance();
        const struct {
            QPushButton *button;
            const char *shown;
            windows::TvMessageBox::Look look;
        } steps[] = {
            {window()->form().signIn, "^上班签到成功,时间:\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$",
             windows::TvMessageBox::Look::Success},
            {window()->form().signIn, "^上班签到失败,今日已签到,时间:", windows::TvMessageBox::Look::Warning},
            {window()->form().signOut, "^下班签到成功,时间:", windows::TvMessageBox::Look::Success},
        };
        for (const auto &step : steps) {
            box->closeClick();
            QTest::mouseClick(step.button, Qt::LeftButton);
            const QRegularExpression shown(QString::fromUtf8(step.shown));
            QTRY_VERIFY2_WITH_TIMEOUT(box->isVisible() && shown.match(box->message()).hasMatch(),
                                      qPrintable(box->message()), kAnswerMs);
            QCOMPARE(box->look(), step.look);
        }
        box->closeClick();
    }

    // Each of the four pages reaches only its own bridge, in the engine itself: every slot its
    // scripts call is there (the chat page's look-up links included), and none of the other
    // pages' slots (the version answer, the session's end, the clipboard) is.
    void eachPageReachesOnlyItsOwnBridge()
    {
        const QJsonObject bridges =
            QJsonDocument::fromJson(fileBytes(sourcePath("tests/support/pageBridges.json"))).object();
        const struct {
            const char *page;
            web::PageHost *host;
        } pages[] = {{"imProcess", window()->protocolPage()},
                     {"userList", window()->userListPage()},
                     {"sayBox", window()->chatPage()},
                     {"actionCenter", window()->actionCenterPage()}};
        const auto names = [&](const char *page) {
            QSet<QString> out;
            for (const QJsonValue &slot : bridges.value(QLatin1String(page)).toArray())
                out << slot.toString().section(QLatin1Char('('), 0, 0);
            return out;
        };
        QSet<QString> everyName;
        for (const auto &page : pages)
            everyName += names(page.page);
        QVERIFY(everyName.contains(QStringLiteral("showTipTag")));
        for (const auto &page : pages) {
            const QSet<QString> own = names(page.page);
            QStringList wrong;
            for (const QString &name : everyName) {
                const QString type =
                    evaluate(page.host->page(), QStringLiteral("typeof window.mainWindowObject['%1']").arg(name),
                             kScriptMs)
                        .toString();
                if (type != (own.contains(name) ? QLatin1String("function") : QLatin1String("undefined")))
                    wrong << name + QLatin1Char(' ') + type;
            }
            QVERIFY2(wrong.isEmpty(), qPrintable(QLatin1String(page.page) + QStringLiteral(": ") + wrong.join(u',')));
        }
    }

    // The back end dies without a goodbye and comes back on the same store: the page reconnects
    // by itself and announces the agent once more, with the first online time. Through the outage
    // the agent is shown offline, however many heartbeats pass, and no ask for a player waits to
    // be replayed; the presence comes back with the acceptance.
    void comesBackOnlineAfterTheBackEndRestarts()
    {
        QVERIFY(m_desk.readyAndShown());
        // Online and below the refill count: each heartbeat would ask for a player.
        window()->changeUserStatus_online();
        QTRY_COMPARE_WITH_TIMEOUT(window()->controller().agent().status, 1, kAnswerMs);
        QSystemTrayIcon *tray = window()->trayIcon();
        const QString payload = state().connectPayload;
        const QVariant onlineTime = inProtocolPage(QStringLiteral(
            "window.announced = [];"
            "(function () { var emit = socket.emit;"
            "  socket.emit = function (name) { if (name === 'SServiceOnLine') announced.push(onlineTime);"
            "    return emit.apply(this, arguments); }; })();"
            "onlineTime"));
        QVERIFY(onlineTime.toLongLong() > 0);
        // Sounds are off until the agent turns them on.
        QVERIFY(m_desk.api().saveSystemConf(QStringLiteral(R"({"closeSound":"0","closeSet":"1"})")));

        m_backend.kill();
        QTRY_VERIFY_WITH_TIMEOUT(!state().connectionLive, kReconnectMs);
        QVERIFY(state().wasDisconnected);
        // The drop is heard: the sound player was given the offline sound.
        QTRY_VERIFY_WITH_TIMEOUT(soundGiven(QStringLiteral("offline.wav")), kAnswerMs);
        QVERIFY(shows(window()->form().userIcon->icon(), "offline.png"));
        QVERIFY(window()->isVisible());

        // Two heartbeats and many refreshes of the visible window later: still offline, nothing held.
        QTimer *heartbeat = nullptr;
        for (QTimer *timer : window()->findChildren<QTimer *>())
            if (timer->interval() == 5000 && timer->isActive())
                heartbeat = timer;
        QVERIFY(heartbeat);
        QSignalSpy beats(heartbeat, &QTimer::timeout);
        QTRY_VERIFY_WITH_TIMEOUT(beats.size() >= 2, 15000);
        QVERIFY(shows(window()->form().userIcon->icon(), "offline.png"));
        QCOMPARE(pageText(window()->userListPage(), QStringLiteral("$('#waitNum').text()")), QStringLiteral("离线"));
        QCOMPARE(inProtocolPage(QStringLiteral("heldEvents.filter(function (e) { return e[0] === 'SServiceGetUser'; })"
                                               ".length"))
                     .toInt(),
                 0);

        const tarvo::Status restarted = m_backend.restart();
        QVERIFY2(restarted, qPrintable(restarted.error()));
        QTRY_VERIFY_WITH_TIMEOUT(state().connectionLive, kReconnectMs);
        // The presence the agent had is restored and confirmed; the queue count replaces "离线".
        QTRY_VERIFY_WITH_TIMEOUT(shows(window()->form().userIcon->icon(), "online-9.png"), kAnswerMs);
        // Each heartbeat confirms the presence; the head picture shown stays the same icon (building
        // it again from its file repainted the whole window every five seconds).
        const qint64 shownIcon = window()->form().userIcon->icon().cacheKey();
        QSignalSpy laterBeats(heartbeat, &QTimer::timeout);
        QTRY_VERIFY_WITH_TIMEOUT(laterBeats.size() >= 2, 15000);
        QCOMPARE(window()->form().userIcon->icon().cacheKey(), shownIcon);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(window()->userListPage(), QStringLiteral("$('#waitNum').text()")) !=
                                     QStringLiteral("离线"),
                                 kAnswerMs);
        QCOMPARE(inProtocolPage(QStringLiteral("announced.length")).toInt(), 1);
        QCOMPARE(inProtocolPage(QStringLiteral("announced[0]")).toLongLong(), onlineTime.toLongLong());
        QCOMPARE(state().connectPayload, payload);
        QCOMPARE(window()->trayIcon(), tray);
        QVERIFY(tray->isVisible());
    }

    // Another workstation announces the same account: this one is told, goes offline for good and
    // does not fight back.
    void anotherAnnouncementOfTheAccountTakesItOver()
    {
        QVERIFY(m_desk.readyAndShown());
        QProcess other;
        other.setProgram(QStringLiteral("node"));
        other.setArguments({QStringLiteral("-e"), QStringLiteral(R"(
const { ScriptedAgent } = require(process.argv[1]);
ScriptedAgent.connect(process.argv[2], { uid: process.argv[3], token: process.argv[4] }).then(async (agent) => {
  console.log('accepted ' + agent.accepted);
  try { await agent.inbox.next('COtherLogined', () => true, 4000); console.log('taken back'); }
  catch (e) { console.log('kept'); }
  agent.close();
  process.exit(0);
}).catch((e) => { console.log('failed ' + e.message); process.exit(1); });)"),
                            sourcePath(QStringLiteral("backend/support/scriptedAgent.js")),
                            QStringLiteral("http://127.0.0.1:%1").arg(m_backend.socketPort()),
                            window()->controller().agent().uid, window()->controller().agent().token});
        other.start();
        QTRY_VERIFY_WITH_TIMEOUT(!state().serviceAccepted, kReconnectMs);
        QVERIFY(!state().connectionLive);
        QVERIFY(shows(window()->form().userIcon->icon(), "offline.png"));
        QTRY_VERIFY_WITH_TIMEOUT(windows::TvMessageBox::instance()->isVisible(), 5000);
        QCOMPARE(windows::TvMessageBox::instance()->message(), QStringLiteral("您的账号已在别处登录，是否重新登录？"));
        QVERIFY(!windows::TvMessageBox::instance()->findChild<windows::ElidedLabel *>()->isElided());
        QTRY_VERIFY_WITH_TIMEOUT(
            window()->protocolPage()->page()->url().toString().endsWith(QLatin1String("facePanel.html")), 5000);

        QVERIFY(other.waitForFinished(15000));
        const QString said = QString::fromUtf8(other.readAllStandardOutput());
        QVERIFY2(said.contains(QLatin1String("accepted true")), qPrintable(said));
        QVERIFY2(said.contains(QLatin1String("kept")), qPrintable(said));

        // OK on the question goes back to the login window.
        windows::TvMessageBox::instance()->okClick();
        QTRY_VERIFY_WITH_TIMEOUT(m_desk.panel().isVisible(), 5000);
        QVERIFY(!window()->isVisible());
        QVERIFY(!window()->trayIcon()->isVisible());
    }

    // A second login reuses the main window and its tray icon; so does one after a change of
    // account.
    void changeOfAccountComesBackToTheSameWindow()
    {
        QVERIFY(m_desk.panel().isVisible());
        QSystemTrayIcon *tray = window()->trayIcon();
        QVERIFY(m_desk.signIn(QStringLiteral("bob"), QStringLiteral("bob123")));
        QCOMPARE(m_desk.created(), 1);
        QCOMPARE(window()->trayIcon(), tray);
        QVERIFY(tray->isVisible());
        QCOMPARE(window()->form().username->text(), window()->controller().agent().nickName);
        QCOMPARE(window()->controller().agent().username, QStringLiteral("bob"));

        window()->changeAccountSlot();
        QVERIFY(windows::TvMessageBox::instance()->isVisible());
        windows::TvMessageBox::instance()->okClick();
        QTRY_VERIFY_WITH_TIMEOUT(m_desk.panel().isVisible(), 5000);
        QVERIFY(!window()->isVisible());
        QVERIFY(!tray->isVisible());
        QVERIFY(!state().serviceAccepted);
        QTRY_VERIFY_WITH_TIMEOUT(
            window()->protocolPage()->page()->url().toString().endsWith(QLatin1String("facePanel.html")), 5000);

        QVERIFY(m_desk.signIn(QStringLiteral("alice"), QStringLiteral("alice123")));
        QCOMPARE(m_desk.created(), 1);
        QCOMPARE(window()->trayIcon(), tray);
        QVERIFY(tray->isVisible());
    }

    // The face and form pickers are pop-ups of the main window: real presses elsewhere on it (its
    // pages included) close them, the button that opened one closes it again, and the window
    // moving or going to the task bar takes them away.
    void pickersCloseWhenTheAgentPressesElsewhereOnTheMainWindow()
    {
        QVERIFY(m_desk.readyAndShown());
        TarvoDesk_Service *w = window();
        w->activateWindow();
        const auto faceShown = [w] {
            auto *panel = w->findChild<windows::FacePanel *>();
            return panel && panel->isVisible();
        };
        const auto formShown = [] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (qobject_cast<windows::SelectForm *>(top))
                    return top->isVisible();
            return false;
        };
        QPushButton *faceButton = w->form().FaceChose;
        const QPushButton *formButton = w->form().sendForm;

        clickOnMainWindow(faceButton);
        QVERIFY(faceShown());
        clickOnMainWindow(w->chatPage()->view());
        QVERIFY(!faceShown());

        clickOnMainWindow(faceButton);
        QVERIFY(faceShown());
        clickOnMainWindow(faceButton); // the same button closes it rather than reopening it
        QVERIFY(!faceShown());

        // The form button shows with a player session only; its slot opens the picker the same way.
        QVERIFY(!formButton->isVisible());
        w->chat().sendFormSlot();
        QVERIFY(formShown());
        clickOnMainWindow(w->form().headImage);
        QVERIFY(!formShown());

        w->chat().sendFormSlot();
        QVERIFY(formShown());
        clickOnMainWindow(faceButton); // another picker's button closes this one
        QVERIFY(!formShown());
        QVERIFY(faceShown());
        w->move(w->pos() + QPoint(5, 5));
        QTRY_VERIFY(!faceShown());

        clickOnMainWindow(faceButton);
        QVERIFY(faceShown());
        w->showMinimized();
        QTRY_VERIFY(!faceShown());
        w->showNormal();
        QTRY_VERIFY(w->isVisible() && !w->isMinimized());
    }

    // A click on the agent's head picture (or any free part of the window) is not a drag: the
    // window only starts moving once the pointer travels the platform's drag distance.
    void aClickOnTheHeadPictureDoesNotMoveTheWindow()
    {
        QVERIFY(m_desk.readyAndShown());
        TarvoDesk_Service *w = window();
        QList<QWidget *> moved;
        tarvo::platform::setWindowMoveHandler([&](QWidget *moving) {
            moved << moving;
            return true;
        });
        const QRect before = w->geometry();
        const QPoint head = w->form().headImage->mapTo(w, w->form().headImage->rect().center());
        QWindow *handle = w->windowHandle();
        QTest::mousePress(handle, Qt::LeftButton, {}, head);
        QTest::mouseMove(handle, head + QPoint(1, 1));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, head + QPoint(1, 1));
        QCOMPARE(moved.size(), 0);
        QCOMPARE(w->geometry(), before);

        const int distance = QApplication::startDragDistance();
        QTest::mousePress(handle, Qt::LeftButton, {}, head);
        QTest::mouseMove(handle, head + QPoint(distance, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, head + QPoint(distance, 0));
        tarvo::platform::setWindowMoveHandler({});
        QCOMPARE(moved, QList<QWidget *>{w});
    }

    // After the change of account above, the notice opens centred on the main window, wherever
    // that stands, not in a corner of the screen.
    void theNoticeOpensCentredOnTheMainWindow()
    {
        QVERIFY(m_desk.readyAndShown());
        TarvoDesk_Service *w = window();
        const QRect area = w->screen()->availableGeometry();
        w->move(area.topLeft() + QPoint(150, 90));
        QTRY_COMPARE(w->pos(), area.topLeft() + QPoint(150, 90));
        w->assembly().openSystemNoticeClick();
        QWidget *notice = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *tips = qobject_cast<windows::CenterTips *>(top))
                notice = tips;
        QVERIFY(notice);
        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(notice->frameGeometry().center(), w->frameGeometry().center());
        notice->hide();
    }

    // The next agent on the same window inherits nothing of the previous one: not the presence
    // (dave stays away at the start, as his settings say), the welcome text, the head picture or
    // the draft in the input.
    void aChangeOfAccountStartsClean()
    {
        QVERIFY(m_desk.readyAndShown()); // alice, signed in again above
        Json::Object dave;
        dave.set("locked", 0);
        dave.set("avatarUrl", Json::Value(QString()));
        const tarvo::Status changed = m_backend.changeAgent(QStringLiteral("dave"), dave);
        QVERIFY2(changed, qPrintable(changed.error()));
        QVERIFY(m_desk.writeSystemConf(QStringLiteral("dave"), QStringLiteral(R"({"autoAfk":"1","closeSet":"1"})")));

        window()->changeUserStatus_online();
        QCOMPARE(state().agentStatus, 1);
        QVERIFY(window()->form().inputAutoReply->text() != QStringLiteral("<点击此处编辑自动接入欢迎语>"));
        QVERIFY(window()->form().headImage->pixmap().toImage() != WorkstationForm::defaultHeadPicture().toImage());
        window()->form().chatInputBox->setPlainText(QStringLiteral("alice 没写完的话"));

        window()->changeAccountSlot();
        windows::TvMessageBox::instance()->okClick();
        QTRY_VERIFY_WITH_TIMEOUT(m_desk.panel().isVisible(), 5000);
        QVERIFY(m_desk.signIn(QStringLiteral("dave"), QStringLiteral("dave123")));
        QCOMPARE(window()->controller().agent().username, QStringLiteral("dave"));

        QCOMPARE(state().agentStatus, -1);
        QVERIFY(shows(window()->form().userIcon->icon(), "afk.png"));
        QCOMPARE(window()->form().inputAutoReply->text(), QStringLiteral("<点击此处编辑自动接入欢迎语>"));
        QCOMPARE(window()->form().headImage->pixmap().toImage(), WorkstationForm::defaultHeadPicture().toImage());
        QVERIFY(window()->form().chatInputBox->toPlainText().isEmpty());
    }
};

TARVO_WEB_TEST_MAIN(WorkstationTest)
#include "tst_workstation.moc"
