/*
 * Drives the singleton message box and close-confirmation dialog through their public calls and
 * through real mouse and key events; it also checks the elided message label and the arrival
 * toast's tool tip. TvMessageBox::instance and CloseConfirm::instance return the same objects for
 * the whole run, so cleanup resets both after each test and every test starts from a hidden box
 * with no waiting code. Answers are observed with QSignalSpy on okButtonClick and closeButtonClick
 * and compared as lists of the integer codes they carried. A small step language replays sequences
 * of shows and answers, to pin which code the last show leaves for the answer.
 */
#include "windows/dialogs/CloseConfirm.h"
#include "windows/dialogs/MessageCallbackType.h"
#include "windows/dialogs/TvMessageBox.h"
#include "windows/small/TipsPush.h"
#include "windows/widgets/ElidedLabel.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QtTest>

using namespace tarvo::windows;

using Codes = QList<int>;

// The message box and the close confirmation: which answer reports which code, and when.
class DialogsTest : public QObject {
    Q_OBJECT

    static Codes codes(const QSignalSpy &spy)
    {
        // Collects the first argument of each recorded emission as an int, in emission order; an
        // empty spy gives an empty list.
        Codes out;
        for (const QList<QVariant> &args : spy)
            out << args.value(0).toInt();
        return out;
    }

    static void click(QWidget *dialog, const char *name)
    {
        // Finds the control by object name and clicks its centre, so the click goes through the
        // real widget rather than straight to a slot.
        auto *widget = dialog->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(widget, name);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // What a tool tip shows: Qt draws it as rich text whenever it looks like markup.
    static QString shownToolTip(const QString &toolTip)
    {
        // A plain tool tip is returned as it is. One that Qt would take as markup is turned into
        // plain text, so an escaped tool tip compares equal to the raw text it shows.
        if (!Qt::mightBeRichText(toolTip))
            return toolTip;
        QTextDocument document;
        document.setHtml(toolTip);
        return document.toPlainText();
    }

private slots:
    void cleanup()
    {
        // A plain notice answered: hidden, no code left, no countdown; nothing is reported.
        TvMessageBox *box = TvMessageBox::instance();
        // Runs after every test function; the singletons outlive each test, so a box left showing
        // or a waiting code would otherwise leak into the next one.
        box->showMessage(QString());
        box->okClick();
        CloseConfirm::instance()->closeClick();
    }

    void messageBoxHasItsFixedFace()
    {
        TvMessageBox *box = TvMessageBox::instance();
        // instance hands out one shared object: a second call returns the same pointer.
        QCOMPARE(TvMessageBox::instance(), box);
        QCOMPARE(box->objectName(), QStringLiteral("TvMessageBox"));
        QCOMPARE(box->windowTitle(), QStringLiteral("MessageBox"));
        QCOMPARE(box->size(), QSize(340, 155));
        // The whole flag set is compared as one integer, so adding or dropping any single flag
        // fails here.
        QCOMPARE(box->windowFlags().toInt(), 0x4E80B);
        QVERIFY(!box->isModal());
        QCOMPARE(box->findChild<QLabel *>("titleLabel")->text(), QStringLiteral("提示"));
        QCOMPARE(box->findChild<QPushButton *>("okButton")->text(), QStringLiteral("确定"));
        QCOMPARE(box->findChild<QPushButton *>("closeButton")->toolTip(), QStringLiteral("关闭"));
    }

    // Steps: "plain", "timed <ms>", "ask <code>", "ok", "close" (title-bar button), "escape",
    // "expire" (wait until the countdown has closed the box).
    void answersReportTheCodeOfTheLastShow_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<Codes>("ok");
        QTest::addColumn<Codes>("closed");
        QTest::addColumn<bool>("visible");

        // Plain notices report nothing whichever way they are closed; a question reports its code
        // on okButtonClick when OK is pressed, and on closeButtonClick when it is closed or
        // escaped.
        QTest::newRow("plain notice, OK") << QStringList{"plain", "ok"} << Codes{} << Codes{} << false;
        QTest::newRow("plain notice, close") << QStringList{"plain", "close"} << Codes{} << Codes{} << false;
        QTest::newRow("question 1, OK") << QStringList{"ask 1", "ok"} << Codes{1} << Codes{} << false;
        QTest::newRow("question 7, OK") << QStringList{"ask 7", "ok"} << Codes{7} << Codes{} << false;
        QTest::newRow("question 8, OK") << QStringList{"ask 8", "ok"} << Codes{8} << Codes{} << false;
        QTest::newRow("question 1, close") << QStringList{"ask 1", "close"} << Codes{} << Codes{1} << false;
        QTest::newRow("question 7, close") << QStringList{"ask 7", "close"} << Codes{} << Codes{7} << false;
        QTest::newRow("question 8, close") << QStringList{"ask 8", "close"} << Codes{} << Codes{8} << false;
        QTest::newRow("question 4, OK") << QStringList{"ask 4", "ok"} << Codes{4} << Codes{} << false;
        QTest::newRow("question 4, close") << QStringList{"ask 4", "close"} << Codes{} << Codes{4} << false;
        QTest::newRow("question 5, close") << QStringList{"ask 5", "close"} << Codes{} << Codes{5} << false;
        QTest::newRow("question 5, Escape") << QStringList{"ask 5", "escape"} << Codes{} << Codes{5} << false;
        QTest::newRow("question 8, Escape") << QStringList{"ask 8", "escape"} << Codes{} << Codes{8} << false;
        // A later show replaces the waiting code: a plain notice clears it, a second question
        // overwrites it, and a timed notice clears it so that its expiry reports nothing.
        QTest::newRow("notice drops the waiting code")
            << QStringList{"ask 4", "plain", "ok"} << Codes{} << Codes{} << false;
        QTest::newRow("second question replaces the first")
            << QStringList{"ask 4", "ask 8", "ok"} << Codes{8} << Codes{} << false;
        QTest::newRow("second question's code is the one closed")
            << QStringList{"ask 5", "ask 1", "close"} << Codes{} << Codes{1} << false;
        QTest::newRow("question stops the countdown")
            << QStringList{"timed 20", "ask 1", "no countdown", "ok"} << Codes{1} << Codes{} << false;
        // This is the only row left visible, since nothing answers the plain notice and its
        // countdown was stopped.
        QTest::newRow("notice stops the countdown")
            << QStringList{"timed 20", "plain", "no countdown"} << Codes{} << Codes{} << true;
        QTest::newRow("timed notice over a question closes silently")
            << QStringList{"ask 4", "timed 20", "expire"} << Codes{} << Codes{} << false;
        QTest::newRow("timed notice answered early") << QStringList{"timed 5000", "ok"} << Codes{} << Codes{} << false;
        QTest::newRow("countdown restarts with the next timed notice")
            << QStringList{"timed 5000", "timed 20", "expire"} << Codes{} << Codes{} << false;
        // One answer spends the code: the plain notice and second OK that follow report nothing
        // more, so only {4} is seen.
        QTest::newRow("one answer per question")
            << QStringList{"ask 4", "ok", "plain", "ok"} << Codes{4} << Codes{} << false;
    }

