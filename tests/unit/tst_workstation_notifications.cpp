/*
 * Tests NotificationsController and parseHotKeyText. The controller reads a shared
 * WorkstationState, sends scripts to the four recorded pages and desktop effects to
 * RecordedDesktop. Its Environment reads configuration from the fixture: single keys from conf,
 * the whole text from confText, with saves recorded in saved. The sound files exist as empty files
 * in a temporary folder, so a test can remove one. The state starts accepted and live, and tests
 * change waitCount, pendingColleagues, the connection flags and window visibility to choose which
 * branch a tick or key press takes.
 */
#include "support/workstation/WorkstationFakes.h"

#include "common/Json.h"
#include "workstation/core/HotKeyText.h"
#include "workstation/core/NotificationsController.h"
#include "workstation/core/NotificationsShell.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::workstation;
using namespace tarvo::workstation::fakes;

namespace {

// Tray icon while nobody waits; kWaiting is used while players wait.
const QString kIdle = QStringLiteral(":/Icon/Resources/icon/system.ico");
const QString kWaiting = QStringLiteral(":/Icon/Resources/icon/systemHasWait.ico");

// Logs each desktop effect as text. Tray icons are logged separately, and hot-key registration
// always succeeds.
struct RecordedDesktop : NotificationsShell {
    QStringList done;
    QStringList trayIcons;
    bool visible = true;
    QString headPicture;
    void setTrayIcon(const QString &picture) override { trayIcons << picture; }
    void setTrayToolTip(const QString &text) override { done << QStringLiteral("tip ") + text; }
    // Only the file name is logged, so expectations do not depend on the temporary folder's path.
    void playSoundFile(const QString &path) override { done << QStringLiteral("play ") + QFileInfo(path).fileName(); }
    void alertTaskBar() override { done << QStringLiteral("alert"); }
    bool windowVisible() const override { return visible; }
    void showWindowNormal() override { done << QStringLiteral("show"); }
    void bringWindowToFront() override { done << QStringLiteral("front"); }
    void hideWindow() override { done << QStringLiteral("hide"); }
    void showOverviewWaitCount(const QString &count) override { done << QStringLiteral("overview ") + count; }
    bool registerHotKey(int modifiers, int key) override
    {
        done << QStringLiteral("hot key %1 %2").arg(modifiers).arg(key);
        return true;
    }
    QString colleagueHeadPicture(const QString &uid, const QString &) override
    {
        done << QStringLiteral("head ") + uid;
        // Returns whatever path the test set, empty until then.
        return headPicture;
    }
};

struct Fixture {
    QTemporaryDir folder;
    RecordedPage protocol, userList, chat, actionCenter;
    RecordedDesktop desktop;
    WorkstationState state;
    // Sound starts switched on.
    QMap<QString, QString> conf{{QStringLiteral("closeSound"), QStringLiteral("0")}};
    QString confText;
    QStringList saved; // configuration texts stored, in order
    // False makes saveSystemConf fail without storing anything.
    bool saveWorks = true;
    qint64 now = 1000;
    QStringList actions;
    NotificationsController controller;

