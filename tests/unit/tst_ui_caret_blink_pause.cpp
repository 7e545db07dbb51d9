#include "ui/CaretBlinkPause.h"

#include <QSignalSpy>
#include <QStyleHints>
#include <QTextEdit>
#include <QtTest>

using namespace tarvo::ui;

namespace {

// Counts the paints of a widget: a blinking caret repaints the text area at every toggle.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// The caret blinks after input and stops blinking (stays drawn) once the agent has paused, so an
// idle window is not repainted twice a second; the next input brings the blinking back.
class CaretBlinkPauseTest : public QObject {
    Q_OBJECT

private slots:
    void blinksAfterInputAndRestsWhenIdle()
    {
        QStyleHints *hints = QGuiApplication::styleHints();
        const int platformFlash = hints->cursorFlashTime();
        QVERIFY(platformFlash > 0);

        QTextEdit edit;
        PaintCounter counter;
        edit.viewport()->installEventFilter(&counter);
        edit.show();
        edit.activateWindow();
        edit.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&edit));

        QSignalSpy changed(hints, &QStyleHints::cursorFlashTimeChanged);
        {
            CaretBlinkPause pause(300);
            QVERIFY(changed.wait());
            QCOMPARE(hints->cursorFlashTime(), 0);

            // Resting: the text area is not repainted any more (it toggled twice in this time).
            counter.paints = 0;
            QTest::qWait(platformFlash + 200);
            QVERIFY2(counter.paints <= 1, qPrintable(QString::number(counter.paints)));

            // Typing brings the blinking back at once and still reaches the text.
            QTest::keyClick(&edit, Qt::Key_A);
            QCOMPARE(hints->cursorFlashTime(), platformFlash);
            QCOMPARE(edit.toPlainText(), QStringLiteral("a"));
            QVERIFY(changed.wait());
            QCOMPARE(hints->cursorFlashTime(), 0);

            // A click does too.
            QTest::mouseClick(edit.viewport(), Qt::LeftButton);
            QCOMPARE(hints->cursorFlashTime(), platformFlash);
        }
        // Gone, it leaves the platform's flash time.
        QCOMPARE(hints->cursorFlashTime(), platformFlash);
    }
};

QTEST_MAIN(CaretBlinkPauseTest)
#include "tst_ui_caret_blink_pause.moc"
