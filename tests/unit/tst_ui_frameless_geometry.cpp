/*
 * Checks the geometry arithmetic for the two frameless windows without a real window: each test
 * builds a FramelessGeometry from one of two rule sets and feeds it frames, pointer positions,
 * screen widths and work areas. A grip drag is pressGrip followed by releaseGrip, which returns
 * the new frame once and then nothing until the next press. toggleMaximized keeps the frame from
 * before maximising, so the next toggle, restoreSize or restoreForDrag can bring that size back,
 * and restoreForDrag only answers while maximised.
 */
#include "ui/FramelessGeometry.h"

#include <QtTest>

using tarvo::ui::FramelessGeometry;

namespace {

// Built once and shared by every test; the main window's rules give a minimum of 1100 x 700, as
// the clamping rows below show.
const FramelessGeometry::Rules mainWindow = FramelessGeometry::Rules::mainWindow();
// The overview's rules give a minimum of 800 x 500, which the drag test also reads directly from
// minimumSize.
const FramelessGeometry::Rules overview = FramelessGeometry::Rules::sessionOverview();

} // namespace

// The main window and the session overview are frameless; these rules, with each one's
// parameters, are all that size and place them.
class FramelessGeometryTest : public QObject {
    Q_OBJECT

private slots:
    // The main window.
    void mainWindowGripDrags_data()
    {
        // Grips travel through the table as int and are cast back to Grip in the test.
        QTest::addColumn<int>("grip");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<int>("desktopWidth");
        QTest::addColumn<QRect>("expected");
        const QRect frame(100, 100, 1300, 800);
        const int bottomRight = int(FramelessGeometry::Grip::BottomRight);
        const int topRight = int(FramelessGeometry::Grip::TopRight);
        // Bottom-right adds the pointer's travel to the size with the top-left corner fixed: 1300
        // + 50 = 1350 wide, 800 + 40 = 840 high.
        QTest::newRow("bottom-right grows")
            << bottomRight << frame << QPoint(50, 40) << 1600 << QRect(100, 100, 1350, 840);
        // 1300 + 900 = 2200 is clamped to the desktop width of 1600; the height is untouched.
        QTest::newRow("bottom-right stops at the desktop width")
            << bottomRight << frame << QPoint(900, 0) << 1600 << QRect(100, 100, 1600, 800);
        // Already 1700 wide on a 1600 desktop, a move of -100 gives exactly 1600, so the width
        // clamp does not block shrinking.
        QTest::newRow("a window wider than the desktop may still shrink")
            << bottomRight << QRect(0, 0, 1700, 800) << QPoint(-100, 0) << 1600 << QRect(0, 0, 1600, 800);
        // Both sides fall below the minimum and are raised to 1100 x 700.
        QTest::newRow("bottom-right stops at the minimum")
            << bottomRight << frame << QPoint(-900, -900) << 1600 << QRect(100, 100, 1100, 700);
        // Top-right grows the width by x and the height by -y while moving the top: y 100 - 30 =
        // 70, height 800 + 30 = 830.
        QTest::newRow("top-right grows upwards")
            << topRight << frame << QPoint(20, -30) << 1600 << QRect(100, 70, 1320, 830);
        QTest::newRow("top-right shrinks downwards")
            << topRight << frame << QPoint(0, 60) << 1600 << QRect(100, 160, 1300, 740);
        // 400 down would leave 400 high; the height stops at 700, so the top moves only by 800 -
        // 700 = 100, to y 200.
        QTest::newRow("top-right moves only by the height it lost")
            << topRight << frame << QPoint(0, 400) << 1600 << QRect(100, 200, 1300, 700);
    }

    void mainWindowGripDrags()
    {
        QFETCH(int, grip);
        QFETCH(QRect, frame);
        QFETCH(QPoint, moved);
        QFETCH(int, desktopWidth);
        QFETCH(QRect, expected);
        // Only the difference between press and release counts, so the press point is arbitrary.
        FramelessGeometry geometry(mainWindow);
        const QPoint start(500, 500);
        geometry.pressGrip(FramelessGeometry::Grip(grip), start);
        QCOMPARE(geometry.releaseGrip(start + moved, frame, desktopWidth), std::optional<QRect>(expected));
        // Resizing happens once, on release: a second release without a press does nothing.
        QCOMPARE(geometry.releaseGrip(start + moved, expected, desktopWidth), std::nullopt);
    }

