#include "platform/WindowMove.h"
#include "ui/TarvoDesk_baseUi.h"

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

    void pressOnOwnAreaMovesWithAnyButtonButNotOnControls_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("moves");
        QTest::newRow("title bar, left") << "title" << Qt::LeftButton << true;
        QTest::newRow("title bar, right") << "title" << Qt::RightButton << true;
        QTest::newRow("title bar, middle") << "title" << Qt::MiddleButton << true;
        QTest::newRow("button") << "closeButton" << Qt::LeftButton << false;
        QTest::newRow("edit field") << "edit" << Qt::RightButton << false;
    }

    void pressOnOwnAreaMovesWithAnyButtonButNotOnControls()
    {
        QFETCH(QString, target);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, moves);

        TarvoDesk_baseUi window;
        auto *layout = new QVBoxLayout(&window);
        auto *title = new QFrame(&window);
        title->setObjectName("title");
        title->setMinimumHeight(30);
        auto *close = new QPushButton("x", &window);
        close->setObjectName("closeButton");
        auto *edit = new QLineEdit(&window);
        edit->setObjectName("edit");
        layout->addWidget(title);
        layout->addWidget(close);
        layout->addWidget(edit);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QList<QWidget *> moved;
        tarvo::platform::setWindowMoveHandler([&](QWidget *w) {
            moved << w;
            return true;
        });
        QWidget *pressed = window.findChild<QWidget *>(target);
        QTest::mousePress(pressed, button, {}, pressed->rect().center());
        QTest::mouseRelease(pressed, button, {}, pressed->rect().center());
        tarvo::platform::setWindowMoveHandler({});

        QCOMPARE(moved.size(), moves ? 1 : 0);
        if (moves)
            QCOMPARE(moved.first(), &window);
    }
};

QTEST_MAIN(WindowBaseTest)
#include "tst_window_base.moc"