    void answersReportTheCodeOfTheLastShow()
    {
        QFETCH(QStringList, steps);
        QFETCH(Codes, ok);
        QFETCH(Codes, closed);
        QFETCH(bool, visible);

        TvMessageBox *box = TvMessageBox::instance();
        QSignalSpy okSpy(box, &TvMessageBox::okButtonClick);
        QSignalSpy closeSpy(box, &TvMessageBox::closeButtonClick);
        for (const QString &step : steps) {
            // Splits a step at its first blank, so "ask 7" gives the verb ask and the number 7. A
            // step with no number, or with a second word that is not a number, gives 0, which is
            // why "no countdown" parses as the verb no.
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            const int number = step.section(QLatin1Char(' '), 1, 1).toInt();
            if (verb == QLatin1String("plain")) {
                box->showMessage(QStringLiteral("已发送在线广播"));
            } else if (verb == QLatin1String("timed")) {
                // A timed notice starts the countdown and clears any code left by an earlier
                // question.
                box->showTimedMessage(QStringLiteral("图片已添加到剪贴板"), number);
                QVERIFY(box->isCountingDown());
                QCOMPARE(box->callbackType(), MessageCallbackType::None);
            } else if (verb == QLatin1String("ask")) {
                box->showCallbackMessage(QStringLiteral("是否退出并切换帐号?"), number);
                // callbackType holds the code just passed, which the next answer reports.
                QCOMPARE(box->callbackType(), number);
            } else if (verb == QLatin1String("no")) {
                QVERIFY(!box->isCountingDown());
                QVERIFY(box->isVisible());
            } else if (verb == QLatin1String("ok")) {
                QVERIFY(box->isVisible());
                click(box, "okButton");
            } else if (verb == QLatin1String("close")) {
                QVERIFY(box->isVisible());
                click(box, "closeButton");
            } else if (verb == QLatin1String("escape")) {
                // Escape is expected to report the same way as the title-bar close button.
                QTest::keyClick(box, Qt::Key_Escape);
            } else if (verb == QLatin1String("expire")) {
                QVERIFY(box->isVisible());
                // Waits up to 2000 ms for the countdown to hide the box, so only short timed rows
                // such as 20 ms may end with expire.
                QTRY_VERIFY_WITH_TIMEOUT(!box->isVisible(), 2000);
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
            }
        }
        QCOMPARE(codes(okSpy), ok);
        QCOMPARE(codes(closeSpy), closed);
        QCOMPARE(box->isVisible(), visible);
    }

