#include "platform/WindowMove.h"
#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QScreen>

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace tarvo::platform;
using namespace tarvo::ui;

class WindowBaseTest : public QObject {
    Q_OBJECT

private slots:
    void replacesGivenFlagsWithFramelessOnes()
    {
        TarvoDesk_baseUi window(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
        QCOMPARE(window.windowFlags(), TarvoDesk_baseUi::kWindowFlags);
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(window.windowFlags() & Qt::WindowType_Mask, Qt::Window); // not a tool window
        QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(!window.autoFillBackground());
    }

    void fadeInStartsFromZeroEveryTime()
    {
        TarvoDesk_baseUi window;
        window.resize(200, 100);
        window.showFadeIn();
        QVERIFY(window.isVisible());
        QVERIFY(window.windowOpacity() < 0.5);
        QTRY_COMPARE_WITH_TIMEOUT(window.windowOpacity(), 1.0, 2000);

        // Already visible: the same animation drops it back to transparent and fades again.
        window.moveAndFadeIn(40, 50);
        QVERIFY(window.windowOpacity() < 0.5);
        QCOMPARE(window.pos(), QPoint(40, 50));
        QTRY_COMPARE_WITH_TIMEOUT(window.windowOpacity(), 1.0, 2000);
    }

    // A drag on the window's own area moves it, with any button; a click, or a wobble shorter than
    // the platform's drag distance, leaves it where it is; controls keep their presses.
    void onlyADragOnOwnAreaMovesTheWindow_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("travel"); // in drag distances
        QTest::addColumn<bool>("moves");
        QTest::newRow("title bar, left drag") << "title" << Qt::LeftButton << 1 << true;
        QTest::newRow("title bar, right drag") << "title" << Qt::RightButton << 2 << true;
        QTest::newRow("title bar, middle drag") << "title" << Qt::MiddleButton << 1 << true;
        QTest::newRow("title bar, click") << "title" << Qt::LeftButton << 0 << false;
        QTest::newRow("button, drag") << "closeButton" << Qt::LeftButton << 2 << false;
        QTest::newRow("edit field, drag") << "edit" << Qt::RightButton << 2 << false;
    }

    void onlyADragOnOwnAreaMovesTheWindow()
    {
        QFETCH(QString, target);
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, travel);
        QFETCH(bool, moves);

        TarvoDesk_baseUi window;
        auto *layout = new QVBoxLayout(&window);
        auto *title = new QFrame(&window);
        title->setObjectName("title");
        title->setMinimumHeight(60);
        auto *close = new QPushButton("x", &window);
        close->setObjectName("closeButton");
        close->setMinimumHeight(60);
        auto *edit = new QLineEdit(&window);
        edit->setObjectName("edit");
        layout->addWidget(title);
        layout->addWidget(close);
        layout->addWidget(edit);
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QList<QWidget *> moved;
        tarvo::platform::setWindowMoveHandler([&](QWidget *w) {
            moved << w;
            return true;
        });
        QWidget *pressed = window.findChild<QWidget *>(target);
        const QPoint from = pressed->rect().center() - QPoint(20, 10);
        const int distance = QApplication::startDragDistance();
        QTest::mousePress(pressed, button, {}, from);
        // Short of the drag distance nothing moves yet, whatever follows.
        QTest::mouseMove(pressed, from + QPoint(distance - 1, 0));
        const qsizetype beforeDrag = moved.size();
        QTest::mouseMove(pressed, from + QPoint(travel * distance, 0));
        QTest::mouseMove(pressed, from + QPoint(travel * distance + 5, 3));
        QTest::mouseRelease(pressed, button, {}, from + QPoint(travel * distance + 5, 3));
        tarvo::platform::setWindowMoveHandler({});

        QCOMPARE(beforeDrag, 0);
        QCOMPARE(moved.size(), moves ? 1 : 0);
        if (moves)
            QCOMPARE(moved.first(), &window);
    }

    // A window that belongs to another opens centred on it, each time it opens, and stays inside
    // the owner's screen; without an owner its parent's window counts.
    void opensCentredOnTheWindowItBelongsTo()
    {
        QWidget owner;
        owner.setGeometry(300, 200, 600, 400);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        TarvoDesk_baseUi dialog;
        dialog.setFixedSize(200, 100);
        dialog.setPlacementOwner(&owner);
        dialog.show();
        QCOMPARE(dialog.frameGeometry().center(), owner.frameGeometry().center());

        // Moved while open it stays put; closed and opened again it is centred once more.
        dialog.move(10, 10);
        dialog.showFadeIn();
        QCOMPARE(dialog.pos(), QPoint(10, 10));
        dialog.hide();
        owner.move(owner.screen()->availableGeometry().topLeft());
        QTRY_COMPARE(owner.pos(), owner.screen()->availableGeometry().topLeft());
        dialog.showFadeIn();
        QCOMPARE(dialog.frameGeometry().center(), owner.frameGeometry().center());

        // An explicit place wins over the owner.
        dialog.hide();
        dialog.moveAndFadeIn(40, 50);
        QCOMPARE(dialog.pos(), QPoint(40, 50));

        TarvoDesk_baseUi child(&owner);
        child.setFixedSize(100, 80);
        QCOMPARE(child.placementOwner(), &owner);
        child.show();
        QCOMPARE(child.frameGeometry().center(), owner.frameGeometry().center());
    }

    void centredPlaceStaysInsideTheOwnersScreen_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QPoint>("topLeft");
        // Area: 0,30 1600x940 (a task bar above); the window is 200 x 100.
        QTest::newRow("centred") << QRect(300, 200, 600, 400) << QPoint(500, 350);
        QTest::newRow("owner smaller than the window") << QRect(300, 200, 100, 50) << QPoint(250, 175);
        QTest::newRow("owner hanging off the left and top") << QRect(-500, -300, 600, 400) << QPoint(0, 30);
        QTest::newRow("owner hanging off the right and bottom") << QRect(1400, 900, 600, 400) << QPoint(1400, 870);
    }

    void centredPlaceStaysInsideTheOwnersScreen()
    {
        QFETCH(QRect, owner);
        QFETCH(QPoint, topLeft);
        QCOMPARE(centredTopLeft(QSize(200, 100), owner, QRect(0, 30, 1600, 940)), topLeft);
        // Larger than the area: the top-left corner stays on screen.
        QCOMPARE(centredTopLeft(QSize(2000, 1000), owner, QRect(0, 30, 1600, 940)), QPoint(0, 30));
    }
};

QTEST_MAIN(WindowBaseTest)
#include "tst_window_base.moc"
