/*
 * Tests the parts of the player windows that can run without a loaded page: the bridges'
 * page-facing slots, the note dialog opened through PlayerWindows, the look-up's choice of view
 * and script, the detail page's first calls and the resize grip's arithmetic. Page scripts are
 * caught by a RecordedPage, whose scripts list holds each script the code ran. seedPlayer supplies
 * one player whose fields carry quotes, a newline and non-ASCII text, so that quoting and encoding
 * are put to the test.
 */
#include "support/RecordedPage.h"

#include "common/Base64.h"
#include "common/Json.h"
#include "web/base/PageCall.h"
#include "windows/player/InputTag.h"
#include "windows/player/LookUp.h"
#include "windows/player/PlayerDetail.h"
#include "windows/player/PlayerDetailData.h"
#include "windows/player/PlayerWindows.h"
#include "windows/player/SetPlayerNote.h"

#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::windows;

Q_DECLARE_METATYPE(const QMetaObject *)

namespace {

// The token and role name hold an apostrophe, double quotes and a newline, so the tests can see
// whether they survive script quoting and JSON encoding.
PlayerDetailData seedPlayer()
{
    PlayerDetailData data;
    data.uid = QStringLiteral("10002");
    data.token = QStringLiteral("tok'en");
    data.playerUid = QStringLiteral("dragon___ios___90001");
    data.playerProductCode = QStringLiteral("dragon");
    data.userChannel = QStringLiteral("App Store");
    data.roleName = QStringLiteral("傲天 \"战神\"\n");
    data.roleServer = QStringLiteral("一区 烈焰");
    data.roleBalance = QStringLiteral("1280");
    data.deviceId = QStringLiteral("A1B2C3D4E5F60718293A");
    data.deviceName = QStringLiteral("iPhone 14");
    data.deviceOs = QStringLiteral("iOS 17.2");
    data.username = QStringLiteral("long_aotian");
    return data;
}

} // namespace