    void showingAVisibleBoxOnlyChangesItsText()
    {
        TvMessageBox *box = TvMessageBox::instance();
        box->showMessage(QStringLiteral("正在下载高清原图..."));
        QVERIFY(QTest::qWaitForWindowExposed(box));
        // QTRY_COMPARE waits for the fade-in to reach full opacity; the later show must leave the
        // opacity at 1.0 rather than start the fade again.
        QTRY_COMPARE(box->windowOpacity(), 1.0);
        box->showCallbackMessage(QStringLiteral("您需要先提交工单方可结束会话"), MessageCallbackType::OpenOrderSubmit);
        QCOMPARE(box->windowOpacity(), 1.0);
        QCOMPARE(box->message(), QStringLiteral("您需要先提交工单方可结束会话"));
    }

    void longTextIsCutAtTheLabelsEdge()
    {
        TvMessageBox *box = TvMessageBox::instance();
        // Six repeats overflow the label's width and the newline adds a second line; the label
        // must fold both into one elided line.
        const QString text =
            QStringLiteral("您今日尚未进行签到,是否点击签到?").repeated(6) + QStringLiteral("\n第二行");
        box->showMessage(text);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        auto *label = box->findChild<ElidedLabel *>("messageLabel");
        QVERIFY(label->isElided());
        // 0x2026 is the horizontal ellipsis character that the elided text ends with.
        QVERIFY(label->text().endsWith(QChar(0x2026)));
        QVERIFY(!label->text().contains(QLatin1Char('\n')));
        // The shown text must fit within the label's content width, measured with the label's own
        // font.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
        // The full text, newline included, is kept in the tool tip.
        QCOMPARE(shownToolTip(label->toolTip()), text);
        // The box keeps its fixed size whatever the length of the text.
        QCOMPARE(box->size(), QSize(340, 155));

        box->showMessage(QStringLiteral("已发送在线广播"));
        // A short message on the same label clears the elided state and shows the text whole.
        QVERIFY(!label->isElided());
        QCOMPARE(label->text(), QStringLiteral("已发送在线广播"));
    }

    // Notices, role names and nicknames come from outside: the message box, its tool tip and the
    // arrival toast's tool tip show them as the characters they are, never as markup.
    void outsideTextIsShownAsItsCharacters()
    {
        // The text holds tags that a rich-text label would render, including an image tag.
        const QString markup = QStringLiteral("<b>x</b><img src=x>");
        TvMessageBox *box = TvMessageBox::instance();
        box->showMessage(markup);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        auto *label = box->findChild<ElidedLabel *>("messageLabel");
        // The PlainText format makes the label show the tags as literal characters.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), markup);

        // Eight repeats make the markup long enough to be elided, and the entity and link it adds
        // put the tool tip's escaping to the test as well.
        const QString longMarkup = markup + QStringLiteral(" <i>a &amp; b</i>  <a href=x>y</a>").repeated(8);
        box->showMessage(longMarkup);
        QVERIFY(label->isElided());
        QCOMPARE(shownToolTip(label->toolTip()), longMarkup);

        TipsPush toast;
        // A fixed available area keeps the toast's placement independent of the screen the test
        // runs on.
        toast.setAvailableArea([] { return QRect(0, 0, 1280, 800); });
        toast.slideIn(QStringLiteral("p1"), markup, 60000);
        QCOMPARE(shownToolTip(toast.button("showTips")->toolTip()), markup);
    }

    void closeConfirmHasItsFixedFace()
    {
        CloseConfirm *dialog = CloseConfirm::instance();
        QCOMPARE(CloseConfirm::instance(), dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("CloseConfirm"));
        QCOMPARE(dialog->size(), QSize(366, 240));
        // The same flag value as the message box.
        QCOMPARE(dialog->windowFlags().toInt(), 0x4E80B);
        QCOMPARE(dialog->findChild<QLabel *>("titleLabel")->text(), QStringLiteral("关闭确认"));
        QCOMPARE(dialog->findChild<QPushButton *>("closeButton")->toolTip(), QStringLiteral("关闭"));
        QCOMPARE(dialog->findChild<QRadioButton *>("quitRadio")->text(), QStringLiteral("关闭Tarvo云客服"));
        QCOMPARE(dialog->findChild<QRadioButton *>("smallRadio")->text(), QStringLiteral("最小化到托盘，不关闭程序"));
        QCOMPARE(dialog->findChild<QPushButton *>("okButton")->text(), QStringLiteral("确定"));
    }