    void mainWindowResizeByKeepsTheMinimum()
    {
        // resizedBy adds the amounts to width and height and keeps the position: 1425 - 100 = 1325
        // and 900 + 20 = 920; the second call falls below both minimums and ends at 1100 x 700.
        QCOMPARE(FramelessGeometry(mainWindow).resizedBy(QRect(5, 6, 1425, 900), -100, 20), QRect(5, 6, 1325, 920));
        QCOMPARE(FramelessGeometry(mainWindow).resizedBy(QRect(5, 6, 1425, 900), -1000, -1000), QRect(5, 6, 1100, 700));
    }

    void mainWindowMaximiseAndRestore()
    {
        const QRect workArea(0, 0, 1600, 960);
        FramelessGeometry geometry(mainWindow);
        // Not maximised yet, so no drag restore is offered.
        QCOMPARE(geometry.restoreForDrag(workArea), std::nullopt);

        // Maximising spans the work area with 7 px beyond each side and 6 above, and nothing
        // below: -6 + 966 = 960.
        QCOMPARE(geometry.toggleMaximized(QRect(40, 50, 1300, 800), workArea), QRect(-7, -6, 1614, 966));
        QVERIFY(geometry.isMaximized());
        // Restoring brings back the saved 1300 x 800 centred in the work area: (1600 - 1300) / 2 =
        // 150 and (960 - 800) / 2 = 80.
        QCOMPARE(geometry.toggleMaximized(QRect(-7, -6, 1614, 966), workArea), QRect(150, 80, 1300, 800));
        QVERIFY(!geometry.isMaximized());

        // Dragging a maximised window first brings it back, centred at the top of the work area.
        geometry.toggleMaximized(QRect(150, 80, 1300, 800), QRect(100, 40, 1600, 960));
        // The drag restore centres only horizontally, 100 + (1600 - 1300) / 2 = 250, and puts the
        // top at the work area's top, 40.
        QCOMPARE(geometry.restoreForDrag(QRect(100, 40, 1600, 960)), std::optional<QRect>(QRect(250, 40, 1300, 800)));
        QVERIFY(!geometry.isMaximized());
        // The drag restore has already ended the maximised state, so a second call gives nothing.
        QCOMPARE(geometry.restoreForDrag(QRect(100, 40, 1600, 960)), std::nullopt);
    }

    void mainWindowRestoresTheInitialSizeWhenNeverSized()
    {
        FramelessGeometry geometry(mainWindow);
        // Nothing has set a size before this maximise, so the size saved is the frame's own 1271 x
        // 771.
        geometry.toggleMaximized(QRect(0, 0, 1271, 771), QRect(0, 0, 1600, 960));
        QCOMPARE(geometry.restoreSize(), QSize(1271, 771));
    }

    // The session overview.
    void overviewGripDrags_data()
    {
        QTest::addColumn<int>("grip");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<QRect>("expected");
        const QRect frame(100, 100, 1050, 695);
        const int bottomRight = int(FramelessGeometry::Grip::BottomRight);
        const int topRight = int(FramelessGeometry::Grip::TopRight);
        // Same table shape as the main window's, against the overview's 800 x 500 minimum and a
        // screen width instead of a desktop width.
        QTest::newRow("bottom-right grows")
            << bottomRight << frame << QPoint(50, 40) << 1600 << QRect(100, 100, 1100, 735);
        QTest::newRow("bottom-right shrinks")
            << bottomRight << frame << QPoint(-200, -100) << 1600 << QRect(100, 100, 850, 595);
        QTest::newRow("bottom-right stops at 800 x 500")
            << bottomRight << frame << QPoint(-900, -900) << 1600 << QRect(100, 100, 800, 500);
        QTest::newRow("bottom-right stops at the screen width")
            << bottomRight << frame << QPoint(900, 0) << 1600 << QRect(100, 100, 1600, 695);
        // Unlike the main window's row, a release with no movement already clamps the 1700 width
        // to the 1600 screen.
        QTest::newRow("a window wider than the screen comes back to it")
            << bottomRight << QRect(0, 0, 1700, 695) << QPoint(0, 0) << 1600 << QRect(0, 0, 1600, 695);
        QTest::newRow("top-right grows upwards, the bottom edge stays")
            << topRight << frame << QPoint(20, -30) << 1600 << QRect(100, 70, 1070, 725);
        QTest::newRow("top-right shrinks downwards")
            << topRight << frame << QPoint(0, 60) << 1600 << QRect(100, 160, 1050, 635);
        // Width 1050 - 600 = 450 and height 695 - 400 = 295 are both raised to 800 x 500; the top
        // moves by 695 - 500 = 195, to 295.
        QTest::newRow("top-right stops at 500 high, moving only by what it lost")
            << topRight << frame << QPoint(-600, 400) << 1600 << QRect(100, 295, 800, 500);
        // Width 1050 + 2000 is clamped to 1280; the height grows by 5 to 700 and the top rises to
        // 95, keeping the bottom edge.
        QTest::newRow("top-right stops at the screen width")
            << topRight << frame << QPoint(2000, -5) << 1280 << QRect(100, 95, 1280, 700);
    }