    Fixture()
        : controller(state, {&protocol, &userList, &chat, &actionCenter}, desktop, environment(), hotKeyActions())
    {
        // Empty files are enough for the sounds to count as present.
        for (const char *name : {"offline.wav", "hasPlayer.wav", "message.wav"}) {
            QFile file(folder.filePath(QLatin1String(name)));
            file.open(QIODevice::WriteOnly);
        }
        state.serviceAccepted = true;
        state.connectionLive = true;
    }
    NotificationsController::Environment environment()
    {
        NotificationsController::Environment e;
        e.systemConf = [this](const QString &key) { return conf.value(key); };
        e.systemConfText = [this] { return confText; };
        e.fontConfText = [] { return QStringLiteral("{\"font\":\"SimSun\"}"); };
        e.secondsNow = [this] { return now; };
        e.nickName = [] { return QStringLiteral("小王"); };
        e.soundFolder = folder.path();
        // A successful save also becomes the text read back next time, so consecutive toggles
        // build on each other.
        e.saveSystemConf = [this](const QString &text) {
            if (!saveWorks)
                return false;
            saved << text;
            confText = text;
            return true;
        };
        return e;
    }
    NotificationsController::HotKeyActions hotKeyActions()
    {
        NotificationsController::HotKeyActions a;
        a.openColleague = [this](const QString &uid, const QString &) {
            actions << QStringLiteral("colleague ") + uid;
        };
        a.takeNextPlayer = [this] { actions << QStringLiteral("next player"); };
        a.selectPlayer = [this](const QString &uid) { actions << QStringLiteral("select ") + uid; };
        a.hideLoginUi = [this] { actions << QStringLiteral("hide login"); };
        return a;
    }
    QStringList sounds() const { return desktop.done.filter(QStringLiteral("play ")); }
};

} // namespace

