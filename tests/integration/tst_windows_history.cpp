/*
 * Tests the message-history window against the reference back end, through the same
 * MessageManageOpener the overview uses. initTestCase starts the back end, signs alice in and
 * builds the page HTTP client; the test slot needs all three, so it must run after. The test seeds
 * a recent-player store, opens the window for one player and reads the page's contact list through
 * script. It then follows the page's reopen click and image double-click out to the opener's
 * signals, and checks that openMessageManageUi shows and hides one reused window.
 */
#include "api/QApi.h"
#include "api/RecentPlayerStore.h"
#include "common/Base64.h"
#include "common/Json.h"
#include "support/BackendProcess.h"
#include "support/WebTest.h"
#include "support/login/ReferenceLogin.h"
#include "web/PageHost.h"
#include "web/base/PageHttp.h"
#include "windows/history/MessageManage.h"
#include "windows/history/MessageManageOpener.h"
#include "windows/small/ShowImage.h"
#include "windows/small/SmallWindows.h"

#include <QPushButton>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::windows;

namespace {

// Player uids have the form product___channel___number; kStars is the player the window is opened
// for and kDragon is the contact seeded in the recent-player store.
const QString kStars = QStringLiteral("stars___official___70001");
const QString kDragon = QStringLiteral("dragon___ios___90001");
// Passed to the opener as the avatar of the player being opened.
const QString kDefaultChannel = QStringLiteral("qrc:/Icon/Resources/icon/defaultChannel.png");

} // namespace

// The message box with its real page against the reference back end: opened for a player from
// the overview, toggled, and passing its two requests on.
class MessageHistoryTest : public QObject {
    Q_OBJECT

    BackendProcess backend;
    // Holds the Data folder and the password key file; QTemporaryDir removes it with the test
    // object.
    QTemporaryDir dataDir;
    api::AgentRecord agent;
    std::unique_ptr<web::PageHttp> http;
    std::unique_ptr<api::QApi> qapi;

    void login()
    {
        // QApi keeps its data and key inside the temporary directory, so each run starts from an
        // empty data folder.
        qapi = std::make_unique<api::QApi>(backendSettings(backend),
                                           api::DataFolder(dataDir.filePath(QStringLiteral("Data"))),
                                           dataDir.filePath(QStringLiteral("password.key")));
        agent = signIn(*qapi, QStringLiteral("alice"), QStringLiteral("alice123"));
        QVERIFY(!agent.uid.isEmpty() && !agent.token.isEmpty());
    }

private slots:
    void initTestCase()
    {
        // The back end must be up first, because login and the PageHttp client both take its
        // address.
        const Status started = backend.start();
        QVERIFY2(started, qPrintable(started.error()));
        login();
        http = std::make_unique<web::PageHttp>(web::ServiceAddress(backend.serviceBaseUrl()));
    }

    void opensForAUidTogglesAndPassesItsRequestsOn()
    {
        const api::DataFolder folder(dataDir.filePath(QStringLiteral("Data")));
        api::RecentPlayerStore store(folder, 127);
        api::RecentContact served;
        served.uid = kDragon;
        served.productCode = QStringLiteral("dragon");
        served.userRoleName = QStringLiteral("傲天战神");
        // The first contact of a fresh data folder makes the store; the second is kept with it.
        QVERIFY(store.addRecentPlayer(agent.uid, served, QStringLiteral("0")));
        QVERIFY(store.addRecentPlayer(agent.uid, served, QStringLiteral("0")));

        QWidget mainWindow;
        // Only the SmallWindows built here gets the opener's image signal, so the viewer checked
        // below must come from it.
        SmallWindows small(&mainWindow, http.get(), *qapi);
        // The opener reads the same store that was just seeded, which is how kDragon reaches the
        // page's contact list.
        MessageManageOpener opener(store, http.get());
        connect(&opener, &MessageManageOpener::openMessageManageImage, &small, &SmallWindows::openImageAlone);
        // Records each reStartPlayerMessageForLog emission; its first argument is the uid the page
        // asked to reopen.
        QSignalSpy reopen(&opener, &MessageManageOpener::reStartPlayerMessageForLog);

        opener.openMessageManageForUid(agent, kStars, QStringLiteral("Star Walker"), kDefaultChannel, QString());
        MessageManage *window = opener.window();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("MessageManage"));
        QCOMPARE(window->size(), QSize(862, 569));
        QCOMPARE(window->windowFlags().toInt(), 0x4E80B);
        // No parent means the window is top-level and does not close with mainWindow.
        QVERIFY(!window->parent());
        QCOMPARE(window->findChild<QPushButton *>("closeButton")->toolTip(), QStringLiteral("关闭"));
        web::PageHost *host = window->pageHost();
        QVERIFY(waitPageReady(host));
        // The player asked for first, selected; then the recent contact.
        QTRY_COMPARE_WITH_TIMEOUT(
            pageText(host,
                     QStringLiteral("$('#userList .contact').map(function () {"
                                    " return this.dataset.uid + (this.classList.contains('is-selected') ? '*' : '');"
                                    " }).get().join(',')")),
            kStars + QStringLiteral("*,") + kDragon, kAnswerMs);
        // At least one entry shows that the history request reached the back end and its answer
        // was drawn.
        QTRY_VERIFY_WITH_TIMEOUT(pageText(host, QStringLiteral("String($('#messageList .entry').length)")).toInt() > 0,
                                 kAnswerMs);