    void overviewGripDrags()
    {
        QFETCH(int, grip);
        QFETCH(QRect, frame);
        QFETCH(QPoint, moved);
        QFETCH(int, screenWidth);
        QFETCH(QRect, expected);

        FramelessGeometry geometry(overview);
        const QPoint press(700, 400);
        geometry.pressGrip(FramelessGeometry::Grip(grip), press);
        QVERIFY(geometry.gripPressed());
        const auto next = geometry.releaseGrip(press + moved, frame, screenWidth);
        QVERIFY(next.has_value());
        QCOMPARE(*next, expected);
        QVERIFY(next->width() >= overview.minimumSize.width());
        QVERIFY(next->height() >= overview.minimumSize.height());
        // A top-right drag moves only the top edge, so the bottom must match the starting frame's.
        if (grip == int(FramelessGeometry::Grip::TopRight))
            QCOMPARE(next->bottom(), frame.bottom());
        // The release ends the drag: a second one changes nothing.
        QVERIFY(!geometry.releaseGrip(press + moved, frame, screenWidth).has_value());
    }

    void overviewReleaseWithoutPress()
    {
        FramelessGeometry geometry(overview);
        // A release with no earlier press never resizes.
        QVERIFY(!geometry.releaseGrip(QPoint(10, 10), QRect(0, 0, 1050, 695), 1600).has_value());
    }

    void overviewMaximiseAndRestore_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("workArea");
        QTest::newRow("initial size") << QRect(200, 100, 1050, 695) << QRect(0, 0, 1600, 960);
        QTest::newRow("after a drag") << QRect(37, 12, 913, 517) << QRect(0, 0, 1600, 960);
        // A work area away from the origin checks that margins and centring are taken relative to
        // it.
        QTest::newRow("work area below a top panel") << QRect(300, 300, 1200, 700) << QRect(0, 28, 1920, 1052);
    }

    void overviewMaximiseAndRestore()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, workArea);

        FramelessGeometry geometry(overview);
        const QRect maximised = geometry.toggleMaximized(frame, workArea);
        QVERIFY(geometry.isMaximized());
        // The overview's maximised frame overhangs left, right and top by 5 px and meets the work
        // area's bottom, since y - 5 pairs with height + 5.
        QCOMPARE(maximised, QRect(workArea.x() - 5, workArea.y() - 5, workArea.width() + 10, workArea.height() + 5));

        const QRect restored = geometry.toggleMaximized(maximised, workArea);
        QVERIFY(!geometry.isMaximized());
        QCOMPARE(restored.size(), frame.size());
        QCOMPARE(restored.center().x(), workArea.center().x());

        // Twice more: still exactly the size from before the first maximise.
        const QRect again = geometry.toggleMaximized(geometry.toggleMaximized(restored, workArea), workArea);
        QCOMPARE(again.size(), frame.size());
    }

    void overviewPressOnMaximisedWindow()
    {
        FramelessGeometry geometry(overview);
        const QRect workArea(0, 0, 1600, 960);
        QVERIFY(!geometry.restoreForDrag(workArea).has_value()); // not maximised: the drag just starts

        // The saved size is 900 x 600, so the drag restore below gives x (1600 - 900) / 2 = 350
        // and y 0.
        geometry.toggleMaximized(QRect(10, 10, 900, 600), workArea);
        const auto restored = geometry.restoreForDrag(workArea);
        QVERIFY(restored.has_value());
        QCOMPARE(*restored, QRect(350, 0, 900, 600)); // centred, at the top
        QVERIFY(!geometry.isMaximized());
        QVERIFY(!geometry.restoreForDrag(workArea).has_value());
    }
};

// Runs without an application object, as these tests create no widgets.
QTEST_APPLESS_MAIN(FramelessGeometryTest)
#include "tst_ui_frameless_geometry.moc"
