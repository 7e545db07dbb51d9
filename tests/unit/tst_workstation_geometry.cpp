/*
 * Tests WindowGeometry, the rectangle arithmetic behind the frameless window. It covers grip
 * resizing applied at release, clamped between a minimum of 1100x700 and the desktop width, plus
 * maximising, restoring, and the restore that starts a drag. Each call takes the current frame and
 * the work area or desktop as arguments and returns the new rectangle, or nullopt when there is
 * nothing to do.
 */
#include "workstation/core/WindowGeometry.h"

#include <QtTest>

using tarvo::workstation::WindowGeometry;

// The main window is frameless; these rules are all that size and place it.
class WorkstationGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void gripDrags_data()
    {
        QTest::addColumn<int>("grip");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<int>("desktopWidth");
        QTest::addColumn<QRect>("expected");
        // Examples from a 1300x800 frame: (50,40) gives 1350x840. A drag of 900 would give 2200
        // and is clamped to 1600. A drag of -900 clamps to 1100x700. At the top-right grip, a
        // downward drag of 400 would leave height 400; it is raised to 700, so the top moves down
        // only by the 100 it lost, to y 200.
        const QRect frame(100, 100, 1300, 800);
        const int bottomRight = int(WindowGeometry::Grip::BottomRight);
        const int topRight = int(WindowGeometry::Grip::TopRight);
        QTest::newRow("bottom-right grows")
            << bottomRight << frame << QPoint(50, 40) << 1600 << QRect(100, 100, 1350, 840);
        QTest::newRow("bottom-right stops at the desktop width")
            << bottomRight << frame << QPoint(900, 0) << 1600 << QRect(100, 100, 1600, 800);
        QTest::newRow("a window wider than the desktop may still shrink")
            << bottomRight << QRect(0, 0, 1700, 800) << QPoint(-100, 0) << 1600 << QRect(0, 0, 1600, 800);
        QTest::newRow("bottom-right stops at the minimum")
            << bottomRight << frame << QPoint(-900, -900) << 1600 << QRect(100, 100, 1100, 700);
        QTest::newRow("top-right grows upwards")
            << topRight << frame << QPoint(20, -30) << 1600 << QRect(100, 70, 1320, 830);
        QTest::newRow("top-right shrinks downwards")
            << topRight << frame << QPoint(0, 60) << 1600 << QRect(100, 160, 1300, 740);
        QTest::newRow("top-right moves only by the height it lost")
            << topRight << frame << QPoint(0, 400) << 1600 << QRect(100, 200, 1300, 700);
    }

    void gripDrags()
    {
        QFETCH(int, grip);
        QFETCH(QRect, frame);
        QFETCH(QPoint, moved);
        QFETCH(int, desktopWidth);
        QFETCH(QRect, expected);
        WindowGeometry geometry;
        // The drag delta equals moved, because the release point is the press point plus moved.
        const QPoint start(500, 500);
        geometry.pressGrip(WindowGeometry::Grip(grip), start);
        QCOMPARE(geometry.releaseGrip(start + moved, frame, desktopWidth), std::optional<QRect>(expected));
        // Resizing happens once, on release: a second release without a press does nothing.
        QCOMPARE(geometry.releaseGrip(start + moved, expected, desktopWidth), std::nullopt);
    }

    void resizeByKeepsTheMinimum()
    {
        // 1425 - 100 = 1325 and 900 + 20 = 920; shrinking by 1000 stops at 1100x700.
        QCOMPARE(WindowGeometry::resizedBy(QRect(5, 6, 1425, 900), -100, 20), QRect(5, 6, 1325, 920));
        QCOMPARE(WindowGeometry::resizedBy(QRect(5, 6, 1425, 900), -1000, -1000), QRect(5, 6, 1100, 700));
    }

    void maximiseAndRestore()
    {
        const QRect workArea(0, 0, 1600, 960);
        WindowGeometry geometry;
        // Not maximised, so there is nothing to restore.
        QCOMPARE(geometry.restoreForDrag(workArea), std::nullopt);

        // Maximising overshoots the work area by 7 on the left and right and 6 at the top, so
        // 1600x960 becomes (-7,-6,1614,966).
        QCOMPARE(geometry.toggleMaximized(QRect(40, 50, 1300, 800), workArea), QRect(-7, -6, 1614, 966));
        QVERIFY(geometry.isMaximized());
        // Restoring centres the old 1300x800: x = (1600 - 1300) / 2 = 150 and y = (960 - 800) / 2
        // = 80.
        QCOMPARE(geometry.toggleMaximized(QRect(-7, -6, 1614, 966), workArea), QRect(150, 80, 1300, 800));
        QVERIFY(!geometry.isMaximized());

        // Dragging a maximised window first brings it back, centred at the top of the work area.
        geometry.toggleMaximized(QRect(150, 80, 1300, 800), QRect(100, 40, 1600, 960));
        // Centred horizontally, x = 100 + (1600 - 1300) / 2 = 250, and placed at the work area's
        // top, 40.
        QCOMPARE(geometry.restoreForDrag(QRect(100, 40, 1600, 960)), std::optional<QRect>(QRect(250, 40, 1300, 800)));
        QVERIFY(!geometry.isMaximized());
        QCOMPARE(geometry.restoreForDrag(QRect(100, 40, 1600, 960)), std::nullopt);
    }

    void restoresTheInitialSizeWhenNeverSized()
    {
        WindowGeometry geometry;
        // The window was never resized, and restoreSize reports the 1271x771 it had when
        // maximised.
        geometry.toggleMaximized(QRect(0, 0, 1271, 771), QRect(0, 0, 1600, 960));
        QCOMPARE(geometry.restoreSize(), QSize(1271, 771));
    }
};

QTEST_GUILESS_MAIN(WorkstationGeometryTest)
#include "tst_workstation_geometry.moc"
