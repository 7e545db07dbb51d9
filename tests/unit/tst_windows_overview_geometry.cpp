/*
 * Checks OverviewGeometry, which calculates the resize grips, the maximise toggle and
 * press-to-restore for a frameless window without touching any widget. Every call takes rectangles
 * in and gives back a rectangle, or nothing. A grip drag is a pressGrip followed by one
 * releaseGrip. The maximised state, and the size from before maximising, live inside the object
 * between toggleMaximized calls.
 */
#include "windows/service/OverviewGeometry.h"

#include <QtTest>

using tarvo::windows::OverviewGeometry;

// The session overview is frameless; these rules are all that size and place it.
class OverviewGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void gripDrags_data()
    {
        QTest::addColumn<int>("grip");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<QRect>("expected");
        // All rows but one start from a 1050 x 695 frame at (100, 100).
        const QRect frame(100, 100, 1050, 695);
        const int bottomRight = int(OverviewGeometry::Grip::BottomRight);
        const int topRight = int(OverviewGeometry::Grip::TopRight);
        QTest::newRow("bottom-right grows")
            << bottomRight << frame << QPoint(50, 40) << 1600 << QRect(100, 100, 1100, 735);
        QTest::newRow("bottom-right shrinks")
            << bottomRight << frame << QPoint(-200, -100) << 1600 << QRect(100, 100, 850, 595);
        // A move of -900 on each axis would leave 150 x -205, so both sides stop at the 800 x 500
        // minimum.
        QTest::newRow("bottom-right stops at 800 x 500")
            << bottomRight << frame << QPoint(-900, -900) << 1600 << QRect(100, 100, 800, 500);
        QTest::newRow("bottom-right stops at the screen width")
            << bottomRight << frame << QPoint(900, 0) << 1600 << QRect(100, 100, 1600, 695);
        QTest::newRow("a window wider than the screen comes back to it")
            << bottomRight << QRect(0, 0, 1700, 695) << QPoint(0, 0) << 1600 << QRect(0, 0, 1600, 695);
        // The top edge follows the pointer: 30 px up makes the frame 725 high at y 70, while its
        // bottom stays at 794.
        QTest::newRow("top-right grows upwards, the bottom edge stays")
            << topRight << frame << QPoint(20, -30) << 1600 << QRect(100, 70, 1070, 725);
        QTest::newRow("top-right shrinks downwards")
            << topRight << frame << QPoint(0, 60) << 1600 << QRect(100, 160, 1050, 635);
        // The width 1050 - 600 = 450 stops at 800, and the height 695 - 400 = 295 stops at 500.
        // The top therefore moves down only 195 px, to y 295.
        QTest::newRow("top-right stops at 500 high, moving only by what it lost")
            << topRight << frame << QPoint(-600, 400) << 1600 << QRect(100, 295, 800, 500);
        // On a 1280 px screen the width stops at 1280, while the 5 px upward move still applies: y
        // 95 and height 700.
        QTest::newRow("top-right stops at the screen width")
            << topRight << frame << QPoint(2000, -5) << 1280 << QRect(100, 95, 1280, 700);
    }

    void gripDrags()
    {
        QFETCH(int, grip);
        QFETCH(QRect, frame);
        QFETCH(QPoint, moved);
        QFETCH(int, screenWidth);
        QFETCH(QRect, expected);

        OverviewGeometry geometry;
        const QPoint press(700, 400);
        geometry.pressGrip(OverviewGeometry::Grip(grip), press);
        QVERIFY(geometry.gripPressed());
        // releaseGrip applies the move from press point to release point to the frame and returns
        // the new rectangle.
        const auto next = geometry.releaseGrip(press + moved, frame, screenWidth);
        QVERIFY(next.has_value());
        QCOMPARE(*next, expected);
        QVERIFY(next->width() >= OverviewGeometry::kMinimumSize.width());
        QVERIFY(next->height() >= OverviewGeometry::kMinimumSize.height());
        if (grip == int(OverviewGeometry::Grip::TopRight))
            QCOMPARE(next->bottom(), frame.bottom());
        // The release ends the drag: a second one changes nothing.
        QVERIFY(!geometry.releaseGrip(press + moved, frame, screenWidth).has_value());
    }

    void releaseWithoutPress()
    {
        OverviewGeometry geometry;
        QVERIFY(!geometry.releaseGrip(QPoint(10, 10), QRect(0, 0, 1050, 695), 1600).has_value());
    }

    void maximiseAndRestore_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("workArea");
        QTest::newRow("initial size") << QRect(200, 100, 1050, 695) << QRect(0, 0, 1600, 960);
        QTest::newRow("after a drag") << QRect(37, 12, 913, 517) << QRect(0, 0, 1600, 960);
        QTest::newRow("work area below a top panel") << QRect(300, 300, 1200, 700) << QRect(0, 28, 1920, 1052);
    }

    void maximiseAndRestore()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, workArea);

        OverviewGeometry geometry;
        const QRect maximised = geometry.toggleMaximized(frame, workArea);
        QVERIFY(geometry.isMaximized());
        // Maximised covers the work area with 5 px to spare on the left, right and top but none
        // below: for (0, 0, 1600, 960) that gives (-5, -5, 1610, 965).
        QCOMPARE(maximised, QRect(workArea.x() - 5, workArea.y() - 5, workArea.width() + 10, workArea.height() + 5));

        const QRect restored = geometry.toggleMaximized(maximised, workArea);
        QVERIFY(!geometry.isMaximized());
        QCOMPARE(restored.size(), frame.size());
        // The restored frame keeps its old size but is centred horizontally in the work area.
        QCOMPARE(restored.center().x(), workArea.center().x());

        // Twice more: still exactly the size from before the first maximise.
        const QRect again = geometry.toggleMaximized(geometry.toggleMaximized(restored, workArea), workArea);
        QCOMPARE(again.size(), frame.size());
    }

    void pressOnMaximisedWindow()
    {
        OverviewGeometry geometry;
        const QRect workArea(0, 0, 1600, 960);
        // restoreForDrag gives a rectangle only while the window is maximised.
        QVERIFY(!geometry.restoreForDrag(workArea).has_value()); // not maximised: the drag just starts

        geometry.toggleMaximized(QRect(10, 10, 900, 600), workArea);
        const auto restored = geometry.restoreForDrag(workArea);
        QVERIFY(restored.has_value());
        // The 900 x 600 size from before maximising, centred across 1600 px, gives x = (1600 -
        // 900) / 2 = 350, at the work area's top.
        QCOMPARE(*restored, QRect(350, 0, 900, 600)); // centred, at the top
        QVERIFY(!geometry.isMaximized());
        // Restoring clears the maximised state, so a second press just drags.
        QVERIFY(!geometry.restoreForDrag(workArea).has_value());
    }
};

// No QApplication is created, since the geometry rules need none.
QTEST_APPLESS_MAIN(OverviewGeometryTest)
#include "tst_windows_overview_geometry.moc"
