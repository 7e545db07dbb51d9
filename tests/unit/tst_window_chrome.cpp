/*
 * Checks the shared window chrome that WindowChrome::build adds to a TarvoDesk_baseUi window: the
 * named child widgets and texts it creates, the pixels it paints with a shadowed edge and with a
 * bordered one, and which presses start a window move. Each test builds a fresh window. It reads
 * the parts back both through the returned WindowChrome handles and through findChild by object
 * name, so the two routes must agree. The drag test swaps in a recording move handler through
 * tarvo::platform::setWindowMoveHandler and puts an empty one back afterwards.
 */
#include "platform/WindowMove.h"
#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowChrome.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace tarvo::ui;

// The shared chrome: what a window gets from it, how it looks on screen, which presses drag.
class WindowChromeTest : public QObject {
    Q_OBJECT

    static bool sameColour(QRgb pixel, const char *expected, int tolerance = 3)
    {
        // Parses the expected colour from a name such as "#27c799". A pixel matches only when it
        // is fully opaque and each channel is within the tolerance, so a half-transparent shadow
        // pixel never counts as the card colour.
        const QColor want(QString::fromLatin1(expected));
        return qAlpha(pixel) == 255 && qAbs(qRed(pixel) - want.red()) <= tolerance &&
               qAbs(qGreen(pixel) - want.green()) <= tolerance && qAbs(qBlue(pixel) - want.blue()) <= tolerance;
    }

private slots:
    void buildsTheNamedPartsAWindowAsksFor_data()
    {
        // Two rows build the same chrome with and without a minimise button, so the checks on the
        // optional part run both ways.
        QTest::addColumn<bool>("minimise");
        QTest::newRow("close only") << false;
        QTest::newRow("minimise and close") << true;
    }

    void buildsTheNamedPartsAWindowAsksFor()
    {
        QFETCH(bool, minimise);
        TarvoDesk_baseUi window;
        ChromeOptions options(QStringLiteral("转接客服"), QStringLiteral("关闭"));
        if (minimise)
            options.withMinimise(QStringLiteral("最小化"));
        // build creates the parts as children of the window; the compares below expect findChild
        // by each object name to return the very pointer held in the chrome.
        const WindowChrome chrome = WindowChrome::build(&window, options);

        QCOMPARE(window.findChild<QFrame *>("frame"), chrome.frame);
        QCOMPARE(window.findChild<QFrame *>("content"), chrome.content);
        QCOMPARE(window.findChild<QFrame *>("title"), chrome.title);
        QCOMPARE(window.findChild<QPushButton *>("closeButton"), chrome.closeButton);
        QCOMPARE(chrome.closeButton->toolTip(), QStringLiteral("关闭"));
        QCOMPARE(chrome.titleLabel->text(), QStringLiteral("转接客服"));
        // The title font names two families in order, the second being the fallback, at a fixed
        // pixel size of 16.
        QCOMPARE(chrome.titleLabel->font().families().value(0), QStringLiteral("微软雅黑"));
        QCOMPARE(chrome.titleLabel->font().families().value(1), QStringLiteral("WenQuanYi Micro Hei"));
        QCOMPARE(chrome.titleLabel->font().pixelSize(), 16);
        // The minimise button exists only when asked for, both as the object named smallButton and
        // as chrome.minimiseButton; without it the pointer stays null.
        QCOMPARE(window.findChild<QPushButton *>("smallButton") != nullptr, minimise);
        QCOMPARE(chrome.minimiseButton != nullptr, minimise);
        if (minimise)
            QCOMPARE(chrome.minimiseButton->toolTip(), QStringLiteral("最小化"));
        // No picture asked for: the icon's place stays empty rather than showing a broken one.
        QVERIFY(chrome.icon->isHidden());
    }