    // With players in session the dialog names how many, on a line that fits; with none it is silent.
    void closeConfirmNamesThePlayersInSession()
    {
        CloseConfirm *dialog = CloseConfirm::instance();
        auto *line = dialog->findChild<QLabel *>("sessionsLabel");
        dialog->setNeedSign(QStringLiteral("1"));
        dialog->setPlayersInSession(12);
        dialog->showFadeIn();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("当前还有12位玩家正在会话中"));
        QWidget *body = dialog->findChild<QWidget *>("body");
        const QRect ok = dialog->findChild<QPushButton *>("okButton")->geometry();
        // Both widgets are laid out in the body, so the label's bottom must lie above the button's
        // top.
        QVERIFY2(line->geometry().bottom() < ok.top(), "the line stands above the confirm button");
        QVERIFY(body->rect().contains(ok));
        // Setting zero hides the line at once, while the dialog is still shown.
        dialog->setPlayersInSession(0);
        QVERIFY(!line->isVisible());
        dialog->closeClick();
    }

    void needSignChoosesThePrompt_data()
    {
        QTest::addColumn<QString>("needSign");
        QTest::addColumn<bool>("reminder");
        // Only the exact string "1" asks for the sign-out reminder; "0", an empty string, other
        // words and "1" with a leading blank all keep the ordinary prompt.
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("other") << "true" << false;
        QTest::newRow("1 with a blank") << " 1" << false;
    }

    void needSignChoosesThePrompt()
    {
        QFETCH(QString, needSign);
        QFETCH(bool, reminder);
        CloseConfirm *dialog = CloseConfirm::instance();
        // From the opposite state, so the row shows a change.
        dialog->setNeedSign(reminder ? QStringLiteral("0") : QStringLiteral("1"));
        dialog->setNeedSign(needSign);
        dialog->showFadeIn();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto *ordinary = dialog->findChild<QLabel *>("tipsLabel");
        auto *signOut = dialog->findChild<QLabel *>("signTipsLabel");
        QCOMPARE(ordinary->text(), QStringLiteral("您点击了关闭按钮，您是想："));
        QCOMPARE(signOut->text(), QStringLiteral("请确定是否已完成签出，继续："));
        // Both texts are fixed; needSign only picks which of the two labels is shown.
        QCOMPARE(signOut->isVisible(), reminder);
        QCOMPARE(ordinary->isVisible(), !reminder);
        // Both stand in the same place, at the top of the body.
        QWidget *body = dialog->findChild<QWidget *>("body");
        // The shown prompt's top equals the body layout's top margin, so swapping labels never
        // shifts it.
        QCOMPARE((reminder ? signOut : ordinary)->mapTo(body, QPoint(0, 0)).y(),
                 body->layout()->contentsMargins().top());
    }

    void closeConfirmAnswers_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<Codes>("reported");
        // Closing from the title bar, or choosing an option alone, reports nothing; only a choice
        // followed by OK reports that choice's code.
        QTest::newRow("title-bar close") << "closeButton" << false << Codes{};
        // An option only chooses: a stray click never ends the program or hides the window.
        QTest::newRow("an option alone") << "quitRadio" << false << Codes{};
        QTest::newRow("confirm without a choice") << "okButton" << false << Codes{};
        QTest::newRow("close the program") << "quitRadio" << true << Codes{MessageCallbackType::QuitApplication};
        QTest::newRow("minimise to the tray") << "smallRadio" << true << Codes{MessageCallbackType::MinimizeToTray};
    }

    void closeConfirmAnswers()
    {
        QFETCH(QString, control);
        QFETCH(bool, confirmed);
        QFETCH(Codes, reported);
        CloseConfirm *dialog = CloseConfirm::instance();
        // Twice: the dialog is reused, and a choice made before must not change the next answer.
        for (int round = 0; round < 2; ++round) {
            // A fresh spy each round, so the second round's codes are counted on their own.
            QSignalSpy answers(dialog, &CloseConfirm::okButtonClick);
            // The ordinary prompt is chosen, so the sign state left by earlier tests cannot change
            // the dialog.
            dialog->setNeedSign(QStringLiteral("0"));
            dialog->showFadeIn();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            click(dialog, qPrintable(control));
            if (confirmed)
                click(dialog, "okButton");
            // The dialog stays open after a lone option click or an OK with no choice; it is
            // hidden after the title-bar close or a confirmed choice.
            QCOMPARE(dialog->isVisible(), !confirmed && control != QLatin1String("closeButton"));
            QCOMPARE(codes(answers), reported);
            // Hides the dialog before the next round or the next test.
            dialog->closeClick();
        }
        // lastAnswer still holds the confirmed choice's code after the dialog has been closed.
        if (!reported.isEmpty())
            QCOMPARE(dialog->lastAnswer(), reported.first());
    }
};

QTEST_MAIN(DialogsTest)
#include "tst_windows_dialogs.moc"