class NotificationsTest : public QObject {
    Q_OBJECT

private slots:
    void hotKeyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("key");
        // In these rows Ctrl counts 2, Alt 1 and Shift 4 (Ctrl + Alt = 3). An upper-case letter
        // key gives its character code (X 88, F 70), lower-case "x" gives 120, and a non-Latin key
        // gives 0.
        QTest::newRow("default") << "Ctrl + Alt + X" << 3 << 88;
        QTest::newRow("no blanks is one part") << "Ctrl+Alt+X" << 2 << 0;
        QTest::newRow("shift and F") << "Shift + F" << 4 << 70;
        QTest::newRow("lower case: later key wins") << "ctrl + x" << 0 << 120;
        QTest::newRow("modifiers only") << "Ctrl + Alt" << 3 << 0;
        QTest::newRow("empty") << "" << 0 << 0;
        QTest::newRow("non-latin key names no key") << "Ctrl + 好" << 2 << 0;
    }
    void hotKeyText()
    {
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(int, key);
        const HotKeyCombination combination = parseHotKeyText(text);
        QCOMPARE(combination.modifiers, modifiers);
        QCOMPARE(combination.virtualKey, key);
    }

    void systemConfigurationIsAppliedOnlyWhenItParses()
    {
        Fixture f;
        f.confText = QStringLiteral(
            R"({"useGetMessageHotKeyVal":"Shift + F","closeSet":"1","useSendMessageHotKeyVal":"Ctrl+Enter"})");
        f.conf[QStringLiteral("waringKeepTime")] = QStringLiteral("30");
        // The text registers Shift + F as 4 70, sets closeSet "1" and Ctrl+Enter sending. The chat
        // page is not loaded, so it is sent nothing.
        f.controller.applySystemConfig();
        QCOMPARE(f.desktop.done, QStringList{QStringLiteral("hot key 4 70")});
        QCOMPARE(f.controller.closeSet(), QStringLiteral("1"));
        QCOMPARE(f.controller.sendKeyMode(), int(NotificationsController::SendOnCtrlEnter));
        QVERIFY(f.chat.scripts.isEmpty()); // the chat page has not loaded

        // Modifiers alone keep the key that worked; the rest still applies.
        f.state.chatPageLoaded = true;
        f.desktop.done.clear();
        f.confText = QStringLiteral(
            R"({"useGetMessageHotKeyVal":"Ctrl + Alt","closeSet":"2","useSendMessageHotKeyVal":"Enter"})");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no key"));
        // Without a key no hot key is registered and the previous Shift + F stays; the loaded chat
        // page now gets the warning time from conf and the escaped font text.
        f.controller.applySystemConfig();
        QVERIFY(f.desktop.done.isEmpty());
        QCOMPARE(f.controller.hotKey(), (HotKeyCombination{4, 70}));
        QCOMPARE(f.controller.sendKeyMode(), int(NotificationsController::SendOnEnter));
        QCOMPARE(f.chat.scripts, (QStringList{QStringLiteral("setWaringTime('30')"),
                                              QStringLiteral("setFont('{\\\"font\\\":\\\"SimSun\\\"}')")}));

        f.confText = QStringLiteral("{not json");
        // Unparsable text changes nothing: closeSet stays "2" and the chat page gets no new
        // script.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not parse"));
        f.controller.applySystemConfig();
        QCOMPARE(f.controller.closeSet(), QStringLiteral("2"));
        QCOMPARE(f.chat.scripts.size(), 2);
    }

    void soundsFollowTheSettingAndTheFiles()
    {
        Fixture f;
        // Kinds 1, 2 and 3 play offline, hasPlayer and message; kinds 4 and 0 play nothing.
        for (int kind : {1, 2, 3, 4, 0})
            f.controller.playSound(kind);
        QCOMPARE(f.sounds(), (QStringList{QStringLiteral("play offline.wav"), QStringLiteral("play hasPlayer.wav"),
                                          QStringLiteral("play message.wav")}));
        f.desktop.done.clear();
        QFile::remove(f.folder.filePath(QStringLiteral("message.wav")));
        f.controller.playerMessageArrived();
        QCOMPARE(f.desktop.done, QStringList{QStringLiteral("alert")}); // missing file: silent
        // closeSound "1" mutes every kind.
        f.conf[QStringLiteral("closeSound")] = QStringLiteral("1");
        f.controller.playSound(1);
        QCOMPARE(f.sounds(), QStringList{});
    }

    // The tray's sound entry flips "closeSound" in the agent's configuration, keeping the other
    // keys, and the tool tip tells the new state; an unreadable or unwritable configuration is left
    // as it was.
    void soundEntrySwitchesTheStoredSetting()
    {
        Fixture f;
        f.conf[QStringLiteral("closeSound")] = QStringLiteral("1");
        f.confText = QStringLiteral(R"({"closeSound":"1","closeSet":"2"})");
        f.state.waitCount = 4;
        QVERIFY(!f.controller.soundOn());
        // Reads a key from the most recently saved configuration text.
        const auto stored = [&f](const char *key) {
            Json::Object config;
            return config.parse(Json::utf8(f.saved.last())) ? Json::text(config, key) : QStringLiteral("(unreadable)");
        };
        QVERIFY(f.controller.toggleSound());
        QCOMPARE(f.saved.size(), 1);
        QCOMPARE(stored("closeSound"), QStringLiteral("0"));
        QCOMPARE(stored("closeSet"), QStringLiteral("2"));
        QCOMPARE(f.desktop.done.last(), QStringLiteral("tip 客服工号: 小王\r\n声音: On\r\n排队人数: 4"));

        f.conf[QStringLiteral("closeSound")] = QStringLiteral("0");
        QVERIFY(f.controller.toggleSound());
        QCOMPARE(stored("closeSound"), QStringLiteral("1"));
        QCOMPARE(f.desktop.done.last(), QStringLiteral("tip 客服工号: 小王\r\n声音: Off\r\n排队人数: 4"));

        // The queue report's tool tip follows the setting too.
        f.conf[QStringLiteral("closeSound")] = QStringLiteral("1");
        f.controller.updateWaitUserNum(QStringLiteral("2"));
        QVERIFY(f.desktop.done.contains(QStringLiteral("tip 客服工号: 小王\r\n声音: Off\r\n排队人数: 2")));

        f.desktop.done.clear();
        f.confText = QStringLiteral("not json");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("sound setting is not changed"));
        QVERIFY(!f.controller.toggleSound());
        f.confText = QStringLiteral("{}");
        f.saveWorks = false;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("sound setting could not be stored"));
        QVERIFY(!f.controller.toggleSound());
        // Still the two saves from the successful toggles: neither failure stored anything or
        // changed the tip.
        QCOMPARE(f.saved.size(), 2);
        QVERIFY(f.desktop.done.isEmpty());
    }

    void queueReports_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("sound");
        // Only a count of 1 plays the sound in these rows. Any positive count shows the waiting
        // icon, while 0 and text that is not a number show the idle one.
        QTest::newRow("one") << "1" << kWaiting << true;
        QTest::newRow("two") << "2" << kWaiting << false;
        QTest::newRow("none") << "0" << kIdle << false;
        QTest::newRow("not a number") << "abc" << kIdle << false;
    }
    void queueReports()
    {
        QFETCH(QString, count);
        QFETCH(QString, icon);
        QFETCH(bool, sound);
        Fixture f;
        f.controller.updateWaitUserNum(count);
        QCOMPARE(f.userList.scripts, QStringList{QStringLiteral("updateWaitUserNum('%1')").arg(count)});
        QCOMPARE(f.desktop.trayIcons, QStringList{icon});
        QVERIFY(f.desktop.done.contains(QStringLiteral("tip 客服工号: 小王\r\n声音: On\r\n排队人数: ") + count));
        QVERIFY(f.desktop.done.contains(QStringLiteral("overview ") + count));
        QCOMPARE(f.sounds().size(), sound ? 1 : 0);
        // The visible window's refresh neither repeats an unchanged display nor the sound: a page
        // call or tray update per tick would keep the engine busy all day.
        // (A count that is not a number is shown once more, as the 0 it counts as.)
        f.controller.checkTaskIcon();
        f.desktop.done.clear();
        f.userList.scripts.clear();
        f.desktop.trayIcons.clear();
        f.controller.checkTaskIcon();
        f.controller.checkTaskIcon();
        QCOMPARE(f.sounds(), QStringList{});
        QCOMPARE(f.userList.scripts, QStringList{});
        QCOMPARE(f.desktop.trayIcons, QStringList{});
        // "abc" is stored as 0, the value toInt gives for it.
        QCOMPARE(f.state.waitCount, count.toInt());
    }

    void trayBlinking()
    {
        Fixture f;
        f.state.waitCount = 3;
        f.desktop.visible = false;
        // Hidden with players waiting, the icon alternates between blank and kWaiting on each
        // tick.
        for (int i = 0; i < 4; ++i)
            f.controller.checkTaskIcon();
        QCOMPARE(f.desktop.trayIcons, (QStringList{QString(), kWaiting, QString(), kWaiting}));
        f.desktop.visible = true;
        f.controller.checkTaskIcon();
        // A visible window shows the waiting icon steadily.
        QCOMPARE(f.desktop.trayIcons.last(), kWaiting);

        // Nobody waiting and hidden: the icon stays as it is.
        f.desktop.trayIcons.clear();
        f.desktop.visible = false;
        f.state.waitCount = 0;
        f.controller.checkTaskIcon();
        QVERIFY(f.desktop.trayIcons.isEmpty());

        // A colleague's message blinks with the head picture, or the waiting icon until it is there.
        f.state.pendingColleagues.insert(QStringLiteral("s-2"),
                                         QStringLiteral("{\"uid\":\"s-2\",\"avatarUrl\":\"http://127.0.0.1/h.png\"}"));
        f.controller.checkTaskIcon();
        f.desktop.headPicture = f.folder.filePath(QStringLiteral("offline.wav")); // any existing file
        f.controller.checkTaskIcon();
        f.controller.checkTaskIcon();
        // The blink continues from the previous phase: blank, then the head picture once it
        // exists, then blank.
        QCOMPARE(f.desktop.trayIcons, (QStringList{QString(), f.desktop.headPicture, QString()}));
        QVERIFY(f.desktop.done.contains(QStringLiteral("head s-2")));

        // An unreadable description leaves the icon alone for the tick.
        f.state.pendingColleagues[QStringLiteral("s-2")] = QStringLiteral("garbage");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unreadable description"));
        f.controller.checkTaskIcon();
        // The garbage tick adds no icon, so the count stays at three.
        QCOMPARE(f.desktop.trayIcons.size(), 3);

        // Through an outage the visible window's refresh leaves the list's "离线" and the icon alone.
        f.state.pendingColleagues.clear();
        f.state.connectionLive = false;
        f.state.waitCount = 2;
        f.desktop.visible = true;
        f.desktop.trayIcons.clear();
        f.userList.scripts.clear();
        f.controller.checkTaskIcon();
        QVERIFY(f.userList.scripts.isEmpty());
        QVERIFY(f.desktop.trayIcons.isEmpty());
        // Back online, the refresh shows the count again even though it was shown before.
        f.state.connectionLive = true;
        f.controller.checkTaskIcon();
        f.controller.checkTaskIcon();
        QCOMPARE(f.userList.scripts, QStringList{QStringLiteral("updateWaitUserNum('2')")});
        QCOMPARE(f.desktop.trayIcons, QStringList{kWaiting});

        // Before the service accepted the agent nothing happens at all.
        f.state.serviceAccepted = false;
        // blinkTick does not advance while the agent is not accepted.
        const int tick = f.state.blinkTick;
        f.controller.checkTaskIcon();
        QCOMPARE(f.state.blinkTick, tick);
    }

    // The hot key serves the first of: a waiting colleague, a waiting player, an unread player
    // (the user-list page's answer), and otherwise toggles the window.
    void hotKeyPriority_data()
    {
        QTest::addColumn<bool>("colleague");
        QTest::addColumn<int>("waiting");
        QTest::addColumn<QString>("unread");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("window");
        QTest::newRow("colleague first") << true << 2 << "p1" << true << QStringList{"colleague s-2"} << QStringList{};
        QTest::newRow("then waiting player")
            << false << 2 << "p1" << false << QStringList{"next player"} << QStringList{"show"};
        QTest::newRow("then unread player")
            << false << 0 << "p1" << true << QStringList{"select p1"} << QStringList{"front"};
        QTest::newRow("unread player, hidden window")
            << false << 0 << "p1" << false << QStringList{"select p1"} << QStringList{"front"};
        QTest::newRow("else hide") << false << 0 << "" << true << QStringList{} << QStringList{"hide"};
        QTest::newRow("else show") << false << 0 << "" << false << QStringList{"hide login"} << QStringList{"show"};
    }
    void hotKeyPriority()
    {
        QFETCH(bool, colleague);
        QFETCH(int, waiting);
        QFETCH(QString, unread);
        QFETCH(bool, visible);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, window);
        Fixture f;
        if (colleague)
            f.state.pendingColleagues.insert(QStringLiteral("s-2"), QStringLiteral(R"({"uid":"s-2"})"));
        f.state.waitCount = waiting;
        // The user-list page's answer is the unread player's uid; empty means none.
        f.userList.answer = unread;
        f.desktop.visible = visible;
        f.controller.hotKeyPressed();
        QCOMPARE(f.actions, actions);
        QCOMPARE(f.desktop.done, window);
        // The colleague row consumes its entry, and the other rows had none.
        QVERIFY(f.state.pendingColleagues.isEmpty());
    }

    void waitingWarnings()
    {
        Fixture f;
        const QList<NotificationsController::SessionActivity> sessions{
            {QStringLiteral("p1"), 969}, {QStringLiteral("p2"), 970}, {QStringLiteral("p3"), 900}};
        f.controller.checkWaitingWarnings(sessions, QStringLiteral("p3"));
        QVERIFY(f.userList.scripts.isEmpty()); // "waringKeepTime" unset: off
        f.conf[QStringLiteral("waringKeepTime")] = QStringLiteral("30");
        f.controller.checkWaitingWarnings(sessions, QStringLiteral("p3"));
        QCOMPARE(f.userList.scripts, QStringList{QStringLiteral("showTips('p1')")});
    }
};

QTEST_GUILESS_MAIN(NotificationsTest)
#include "tst_workstation_notifications.moc"
