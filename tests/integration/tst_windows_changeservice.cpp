/*
 * Opens ChangeService windows in request and confirm modes with their real pages, and checks what
 * a click in the page sends out through the window's signals. Data set before the page is ready is
 * kept and delivered once it is, and the newest value wins. The request window emits
 * changeServiceRun with the player, colleague and note joined by |tvCut|; the confirm window emits
 * changeServiceConfirmRun with a JSON answer carrying the colleague's message back plus a status.
 * The note is built to come through every layer of quoting between the C++ side, the page script
 * and JSON.
 */
#include "support/WebTest.h"

#include "common/Base64.h"
#include "common/Json.h"
#include "web/PageHost.h"
#include "web/base/PageCallText.h"
#include "windows/transfer/ChangeService.h"
#include "windows/widgets/LoadingCover.h"

#include <QPushButton>
#include <QWebEngineView>

using namespace tarvo;
using namespace tarvo::windows;

namespace {

// A player id of the form setPlayer accepts.
const QString kPlayer = QStringLiteral("g1___ch___p1");
// Base64 of a JSON array of colleagues, as setServerList takes it; the array includes the user's
// own uid.
const QString kColleagues = base64EncodeText(QStringLiteral(
    R"([{"uid":"me","nickName":"我自己"},{"uid":"c1","nickName":"小李"},{"uid":"c2","nickName":"小王"}])"));
// Quotes of both kinds, a backslash, a line break, a script line terminator and Chinese.
const QString kNote = QStringLiteral("玩家说 \"充值没到账\"\n他又说 '已经等了一天' \\ 请跟进") + QChar(0x2028) +
                      QStringLiteral("末行 |tvCut| 完");

// A colleague's request as the back end sends it: JSON text with a line break between members
// and the note escaped the JSON way (the line terminator stays a raw character, as JSON allows).
QString confirmationMessage(const QString &note)
{
    // Backslashes are escaped first, so those added for quotes and line breaks are not doubled;
    // U+2028 stays a raw character.
    QString escaped = note;
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\"))
        .replace(QLatin1String("\""), QLatin1String("\\\""))
        .replace(QLatin1String("\n"), QLatin1String("\\n"));
    // The line break after the first member is a real character between members, not inside a
    // string.
    return QStringLiteral("{\"changeNote\":\"%1\",\n\"serviceNickName\":\"小李\",\"serviceAvatarUrl\":\"\","
                          "\"serviceUid\":\"c1\",\"playerUid\":\"%2\"}")
        .arg(escaped, kPlayer);
}

} // namespace