    // The picture on screen where a compositing manager runs: shadow margin outside, white card
    // 8 px in, green title bar on top, the body's widget filling the rest.
    void drawsTheShadowedCardWithTheGreenTitleBar()
    {
        TarvoDesk_baseUi window;
        // A fixed 300 x 200 window makes every expected rectangle below an exact number.
        window.setFixedSize(300, 200);
        const WindowChrome chrome = WindowChrome::build(
            &window, ChromeOptions(QStringLiteral("提示"), QStringLiteral("关闭")), WindowEdge::shadowed());
        auto *field = new QWidget;
        chrome.setBodyWidget(field);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Shadowed edge: the card is inset 8 px on each side, so it is 300 - 16 = 284 wide and 200
        // - 16 = 184 high.
        QCOMPARE(chrome.content->geometry(), QRect(8, 8, 284, 184));
        QCOMPARE(chrome.title->height(), WindowChrome::kTitleHeight);
        // The widget given to setBodyWidget fills the body except for its bottom 6 px.
        QCOMPARE(field->geometry(), chrome.body->rect().adjusted(0, 0, 0, -6));
        // The body starts right under the title bar, 8 px in from the left and 8 + kTitleHeight
        // down from the window's top.
        QCOMPARE(chrome.body->mapTo(&window, QPoint(0, 0)), QPoint(8, 8 + WindowChrome::kTitleHeight));

        QImage picture(window.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        // Renders into a transparent image, so any pixel the chrome leaves unpainted keeps alpha 0
        // and the shadow's translucency can be measured.
        window.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        QVERIFY2(qAlpha(picture.pixel(1, 100)) < 60, "the margin is translucent shadow");
        QVERIFY(sameColour(picture.pixel(60, 20), "#27c799"));
        // Column 8 is the card's first column and column 7 the last shadow column, so together
        // they pin the card's left edge exactly.
        QVERIFY(sameColour(picture.pixel(8, 20), "#27c799"));
        QVERIFY(!sameColour(picture.pixel(7, 20), "#27c799"));
    }

    // Without a compositing manager nothing of the window may be translucent (it would show
    // black): the card fills the window inside a one-pixel line of the border colour.
    void drawsAOnePixelBorderWithoutCompositing()
    {
        // forCompositing picks the shadowed edge when compositing is available and the bordered
        // one when it is not.
        QCOMPARE(WindowEdge::forCompositing(true).shadow, true);
        QCOMPARE(WindowEdge::forCompositing(false).shadow, false);

        TarvoDesk_baseUi window;
        window.setFixedSize(300, 200);
        const WindowChrome chrome = WindowChrome::build(
            &window, ChromeOptions(QStringLiteral("提示"), QStringLiteral("关闭")), WindowEdge::bordered());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Bordered edge: a 1 px inset, so the card is 300 - 2 = 298 by 200 - 2 = 198.
        QCOMPARE(chrome.content->geometry(), QRect(1, 1, 298, 198));

        QImage picture(window.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        window.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        // The corners and the mid-points of the sides must all be the border colour, including the
        // far corner at (299, 199).
        for (const QPoint edge : {QPoint(0, 0), QPoint(0, 100), QPoint(150, 0), QPoint(299, 199), QPoint(150, 199)})
            QVERIFY2(sameColour(picture.pixel(edge), "#e5e5e5"),
                     qPrintable(QStringLiteral("edge %1,%2").arg(edge.x()).arg(edge.y())));
        QVERIFY(sameColour(picture.pixel(1, 20), "#27c799"));  // the title bar reaches the line
        QVERIFY(sameColour(picture.pixel(1, 1), "#27c799"));   // with square corners
        QVERIFY(sameColour(picture.pixel(1, 198), "#ffffff")); // and the white card below
    }

    void pressesOnFramesAndLabelsDragButtonsDoNot_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("moves");
        // Frames and labels move the window, while buttons keep the press for their click. The
        // body row has no body widget set, so the press lands on the body itself.
        QTest::newRow("title bar") << "title" << true;
        QTest::newRow("title label") << "titleLabel" << true;
        QTest::newRow("outer frame") << "frame" << true;
        QTest::newRow("empty body") << "body" << true;
        QTest::newRow("close button") << "closeButton" << false;
        QTest::newRow("minimise button") << "smallButton" << false;
    }

    void pressesOnFramesAndLabelsDragButtonsDoNot()
    {
        QFETCH(QString, target);
        QFETCH(bool, moves);
        TarvoDesk_baseUi window;
        window.setFixedSize(300, 200);
        const WindowChrome chrome = WindowChrome::build(
            &window,
            ChromeOptions(QStringLiteral("提示"), QStringLiteral("关闭")).withMinimise(QStringLiteral("最小化")),
            WindowEdge::shadowed());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QList<QWidget *> moved;
        // The handler records each window asked to move and returns true to report the move as
        // handled.
        tarvo::platform::setWindowMoveHandler([&](QWidget *w) {
            moved << w;
            return true;
        });
        auto *pressed = window.findChild<QWidget *>(target);
        QVERIFY(pressed);
        QSignalSpy closed(chrome.closeButton, &QPushButton::clicked);
        QSignalSpy minimised(chrome.minimiseButton, &QPushButton::clicked);
        // Inside the widget but clear of its children: the frame at its shadow edge.
        const QPoint at = target == QLatin1String("frame") ? QPoint(3, 100) : pressed->rect().center();
        // Moving by exactly startDragDistance is the smallest move that counts as a drag, so a
        // target that should move the window must do so here.
        QTest::mousePress(pressed, Qt::LeftButton, {}, at);
        QTest::mouseMove(pressed, at + QPoint(0, QApplication::startDragDistance()));
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, at + QPoint(0, QApplication::startDragDistance()));
        // An empty handler is put back so that no later test sees this recording one.
        tarvo::platform::setWindowMoveHandler({});

        QCOMPARE(moved.size(), moves ? 1 : 0);
        if (moves)
            QCOMPARE(moved.first(), &window);
        // A button press must end in exactly one click of that button and no move; a drag target
        // must click neither button.
        QCOMPARE(closed.count() + minimised.count(), moves ? 0 : 1);
    }
};

QTEST_MAIN(WindowChromeTest)
#include "tst_window_chrome.moc"
