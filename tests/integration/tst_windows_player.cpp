/*
 * Tests the player windows with their real pages against the reference back end, through the
 * PlayerWindows facade the main window uses. initTestCase signs alice in through SignedInAgent,
 * keeps her uid and token, and caches a red icon for the product "dragon" in the data folder. Each
 * test builds its own PlayerWindows on that folder and the signed-in HTTP client, so only the
 * session and the cached icon are shared between tests. The tests cover the detail window's
 * chrome, its plain-text role name, the avatar and the remembered tab. They also check how far the
 * resize grip can go, and how the look-up window handles an order number and a phone number.
 */
#include "api/QApi.h"
#include "support/BackendProcess.h"
#include "support/WebTest.h"
#include "support/login/SignedInAgent.h"
#include "web/PageHost.h"
#include "web/base/PageHttp.h"
#include "windows/player/InputTag.h"
#include "windows/player/PlayerDetail.h"
#include "windows/player/PlayerWindows.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWebEngineView>

using namespace tarvo;
using namespace tarvo::windows;

namespace {

// An order number that the kind "2" look-up is expected to report with two success marks.
const QString kOrderDelivered = QStringLiteral("88620151210000000000064801");

// A player of the seed, as the main window copies it from the session record.
PlayerDetailData player(const QString &uid, const QString &token, const QString &playerUid, const QString &roleName)
{
    PlayerDetailData data;
    data.uid = uid;
    data.token = token;
    data.playerUid = playerUid;
    // The product code is the text before the first "___": "dragon___ios___90001" gives "dragon",
    // which is the product whose icon initTestCase cached.
    data.playerProductCode = playerUid.section(QStringLiteral("___"), 0, 0);
    data.userChannel = QStringLiteral("App Store");
    data.roleName = roleName;
    data.roleServer = QStringLiteral("一区 烈焰");
    data.roleBalance = QStringLiteral("1280");
    data.deviceId = QStringLiteral("A1B2C3D4E5F60718293A");
    data.deviceName = QStringLiteral("iPhone 14");
    data.deviceOs = QStringLiteral("iOS 17.2");
    data.username = QStringLiteral("long_aotian");
    return data;
}

// The colour at the middle and at the very corner of a label's picture.
QPair<QColor, QColor> middleAndCorner(const QLabel *label)
{
    // The corner pixel tells whether the avatar was cut round: a transparent (0, 0) means the
    // corner was clipped, while the middle keeps the icon's own colour.
    const QImage image = label->pixmap().toImage();
    return {image.pixelColor(image.width() / 2, image.height() / 2), image.pixelColor(0, 0)};
}

} // namespace

// The player windows with their real pages against the reference back end.
class PlayerWindowsTest : public QObject {
    Q_OBJECT