// Both transfer windows with their real pages: what a click in the page sends to the workstation.
class ChangeServiceTest : public QObject {
    Q_OBJECT

private slots:
    void requestWindowSendsTheChosenColleagueAndTheNote()
    {
        ChangeService window(QString::fromLatin1(ChangeService::kRequestMode));
        QCOMPARE(window.windowTitle(), QStringLiteral("ChangeService"));
        QCOMPARE(window.size(), QSize(535, 400));
        QCOMPARE(window.windowFlags().toInt(), 0x4E80B);
        // A request window can be closed by its user.
        QVERIFY(!window.findChild<QPushButton *>("closeButton")->isHidden());

        QVERIFY(!window.loadingCover()->isHidden()); // from the start, before any showing
        // "system" and an empty string are refused and leave the player unchanged.
        QVERIFY(!window.setPlayer(QStringLiteral("system")));
        QVERIFY(!window.setPlayer(QString()));
        QCOMPARE(window.player(), QStringLiteral("system"));
        QVERIFY(window.setPlayer(kPlayer));
        window.setSelfUid(QStringLiteral("me"));
        // Both before the page is ready: the page must get the newer list.
        QVERIFY(!window.pageHost()->isReady());
        // Two lists before ready; only the second may reach the page.
        window.setServerList(base64EncodeText(QStringLiteral(R"([{"uid":"old","nickName":"旧"}])")));
        window.setServerList(kColleagues);
        window.showFadeIn();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The spinner covers the whole page while it loads, and goes with it loaded.
        QVERIFY(!window.loadingCover()->isHidden());
        // The cover has exactly the page view's geometry.
        QCOMPARE(window.loadingCover()->geometry(), window.pageHost()->view()->geometry());
        QVERIFY(waitPageReady(window.pageHost()));
        QVERIFY(!window.loadingCover()->isVisible());
        QTRY_COMPARE(pageText(window.pageHost(),
                              QStringLiteral("$('#colleagues li').map(function () { return this.dataset.uid; })"
                                             ".get().join(',')")),
                     QStringLiteral("me,c1,c2"));

        QSignalSpy requests(&window, &ChangeService::changeServiceRun);
        // Selects a colleague by its data-uid.
        QVERIFY(clickInPage(window.pageHost(), QStringLiteral("#colleagues li[data-uid=\"c1\"]")));
        QTRY_COMPARE(pageText(window.pageHost(), QStringLiteral("$('#colleagues .is-selected').attr('data-uid')")),
                     QStringLiteral("c1"));
        // escapeScriptLiteral lets the note go inside the single-quoted script string unchanged,
        // line terminator included.
        evaluate(window.pageHost()->page(),
                 QStringLiteral("$('#note').val('%1')").arg(web::escapeScriptLiteral(kNote)));
        QVERIFY(clickInPage(window.pageHost(), QStringLiteral("#transfer")));
        QVERIFY(requests.wait(10000));
        QCOMPARE(requests.count(), 1);
        // The note itself contains |tvCut|, so a reader of this string has to take the first two
        // fields and keep all the rest as the note.
        QCOMPARE(requests.first().first().toString(), kPlayer + "|tvCut|c1|tvCut|" + kNote);
        // The request window stays up while the colleague decides.
        QVERIFY(window.isVisible());

        QTest::mouseClick(window.findChild<QPushButton *>("closeButton"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    void confirmationWindowAnswersWithTheMessageIntact_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("recStatus");
        // Accept answers with status 1, refuse with 0.
        QTest::newRow("accept") << "#accept"
                                << "1";
        QTest::newRow("refuse") << "#refuse"
                                << "0";
    }

    void confirmationWindowAnswersWithTheMessageIntact()
    {
        QFETCH(QString, button);
        QFETCH(QString, recStatus);

        ChangeService window(QString::fromLatin1(ChangeService::kConfirmMode));
        QVERIFY(window.isConfirmation());
        // The receiving agent has to answer.
        QVERIFY(window.findChild<QPushButton *>("closeButton")->isHidden());

        // Delivered before the page is ready, and it must still arrive.
        window.setChangeConfirm(confirmationMessage(kNote)); // before the page is ready
        window.showFadeIn();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(waitPageReady(window.pageHost()));
        QTRY_COMPARE(pageText(window.pageHost(), QStringLiteral("$('#note').val()")), kNote);
        QCOMPARE(pageText(window.pageHost(), QStringLiteral("$('#handover').text()")),
                 QStringLiteral("[小李] 向您转交了一位玩家"));

        // Escape does not close the confirm window.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());

        QSignalSpy answers(&window, &ChangeService::changeServiceConfirmRun);
        QVERIFY(clickInPage(window.pageHost(), button));
        QVERIFY(answers.wait(10000));
        QCOMPARE(answers.count(), 1);
        // Answering closes the window.
        QVERIFY(!window.isVisible());

        Json::Object answered;
        QVERIFY(answered.parse(Json::utf8(answers.first().first().toString())));
        QCOMPARE(Json::qstr(answered.get<Json::String>("changeNote")), kNote);
        QCOMPARE(Json::qstr(answered.get<Json::String>("recStatus")), recStatus);
        QCOMPARE(Json::qstr(answered.get<Json::String>("serviceUid")), QStringLiteral("c1"));
        QCOMPARE(Json::qstr(answered.get<Json::String>("playerUid")), kPlayer);
        // Six members: the message's five plus recStatus.
        QCOMPARE(answered.size(), std::size_t(6));

        // The next request reaches the page that is ready at once.
        window.setChangeConfirm(confirmationMessage(QStringLiteral("第二位玩家")));
        QTRY_COMPARE(pageText(window.pageHost(), QStringLiteral("$('#note').val()")), QStringLiteral("第二位玩家"));
    }

    void unreadableRequestCanStillBeClosed()
    {
        ChangeService window(QString::fromLatin1(ChangeService::kConfirmMode));
        window.setChangeConfirm(confirmationMessage(QStringLiteral("第一位玩家")));
        window.showFadeIn();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(waitPageReady(window.pageHost()));
        QTRY_COMPARE(pageText(window.pageHost(), QStringLiteral("String($('#request').prop('hidden'))")),
                     QStringLiteral("false"));

        // Text that fails to parse switches the page to its #nothing state.
        window.setChangeConfirm(QStringLiteral("{\"changeNote\": oops"));
        QTRY_COMPARE(pageText(window.pageHost(), QStringLiteral("String($('#nothing').prop('hidden'))")),
                     QStringLiteral("false"));
        QSignalSpy answers(&window, &ChangeService::changeServiceConfirmRun);
        QVERIFY(clickInPage(window.pageHost(), QStringLiteral("#close")));
        QTRY_VERIFY(!window.isVisible());
        // Closing sends no answer.
        QCOMPARE(answers.count(), 0);
    }
};

// The .moc include is needed because a Q_OBJECT class is declared in this source file.
TARVO_WEB_TEST_MAIN(ChangeServiceTest)
#include "tst_windows_changeservice.moc"