        // The player's session is asked for again.
        QVERIFY(clickInPage(host, QStringLiteral("#reopen")));
        QTRY_COMPARE(reopen.count(), 1);
        QCOMPARE(reopen.at(0).at(0).toString(), kStars);

        // A picture of the record: the viewer shows it alone, in front.
        const QString picture = backend.serviceBaseUrl().toString() + QStringLiteral("static/product/dragon.png");
        // Adds an img of class openImage pointing at a static file of the back end, then
        // double-clicks it as an agent would; the page must pass its src on to
        // openMessageManageImage.
        evaluate(host->page(),
                 QStringLiteral("$('#messageList').append($('<img class=\"openImage\">').attr('src', '%1'));"
                                "$('#messageList img.openImage').last().trigger('dblclick')")
                     .arg(picture));
        QTRY_VERIFY(small.imageViewer() && small.imageViewer()->isVisible());
        // The viewer keeps its list as base64 of a JSON array; if decoding fails, the empty string
        // fails the parse below and the raw text is printed.
        const QString list = base64DecodeText(small.imageViewer()->imageList()).value_or(QString());
        Json::Array pictures;
        QVERIFY2(pictures.parse(list.toStdString()), qPrintable(list));
        QCOMPARE(pictures.size(), std::size_t(1));
        QCOMPARE(Json::qstr(pictures.get<std::string>(0)), picture);

        // The history button while the window is up hides it, without loading anything.
        QSignalSpy loads(host, &web::PageHost::loaded);
        // Called while the window is visible, so it only hides the window.
        opener.openMessageManageUi(agent, kDragon, QStringLiteral("傲天战神"), QString());
        QVERIFY(!window->isVisible());
        // Leaves 300 ms in which a stray reload would fire the loaded spy.
        QTest::qWait(300);
        QCOMPARE(loads.count(), 0);
        // Opened again from the chat: the entry stays listed, not selected; the chat's player is.
        opener.openMessageManageUi(agent, kDragon, QStringLiteral("傲天战神"), QString());
        QVERIFY(window->isVisible());
        // Waits longer than the first check did. Expected text: kStars unmarked, then kDragon with
        // the '*' of the selected entry.
        QTRY_COMPARE_WITH_TIMEOUT(
            pageText(host,
                     QStringLiteral("$('#userList .contact').map(function () {"
                                    " return this.dataset.uid + (this.classList.contains('is-selected') ? '*' : '');"
                                    " }).get().join(',')")),
            kStars + QStringLiteral(",") + kDragon + QStringLiteral("*"), 2 * kPageLoadMs);
        // The opener still returns the same window object after hiding and showing it.
        QCOMPARE(opener.window(), window);
        opener.hide();
        QVERIFY(!window->isVisible());
    }
};

QTEST_MAIN(MessageHistoryTest)
#include "tst_windows_history.moc"