    SignedInAgent signedIn;
    // Copied once from the signed-in agent and passed into every PlayerDetailData and look-up
    // call.
    QString uid;
    QString token;

private slots:
    void initTestCase()
    {
        const Status started = signedIn.start(QStringLiteral("alice"), QStringLiteral("alice123"));
        QVERIFY2(started, qPrintable(started.error()));
        uid = signedIn.agent().uid;
        token = signedIn.agent().token;
        QVERIFY(!uid.isEmpty() && !token.isEmpty());
        // The workstation has cached the icon of one product: a plain red square.
        const api::DataFolder data(signedIn.filePath(QStringLiteral("Data")));
        // mkpath also creates the missing parent folders; the icon is written as icon.png in the
        // folder productIconDir gives for "dragon".
        QVERIFY(QDir().mkpath(data.productIconDir(QStringLiteral("dragon"))));
        QImage icon(48, 48, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        QVERIFY(icon.save(data.productIconDir(QStringLiteral("dragon")) + QStringLiteral("/icon.png")));
    }

    void detailShowsTheSeedPlayerAndKeepsTheTabForTheNext()
    {
        PlayerWindows windows(api::DataFolder(signedIn.filePath(QStringLiteral("Data"))), signedIn.http(), nullptr);
        // A role name that would draw a picture if the label read it as rich text.
        const QString oddName = QStringLiteral("<img src=\"x\">傲天");
        QVERIFY(windows.openPlayerDetail(player(uid, token, QStringLiteral("dragon___ios___90001"), oddName)));
        PlayerDetail *detail = windows.playerDetail();
        QVERIFY(QTest::qWaitForWindowExposed(detail));
        QCOMPARE(detail->windowTitle(), QStringLiteral("PlayerDetail"));
        QCOMPARE(detail->size(), QSize(526, 588));
        QCOMPARE(detail->windowFlags().toInt(), 0x4E80B);
        auto *name = detail->findChild<QLabel *>("playName");
        QCOMPARE(name->textFormat(), Qt::PlainText);
        QCOMPARE(name->text(), oddName);
        QCOMPARE(detail->findChild<QPushButton *>("closeButton")->toolTip(), QStringLiteral("关闭"));
        QCOMPARE(detail->findChild<QPushButton *>("moveButton")->size(), QSize(20, 20));
        // The cached product icon, with rounded corners.
        const auto cached = middleAndCorner(detail->findChild<QLabel *>("avatarImage"));
        // The middle keeps the red of the cached icon; the next line checks that the corner was
        // made fully transparent.
        QCOMPARE(cached.first, QColor(Qt::red));
        QCOMPARE(cached.second.alpha(), 0);

        web::PageHost *host = detail->pageHost();
        const QString account = QStringLiteral("$('#accountDiv td').eq(1).text()");
        // The account cell fills only after the page has the back end's answer, so the check
        // retries until kAnswerMs runs out.
        QTRY_COMPARE_WITH_TIMEOUT(pageText(host, account), QStringLiteral("long_aotian"), kAnswerMs);

        // The agent opens the payments tab: the window learns it.
        evaluate(host->page(), QStringLiteral("$('.detail-tab[data-content=payDiv]').click()"));
        // The page reports the clicked tab back to the window; that remembered name is what opens
        // the next player on payDiv.
        QTRY_COMPARE(detail->lastTagName(), QStringLiteral("payDiv"));

        // Reopened on another player (of a product without a cached icon): that player's data,
        // on the payments tab.
        PlayerDetailData next =
            player(uid, token, QStringLiteral("stars___official___70001"), QStringLiteral("Star Walker"));
        QVERIFY(windows.openPlayerDetail(next));
        // The label changes at once, while the page data below arrives later and needs QTRY
        // checks.
        QCOMPARE(name->text(), QStringLiteral("Star Walker"));
        // "stars" has no cached icon, so the avatar must be something other than the red square.
        QVERIFY(middleAndCorner(detail->findChild<QLabel *>("avatarImage")).first != QColor(Qt::red));
        QTRY_COMPARE_WITH_TIMEOUT(pageText(host, account), QStringLiteral("starwalker"), kAnswerMs);
        QTRY_COMPARE(pageText(host, QStringLiteral("$('.detail-pane:visible').attr('id')")), QStringLiteral("payDiv"));
        QTRY_COMPARE_WITH_TIMEOUT(pageText(host, QStringLiteral("$('#payDiv tbody td').first().text()")),
                                  QStringLiteral("ST202512050001"), kAnswerMs);

        // A colleague's session changes nothing.
        next.isService = true;
        // With isService set, openPlayerDetail returns false and the label keeps the previous
        // player's name.
        QVERIFY(!windows.openPlayerDetail(next));
        QCOMPARE(name->text(), QStringLiteral("Star Walker"));

        windows.hideAll();
        QVERIFY(!detail->isVisible());
    }

    void gripGrowsToTheScreenWidthAndShrinksToTheFirstSize()
    {
        PlayerWindows windows(api::DataFolder(signedIn.filePath(QStringLiteral("Data"))), signedIn.http(), nullptr);
        QVERIFY(windows.openPlayerDetail(
            player(uid, token, QStringLiteral("dragon___ios___90001"), QStringLiteral("傲天"))));
        PlayerDetail *detail = windows.playerDetail();
        // Moving to the screen's top-left makes the drag targets below predictable in screen
        // coordinates.
        detail->move(0, 0);
        QVERIFY(QTest::qWaitForWindowExposed(detail));
        QSignalSpy ready(detail->pageHost(), &web::PageHost::ready);
        // The page may already be ready before the spy is made, so the check looks at isReady
        // first and only then waits for the signal.
        QVERIFY(detail->pageHost()->isReady() || ready.wait(kPageLoadMs));
        const int screenWidth = detail->screen()->geometry().width();
        auto *grip = detail->findChild<QPushButton *>("moveButton");

        // Presses on the grip's centre and releases at a global point mapped into grip
        // coordinates; isDragging must be set only between press and release.
        const auto drag = [&](const QPoint &globalTarget) {
            QTest::mousePress(grip, Qt::LeftButton, {}, grip->rect().center());
            QVERIFY(detail->isDragging());
            QTest::mouseRelease(grip, Qt::LeftButton, {}, grip->mapFromGlobal(globalTarget));
            QVERIFY(!detail->isDragging());
        };
        // True once the #detail element's box matches the web view's size, which shows the page
        // was resized along with the window.
        const auto pageFitsTheView = [&] {
            const QSize view = detail->pageHost()->view()->size();
            const QString content =
                pageText(detail->pageHost(), QStringLiteral("var r = document.getElementById('detail')"
                                                            ".getBoundingClientRect(); r.width + 'x' + r.height"));
            return content == QStringLiteral("%1x%2").arg(view.width()).arg(view.height());
        };

        // Three screen widths to the right and 40 px below the grip's centre: the width stops at
        // the screen width and the height grows by 40, to 628.
        drag(QPoint(screenWidth * 3, grip->mapToGlobal(grip->rect().center()).y() + 40));
        QCOMPARE(detail->width(), screenWidth);
        QCOMPARE(detail->height(), 588 + 40);
        // The grip follows the bottom-right corner at 30 px in: with height 628 its top is at 598.
        QCOMPARE(grip->geometry().topLeft(), QPoint(detail->width() - 30, detail->height() - 30));
        QTRY_VERIFY(pageFitsTheView());

        // Far up and to the left: the size stops at the first size of 526 by 588, with the grip at
        // (496, 558).
        drag(QPoint(-screenWidth * 3, -5000));
        QCOMPARE(detail->size(), QSize(526, 588));
        QCOMPARE(grip->geometry().topLeft(), QPoint(526 - 30, 588 - 30));
        QTRY_VERIFY(pageFitsTheView());
    }

    void lookUpFindsTheSeedOrder()
    {
        PlayerWindows windows(api::DataFolder(signedIn.filePath(QStringLiteral("Data"))), signedIn.http(), nullptr);
        InputTag *lookUp = windows.createLookUp();
        QCOMPARE(lookUp->size(), QSize(340, 400));
        QCOMPARE(lookUp->windowTitle(), QStringLiteral("InputTag"));
        // At once, while its page may still be loading: the look-up must not be lost.
        windows.showTipTag(QStringLiteral("2"), kOrderDelivered, uid, token, QStringLiteral("dragon"));
        QVERIFY(QTest::qWaitForWindowExposed(lookUp));
        // The kind argument picks the title: "2" gives this one and "1" the one below.
        QCOMPARE(lookUp->title(), QStringLiteral("订单小助手"));
        QTRY_COMPARE_WITH_TIMEOUT(
            pageText(lookUp->pageHost(), QStringLiteral("$('#result .is-success').map(function () {"
                                                        " return $(this).text(); }).get().join(',')")),
            QStringLiteral("成功,成功"), kAnswerMs);

        // Kind "1" with a phone number; the same window is reused and retitled.
        windows.showTipTag(QStringLiteral("1"), QStringLiteral("13812345678"), uid, token, QStringLiteral("dragon"));
        QCOMPARE(lookUp->title(), QStringLiteral("电话往来显示"));
        QTRY_COMPARE_WITH_TIMEOUT(pageText(lookUp->pageHost(), QStringLiteral("$('#result .lookup-text').text()")),
                                  QStringLiteral("中国移动 广东"), kAnswerMs);
        // The close button hides the look-up window.
        QTest::mouseClick(lookUp->findChild<QPushButton *>("closeButton"), Qt::LeftButton);
        QVERIFY(!lookUp->isVisible());
    }
};

TARVO_WEB_TEST_MAIN(PlayerWindowsTest)
#include "tst_windows_player.moc"
