// The small windows' own behaviour, without their pages: the away window's button, the arrival
// toast's path, countdown and click, and where the help and no-rights buttons lead.
#include "api/QApi.h"
#include "ui/TarvoDesk_baseUi.h"
#include "web/WebEngineSetup.h"
#include "windows/dialogs/LeaveRequest.h"
#include "windows/small/CenterTips.h"
#include "windows/small/Copyright.h"
#include "windows/small/FacePanel.h"
#include "windows/small/NoRights.h"
#include "windows/small/ReturningWindow.h"
#include "windows/small/SetLanguage.h"
#include "windows/small/ShowImage.h"
#include "windows/small/SmallWindows.h"
#include "windows/small/TipsPush.h"
#include "windows/small/ToastPlacement.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::windows;

namespace {

// The main window as the toast sees it.
struct FakeMainWindow : ReturningWindow {
    // The test sets these per data row, and the toast reads them through isShown and isMinimised
    // to choose how to bring the main window back.
    bool shown = true;
    bool minimised = false;
    // Not owned. Each restoring call appends its own name, so a test can compare the exact
    // sequence of calls against an expected list.
    QStringList *log;
    explicit FakeMainWindow(QStringList *calls)
        : log(calls)
    {}
    bool isShown() const override { return shown; }
    bool isMinimised() const override { return minimised; }
    void showFadeIn() override { *log << QStringLiteral("showFadeIn"); }
    void restore() override { *log << QStringLiteral("restore"); }
};

// Used where placement does not matter. After leaving, the toast is expected at an x no smaller
// than this area's right edge.
const QRect kScreen(0, 0, 1600, 1000);

} // namespace

class SmallWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // The editor starts as "Leave.." and the button is off then, and also when the text is empty.
    // Any other text, even spaces only, turns the button on.
    void awayButtonFollowsTheText()
    {
        LeaveRequest away;
        QSignalSpy submitted(&away, &LeaveRequest::submit_toChangeAfk);
        QCOMPARE(away.editor()->toPlainText(), QStringLiteral("Leave.."));
        QVERIFY(!away.submitButton()->isEnabled());

        away.editor()->setPlainText(QString());
        QVERIFY(!away.submitButton()->isEnabled());
        // Blanks are a reason like any other.
        away.editor()->setPlainText(QStringLiteral("   "));
        QVERIFY(away.submitButton()->isEnabled());

        // Opened modally, a click emits submit_toChangeAfk once with the exact text, newline and
        // ampersand included, and then hides the window.
        away.openModal();
        QVERIFY(away.isModal());
        away.editor()->setPlainText(QStringLiteral("开会 & 午饭\n一小时"));
        away.submitButton()->click();
        QCOMPARE(submitted.size(), 1);
        QCOMPARE(submitted.at(0).at(0).toString(), QStringLiteral("开会 & 午饭\n一小时"));
        QVERIFY(!away.isVisible());
        // The reason waits for the next time.
        QCOMPARE(away.editor()->toPlainText(), QStringLiteral("开会 & 午饭\n一小时"));
        QVERIFY(away.submitButton()->isEnabled());
    }

    // The toast starts just beyond the right edge of the available area, not the screen, and
    // slides left to rest 10 pixels in from the right and bottom. For the second-screen row, 1920
    // + 1280 gives x 3200 and 40 + 984 gives bottom 1024, so both points follow x+width and
    // y+height.
    void toastPathFollowsTheAvailableArea_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        const int w = TipsPush::kWidth;
        const int h = TipsPush::kHeight;
        QTest::newRow("task bar at the bottom")
            << QRect(0, 0, 1600, 960) << QPoint(1600, 960 - h - 10) << QPoint(1600 - w - 10, 960 - h - 10);
        QTest::newRow("task bar on the right")
            << QRect(0, 0, 1540, 1000) << QPoint(1540, 1000 - h - 10) << QPoint(1540 - w - 10, 1000 - h - 10);
        QTest::newRow("task bar on top, second screen")
            << QRect(1920, 40, 1280, 984) << QPoint(3200, 1024 - h - 10) << QPoint(3200 - w - 10, 1024 - h - 10);
    }
    void toastPathFollowsTheAvailableArea()
    {
        QFETCH(QRect, area);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        // The pure path is checked first. The same target is then checked on a real toast, whose
        // animation gets up to three seconds to arrive.
        const ToastPath path = ToastPath::slideIn(area, QSize(TipsPush::kWidth, TipsPush::kHeight));
        QCOMPARE(path.from, from);
        QCOMPARE(path.to, to);

        TipsPush toast;
        // The area comes from a callable, so placement depends on this row rather than on the
        // machine's real screens.
        toast.setAvailableArea([area] { return area; });
        // The countdown value is long enough that the toast is still up while its position is
        // awaited.
        toast.slideIn(QStringLiteral("g1___ch___p1"), QStringLiteral("为您接入玩家[小明]"), 60000);
        QVERIFY(toast.isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(toast.pos(), to, 3000);
    }

    void toastLeavesWhenItsTimeIsUp()
    {
        TipsPush toast;
        toast.setAvailableArea([] { return kScreen; });
        // A short countdown lets the toast leave on its own within the wait below.
        toast.slideIn(QStringLiteral("p1"), QStringLiteral("为您接入玩家[A&B]"), 700);
        // A single "&" would be taken as a shortcut mark and vanish from the button.
        QCOMPARE(toast.button("showTips")->text(), QStringLiteral("为您接入玩家[A&&B]"));
        QVERIFY(toast.isCountingDown());
        QTRY_VERIFY_WITH_TIMEOUT(!toast.isVisible(), 4000);
        QVERIFY(!toast.isCountingDown());
        // Leaving slides the toast back out past the area's right edge rather than only hiding it
        // in place.
        QVERIFY(toast.pos().x() >= kScreen.right());

        // Closed by hand: the countdown of that player does not outlive the toast.
        toast.slideIn(QStringLiteral("p2"), QStringLiteral("为您接入玩家[B]"), 300000);
        toast.button("closeButton")->click();
        // The countdown stops at the click itself, before the hide has finished.
        QVERIFY(!toast.isCountingDown());
        QTRY_VERIFY_WITH_TIMEOUT(!toast.isVisible(), 4000);
    }

    // Hidden main window leads to showFadeIn, minimised leads to restore, and one already in sight
    // gets no call.
    void toastClickSelectsTheLastPlayerAndBringsTheMainWindowBack_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("hidden") << false << false << QStringList{"showFadeIn"};
        QTest::newRow("minimised") << true << true << QStringList{"restore"};
        QTest::newRow("in sight") << true << false << QStringList{};
    }
    void toastClickSelectsTheLastPlayerAndBringsTheMainWindowBack()
    {
        QFETCH(bool, shown);
        QFETCH(bool, minimised);
        QFETCH(QStringList, calls);
        // Declared before the toast, so the fake window the toast owns is destroyed first and
        // never writes into a destroyed list.
        QStringList log;
        auto main = std::make_unique<FakeMainWindow>(&log);
        main->shown = shown;
        main->minimised = minimised;
        TipsPush toast;
        toast.setAvailableArea([] { return kScreen; });
        toast.setMainWindow(std::move(main));
        QSignalSpy selected(&toast, &TipsPush::tipsSelectPlayer);

        toast.slideIn(QStringLiteral("g1___ch___first"), QStringLiteral("为您接入玩家[甲]"), 300000);
        toast.slideIn(QStringLiteral("g1___ch___second"), QStringLiteral("为您接入玩家[乙]"), 300000);
        // Two arrivals precede the click. Only the later player's id is emitted, once, and the
        // toast hides with its countdown stopped.
        toast.button("showTips")->click();

        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("g1___ch___second"));
        QVERIFY(!toast.isVisible());
        QVERIFY(!toast.isCountingDown());
        QCOMPARE(log, calls);
    }

    // A toast must not pull focus from where the agent is typing. It is a stay-on-top tool window
    // that shows without activating and refuses focus.
    void toastTakesNoFocus()
    {
        TipsPush toast;
        QVERIFY(toast.testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(toast.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(toast.windowFlags().testFlag(Qt::Tool));
        QVERIFY(toast.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void helpAndNoRightsOpenOnlyRealAddresses()
    {
        QList<QUrl> opened;
        // Records each address in place of opening it, so the test sees exactly which ones would
        // have been opened and in what order.
        const OpenUrl record = [&opened](const QUrl &url) { opened << url; };

        CopyrightTexts texts;
        texts.vipUrl = QStringLiteral("http://127.0.0.1:9/portal/vip.html");
        texts.agreementUrl = QStringLiteral("http://127.0.0.1:9/portal/argeement.html");
        texts.helpUrl = QString(); // not configured
        Copyright help(texts, record);
        QSignalSpy check(&help, &Copyright::playerNeedCheckVersion);
        help.buttonClick(QStringLiteral("buyNow"));
        help.buttonClick(QStringLiteral("agreement"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no portal address to open: empty"));
        help.buttonClick(QStringLiteral("helpCenter"));
        // An unknown button name opens nothing and logs nothing. checkVersion emits
        // playerNeedCheckVersion instead of opening an address.
        help.buttonClick(QStringLiteral("somethingElse"));
        help.buttonClick(QStringLiteral("checkVersion"));
        QCOMPARE(opened, (QList<QUrl>{QUrl(texts.vipUrl), QUrl(texts.agreementUrl)}));
        QCOMPARE(check.size(), 1);

        opened.clear();
        // seeNow gets a full address, while buyNow gets only a relative one.
        NoRights noRights(QStringLiteral("http://127.0.0.1:9/portal/point.html"), QStringLiteral("vip.html"), record);
        noRights.buttonClick(QStringLiteral("seeNow"));
        // A portal address without its base (no settings) is no address.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no portal address to open: vip.html"));
        noRights.buttonClick(QStringLiteral("buyNow"));
        QCOMPARE(opened, (QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9/portal/point.html"))}));
    }

    // Going back to the login window leaves none of them on the screen.
    void hideAllHidesEveryWindow()
    {
        // The temporary folder holds QApi's data folder and key file only for the length of this
        // test.
        QTemporaryDir dir;
        api::DeploymentSettings settings;
        settings.portalBaseUrl = QStringLiteral("http://127.0.0.1:9/portal/");
        api::QApi api(settings, api::DataFolder(dir.filePath(QStringLiteral("Data"))),
                      dir.filePath(QStringLiteral("key")));
        ui::TarvoDesk_baseUi mainWindow;
        // The url opener does nothing, so no window here reaches a browser.
        SmallWindows windows(&mainWindow, nullptr, api, [](const QUrl &) {});
        QSignalSpy check(&windows, &SmallWindows::playerNeedCheckVersion);

        windows.showCenterTips(QStringLiteral("<p>公告</p>"), api::AgentRecord(), QStringLiteral("1"));
        windows.toggleHelp();
        windows.showNoRights();
        windows.toggleFacePanel(10, 10);
        windows.showLanguagePicker();
        windows.openAwayWindow();
        windows.openImage(QStringLiteral("qrc:/Icon/Resources/icon/noRight.png"), QString());
        // TipsPush is reached through a shared instance rather than through SmallWindows. Its area
        // is pinned so the slide-in does not depend on the real screen.
        TipsPush::instance()->setAvailableArea([] { return kScreen; });
        TipsPush::instance()->slideIn(QStringLiteral("p1"), QStringLiteral("为您接入玩家[A]"), 300000);
        const QList<QWidget *> shown{windows.centerTips(),  windows.help(),           windows.noRights(),
                                     windows.facePanel(),   windows.languagePicker(), windows.awayWindow(),
                                     windows.imageViewer(), TipsPush::instance()};
        // The failure message names the window that is not up, or says "missing" when an accessor
        // returned null.
        for (QWidget *window : shown)
            QVERIFY2(window && window->isVisible(), window ? qPrintable(window->objectName()) : "missing");
        // Of the eight windows, only these two are checked as children of the main window.
        QCOMPARE(windows.facePanel()->parentWidget(), &mainWindow);
        QCOMPARE(windows.imageViewer()->parentWidget(), &mainWindow);
        // SmallWindows passes the help window's version check on as its own signal.
        windows.help()->buttonClick(QStringLiteral("checkVersion"));
        QCOMPARE(check.size(), 1);

        windows.hideAll();
        for (QWidget *window : shown)
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        // hideAll also stops the shared toast's countdown, not just its visibility.
        QVERIFY(!TipsPush::instance()->isCountingDown());
    }
};

int main(int argc, char **argv)
{
    // Runs before the QApplication exists. A full QApplication is used because the windows under
    // test are widgets.
    web::prepareWebEngine();
    QApplication app(argc, argv);
    SmallWindowsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windows_small.moc"