// The player windows' behaviour that needs no page: what the main window's openings do, the note
// dialog's answers, the look-up's choice of view, the detail page's starting calls and the grip.
class PlayerWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void bridgesOfferExactlyThePageFacingSlots_data()
    {
        QTest::addColumn<const QMetaObject *>("bridge");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("player detail") << &PlayerDetailBridge::staticMetaObject
                                       << QStringList{"clickDragWindow()", "closeSelf()", "lastTag(QString)",
                                                      "webViewLoadEnd(bool)"};
        QTest::newRow("look-up") << &InputTagBridge::staticMetaObject
                                 << QStringList{"closeClick()", "webViewLoadEnd(bool)"};
    }

    void bridgesOfferExactlyThePageFacingSlots()
    {
        QFETCH(const QMetaObject *, bridge);
        QFETCH(QStringList, expected);

        // Same rule as for the other bridges: a direct QObject subclass with public slots only and
        // no properties of its own.
        QCOMPARE(bridge->superClass(), &QObject::staticMetaObject);
        QStringList found;
        for (int i = bridge->methodOffset(); i < bridge->methodCount(); ++i) {
            const QMetaMethod method = bridge->method(i);
            QVERIFY(method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Public);
            found << QString::fromLatin1(method.methodSignature());
        }
        // Only the found list is sorted, so each expected list must already be written in sorted
        // order.
        found.sort();
        QCOMPARE(found, expected);
        QCOMPARE(bridge->propertyCount(), bridge->propertyOffset());
    }

    void noteRequestsNeedExactlyTwoFields_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("note");
        // A note request is the uid and the note joined by |@|. It opens the dialog only when it
        // splits into exactly two fields, and an empty note still counts as a field.
        QTest::newRow("uid and note") << "u|@|n" << true << "u"
                                      << "n";
        QTest::newRow("empty note") << "dragon___ios___90001|@|" << true << "dragon___ios___90001"
                                    << "";
        QTest::newRow("no separator") << "u" << false << ""
                                      << "";
        QTest::newRow("three fields") << "u|@|a|@|b" << false << ""
                                      << "";
        QTest::newRow("empty") << "" << false << ""
                               << "";
    }

    void noteRequestsNeedExactlyTwoFields()
    {
        QFETCH(QString, request);
        QFETCH(bool, opens);
        QFETCH(QString, uid);
        QFETCH(QString, note);

        QWidget mainWindow;
        mainWindow.setGeometry(200, 100, 1000, 700);
        // The main window is passed in, and its geometry places the dialog.
        PlayerWindows windows(api::DataFolder(QDir::tempPath()), nullptr, &mainWindow);
        QSignalSpy changes(&windows, &PlayerWindows::changeNoteNameEnd);
        // changePlayerNote returns whether the dialog opened; a refused request creates no dialog.
        QCOMPARE(windows.changePlayerNote(request), opens);
        if (!opens) {
            QVERIFY(!windows.noteDialog());
            return;
        }
        SetPlayerNote *dialog = windows.noteDialog();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("setPlayerNote"));
        QCOMPARE(dialog->size(), QSize(340, 155));
        QCOMPARE(dialog->windowFlags().toInt(), 0x4E80B);
        // The dialog sits at the main window's position plus fixed offsets: (200 + 500 - 160, 100
        // + 350 - 70) = (540, 380).
        QCOMPARE(dialog->pos(), QPoint(mainWindow.x() + 500 - 160, mainWindow.y() + 350 - 70));
        QCOMPARE(dialog->playerUid(), uid);
        QCOMPARE(dialog->input()->text(), note);
        // The note field takes at most 255 characters.
        QCOMPARE(dialog->input()->maxLength(), 255);

        // Unchanged: closes silently. Changed: one change, passed on through the facade.
        dialog->okClick();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(changes.count(), 0);
        // Reopening with the same request fills in the old note again before this edit.
        QVERIFY(windows.changePlayerNote(request));
        dialog->input()->setText(QStringLiteral("新备注"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("okButton"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(changes.count(), 1);
        // The change is reported once, as the player uid followed by the new note.
        QCOMPARE(changes.first(), (QList<QVariant>{uid, QStringLiteral("新备注")}));

        // The close button never reports.
        QVERIFY(windows.changePlayerNote(request));
        dialog->input()->setText(QStringLiteral("不要了"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("closeButton"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(changes.count(), 1);
        // Hides every player window so that nothing stays shown after the test.
        windows.hideAll();
    }

    void noteHoldingTheSeparatorIsRefused()
    {
        SetPlayerNote dialog;
        QSignalSpy changes(&dialog, &SetPlayerNote::changeNoteNameEnd);
        // openOver takes the rectangle to place the dialog over, plus the uid and the current
        // note.
        dialog.openOver(QRect(0, 0, 800, 600), NoteRequest{QStringLiteral("u"), QStringLiteral("old")});
        dialog.input()->setText(QStringLiteral("a|@|b"));
        dialog.okClick();
        // A note containing the separator is refused: the dialog stays open, no change is reported
        // and the refusal label says why.
        QVERIFY(dialog.isVisible());
        QCOMPARE(changes.count(), 0);
        QCOMPARE(dialog.findChild<QLabel *>("refusalLabel")->text(), QStringLiteral("备注不能包含 |@|"));

        // A single bar is not the separator, so this note is accepted and reported as typed.
        dialog.input()->setText(QStringLiteral("a|b"));
        dialog.okClick();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().at(1).toString(), QStringLiteral("a|b"));
    }

    void lookUpShowsTheViewOfTheLinkType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("script");
        // Types 1, 2 and 3 choose the phone, order and e-mail views. Orders also pass the uid,
        // token and product code, and every argument is single-quoted, with any apostrophe escaped
        // by a backslash.
        QTest::newRow("phone") << "1"
                               << "13812345678"
                               << "电话往来显示"
                               << "showPhone('13812345678')";
        QTest::newRow("order") << "2"
                               << "88620151214000000000003002"
                               << "订单小助手"
                               << "showOrder('10002','tok\\'en','dragon','88620151214000000000003002')";
        QTest::newRow("e-mail") << "3"
                                << "a'b@example.com"
                                << "快捷小邮箱"
                                << "showEmail('a\\'b@example.com')";
        // Any other type, numeric or not, gives an empty title, runs no script and logs a warning.
        QTest::newRow("unknown type") << "4"
                                      << "x"
                                      << ""
                                      << "";
        QTest::newRow("not a number") << "phone"
                                      << "x"
                                      << ""
                                      << "";
    }

    void lookUpShowsTheViewOfTheLinkType()
    {
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(QString, title);
        QFETCH(QString, script);

        web::fakes::RecordedPage page;
        LookUp lookUp(page);
        if (title.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("look-up of an unknown kind ignored"));
        QCOMPARE(
            lookUp.showTipTag(type, value, QStringLiteral("10002"), QStringLiteral("tok'en"), QStringLiteral("dragon")),
            title);
        // A look-up runs at most one script.
        QCOMPARE(page.scripts, script.isEmpty() ? QStringList() : QStringList{script});
    }

    void detailOpensForPlayersOnly()
    {
        PlayerWindows windows(api::DataFolder(QDir::tempPath()), nullptr, nullptr);
        PlayerDetailData colleague = seedPlayer();
        colleague.playerUid = QStringLiteral("10003");
        // A service account, marked by isService, is not a player.
        colleague.isService = true;
        // openPlayerDetail refuses it, and no detail window is created.
        QVERIFY(!windows.openPlayerDetail(colleague));
        QVERIFY(!windows.playerDetail());
        windows.hideAll();
    }

    void detailPageStartsWithThePlayerTheTabAndTheSize()
    {
        // The start calls, in order, load the player data, select the tab named payDiv and send
        // the window size.
        const QList<web::PageCall> calls = playerDetailStartCalls(seedPlayer(), QStringLiteral("payDiv"),
                                                                  QSize(PlayerDetail::kWidth, PlayerDetail::kHeight));
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls[0].functionName(), QStringLiteral("loadUserData"));
        QCOMPARE(calls[1].script(), QStringLiteral("selectTag('payDiv')"));
        QCOMPARE(calls[2].script(), QStringLiteral("resize('6','-22')"));

        // The first argument of loadUserData is base64 text, which must decode to JSON containing
        // no tab characters.
        const std::optional<QString> text = base64DecodeText(calls[0].arguments().value(0));
        QVERIFY(text);
        QVERIFY(!text->contains(QLatin1Char('\t')));
        Json::Object user;
        QVERIFY(user.parse(Json::utf8(*text)));
        // Exactly the twelve fields of the seed player, each with a matching value, so no field is
        // added or dropped.
        QCOMPARE(user.size(), std::size_t(12));
        const PlayerDetailData data = seedPlayer();
        const QList<QPair<const char *, QString>> expected = {{"uid", data.uid},
                                                              {"token", data.token},
                                                              {"playerUid", data.playerUid},
                                                              {"playerProductCode", data.playerProductCode},
                                                              {"userChannel", data.userChannel},
                                                              {"roleName", data.roleName},
                                                              {"roleServer", data.roleServer},
                                                              {"roleBalance", data.roleBalance},
                                                              {"deviceId", data.deviceId},
                                                              {"deviceName", data.deviceName},
                                                              {"deviceOs", data.deviceOs},
                                                              {"username", data.username}};
        for (const auto &[key, value] : expected)
            QCOMPARE(Json::qstr(user.get<Json::String>(key)), value);
    }

    void gripGrowsWithinTheScreenAndNeverBelowTheFirstSize_data()
    {
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("grownTo");
        // 526 x 588 is the first size, and also the smallest size the grip allows.
        const QSize first(526, 588);
        // Pressed at (1000, 700) on a 1600 px wide screen.
        QTest::newRow("grow") << QPoint(1100, 760) << first << QSize(626, 648);
        // The width stops at the 1600 px screen width, and the height stays at 588 because there
        // is no vertical move.
        QTest::newRow("right beyond the screen") << QPoint(5000, 700) << first << QSize(1600, 588);
        // Moving far left and up would shrink the window below the first size, so 800 x 900 falls
        // back to 526 x 588.
        QTest::newRow("far left and up") << QPoint(-3000, -2000) << QSize(800, 900) << first;
        // Within bounds the size follows the pointer: 100 px left and 50 px up take 800 x 900 to
        // 700 x 850.
        QTest::newRow("shrink a little") << QPoint(900, 650) << QSize(800, 900) << QSize(700, 850);
        QTest::newRow("no move") << QPoint(1000, 700) << first << first;
    }

    void gripGrowsWithinTheScreenAndNeverBelowTheFirstSize()
    {
        QFETCH(QPoint, to);
        QFETCH(QSize, window);
        QFETCH(QSize, grownTo);
        // gripGrowth returns only the change dx, dy, which the caller adds to the window's current
        // size.
        const GripGrowth growth = gripGrowth(QPoint(1000, 700), to, window, 1600, QSize(526, 588));
        QCOMPARE(window + QSize(growth.dx, growth.dy), grownTo);
    }
};

QTEST_MAIN(PlayerWindowsTest)
#include "tst_windows_player.moc"
