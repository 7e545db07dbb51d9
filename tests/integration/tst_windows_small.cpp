/*
 * Drives each small window against a loopback HTTP server that initTestCase starts once for the
 * whole class: a notice, a form picker, a help page, a picture viewer and the message box. Each
 * slot builds its window, waits for the window's page to be ready and then reads the page through
 * script evaluation. The shared PageHttp is rooted at the server's svc/ prefix, so an answer
 * registered for /svc/api/... is what the pages fetch. uidsAsked reads the server's recorded
 * requests back, which shows which agent each fetch was made for and in what order. The last slot
 * also starts and stops a compositing manager.
 */
#include "support/LoopbackHttpServer.h"
#include "support/WebTest.h"

#include "common/Base64.h"
#include "platform/Compositing.h"
#include "platform/WindowMove.h"
#include "ui/WindowChrome.h"
#include "web/PageHost.h"
#include "web/base/PageHttp.h"
#include "windows/dialogs/TvMessageBox.h"
#include "windows/small/CenterTips.h"
#include "windows/small/Copyright.h"
#include "windows/small/SelectForm.h"
#include "windows/small/ShowImage.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>

#include <QWebEngineView>

using namespace tarvo;
using namespace tarvo::windows;

namespace {

// Derives the token from the uid, so "10002" gives token "tok-10002" and two test agents never
// share either field.
api::AgentRecord agent(const char *uid)
{
    api::AgentRecord record;
    record.uid = QLatin1String(uid);
    record.token = QStringLiteral("tok-") + record.uid;
    return record;
}

// The uid field of each request the server got for path, in order.
QStringList uidsAsked(const LoopbackHttpServer &server, const QByteArray &path)
{
    // Splits each recorded body on '&' and keeps the raw text after "uid=", with no URL-decoding.
    // A body without that field adds nothing and a body with two adds both, so the list counts uid
    // fields, not requests.
    QStringList uids;
    for (const LoopbackHttpServer::Request &request : server.requestsFor(path)) {
        for (const QByteArray &field : request.body.split('&')) {
            if (field.startsWith("uid="))
                uids << QString::fromUtf8(field.mid(4));
        }
    }
    return uids;
}

// A successful getSystemCast answer whose cast is HTML; the notice page shows only its text, so
// the checks compare against the paragraph's text without the tags.
const QByteArray kCast = R"({"result":true,"data":{"cast":"<p>本周六停服维护</p>","showNotice":"1"}})";

} // namespace

// The small windows with their real pages and a back end on loopback: what each window hands its
// page and when, and what reaches the window back.
class SmallWindowsPagesTest : public QObject {
    Q_OBJECT

private slots:
    // The server must be listening before PageHttp is built, because the service address is taken
    // from the server's URL with svc/ appended.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_http = std::make_unique<web::PageHttp>(web::ServiceAddress(m_server.url(QStringLiteral("svc/"))));
    }

    void noticeFollowsTheTextTheSettingAndTheAgent()
    {
        m_server.answer("/svc/api/getSystemCast", 200, kCast);
        CenterTips notice(QString(), m_http.get());
        QCOMPARE(notice.windowTitle(), QStringLiteral("公告通知"));
        QCOMPARE(notice.size(), QSize(750, 520));
        // No text handed over: the page fetches the notice for the agent.
        notice.showCenterTips(QString(), agent("10002"), QStringLiteral("0"));
        // With the setting "0" the window stays hidden, yet its page still loads and fetches the
        // notice, as the next two checks show.
        QVERIFY(!notice.isVisible());
        QVERIFY(waitPageReady(notice.pageHost(), kPageLoadMs));
        QTRY_COMPARE(pageText(notice.pageHost(), QStringLiteral("$('#notice').text()")),
                     QStringLiteral("本周六停服维护"));
        QCOMPARE(uidsAsked(m_server, "/svc/api/getSystemCast"), QStringList{"10002"});

        // A new notice replaces the shown one; the setting decides about showing it.
        notice.showCenterTips(QStringLiteral("<p>今晚全员会议</p>"), agent("10002"), QStringLiteral("1"));
        QVERIFY(notice.isVisible());
        QTRY_COMPARE(pageText(notice.pageHost(), QStringLiteral("$('#notice').text()")),
                     QStringLiteral("今晚全员会议"));

        // The notice button: fetched again, for the agent logged in now; the loading frame shows
        // until the page has its answer.
        m_server.setAnswer("/svc/api/getSystemCast", {"application/json", kCast, 1500, 200, {}, false});
        notice.openSystemNotice(agent("10004"));
        // These are checked right after the call, before the page is ready, so the loading frame
        // and the cleared text come from openSystemNotice itself and not from the page.
        QVERIFY(notice.isLoadingShown());
        QVERIFY(notice.noticeText().isEmpty());
        QVERIFY(waitPageReady(notice.pageHost(), kPageLoadMs));
        QTRY_VERIFY_WITH_TIMEOUT(!notice.isLoadingShown(), kAnswerMs);
        QCOMPARE(pageText(notice.pageHost(), QStringLiteral("$('#notice').text()")), QStringLiteral("本周六停服维护"));
        // Exactly two uids: the showCenterTips call that passed a text made no request, and this
        // fetch used the agent passed to openSystemNotice, not the agent the window was first
        // shown for.
        QCOMPARE(uidsAsked(m_server, "/svc/api/getSystemCast"), (QStringList{"10002", "10004"}));

        // Refused: the link; the link shows the loading frame again until the next answer.
        m_server.answer("/svc/api/getSystemCast", 200, R"({"result":false,"error":{"message":"busy"}})");
        notice.openSystemNotice(agent("10004"));
        QVERIFY(waitPageReady(notice.pageHost(), kPageLoadMs));
        QTRY_COMPARE_WITH_TIMEOUT(pageText(notice.pageHost(), QStringLiteral("$('#retry').text()")),
                                  QStringLiteral("哎哟加载失败了，点击重新加载"), kAnswerMs);
        // After a refusal the loading frame must be gone, or the retry link would stay covered.
        QTRY_VERIFY(!notice.isLoadingShown());
        m_server.setAnswer("/svc/api/getSystemCast", {"application/json", kCast, 1500, 200, {}, false});
        // The click runs inside the page, so the loading frame that appears next can only come
        // from the page's retry reaching the window.
        evaluate(notice.pageHost()->page(), QStringLiteral("$('#retry').click()"));
        QTRY_VERIFY(notice.isLoadingShown());
        QTRY_VERIFY_WITH_TIMEOUT(!notice.isLoadingShown(), kAnswerMs);
        QCOMPARE(pageText(notice.pageHost(), QStringLiteral("$('#notice').text()")), QStringLiteral("本周六停服维护"));
    }

    // One picker is reused across every toggle. Its list is fetched when it is built and fetched
    // again only when a different agent opens it.
    void formPickerLoadsTheListOfTheAgentOfEachOpening()
    {
        m_server.answer("/svc/api/getFormList", 200, R"({"result":true,"data":[{"id":7,"formName":"账号申诉表"}]})");
        SelectForm picker(agent("10002"), m_http.get());
        // The flags are compared as a raw integer, so any change to the set fails; the help window
        // below expects the same value.
        QCOMPARE(picker.windowFlags().toInt(), 0x4E80B);
        QVERIFY(waitPageReady(picker.pageHost(), kPageLoadMs));
        QTRY_COMPARE_WITH_TIMEOUT(pageText(picker.pageHost(), QStringLiteral("$('#forms .form').text()")),
                                  QStringLiteral("账号申诉表"), kAnswerMs);

        // The same agent toggles twice: the first call shows the picker at the given point and the
        // second hides it, and neither asks the server again.
        picker.toggleAt(agent("10002"), 40, 40);
        QVERIFY(picker.isVisible());
        picker.toggleAt(agent("10002"), 40, 40);
        QVERIFY(!picker.isVisible());
        // Another agent signed in: that agent's list, asked for once.
        picker.toggleAt(agent("10004"), 40, 40);
        // Exactly two uids: both toggles for 10002 made no request, and the switch to 10004 made
        // one.
        QTRY_COMPARE_WITH_TIMEOUT(uidsAsked(m_server, "/svc/api/getFormList"), (QStringList{"10002", "10004"}),
                                  kAnswerMs);

        // The spy is attached before the script runs, so an emission made while the script is
        // still running is not missed.
        QSignalSpy chosen(&picker, &SelectForm::requestSendForm);
        evaluate(picker.pageHost()->page(), QStringLiteral("$('#forms .form').click()"));
        // The slot may have run while the script did.
        QTRY_COMPARE_WITH_TIMEOUT(chosen.count(), 1, kAnswerMs);
        // The signal carries the id as a string even though the answer gives it as a number.
        QCOMPARE(chosen.first(), (QVariantList{QStringLiteral("7"), QStringLiteral("账号申诉表")}));
        QVERIFY(!picker.isVisible());
    }

    // The texts hold markup, a backslash, quotes and a newline; the page must show each of them
    // unchanged, as text.
    void helpPageShowsTheInstallationsTexts()
    {
        CopyrightTexts texts;
        texts.versionName = QStringLiteral("Standard 1.2.7");
        texts.versionDate = QStringLiteral("201802");
        texts.publisherName = QStringLiteral("Tarvo's <b>科技</b>");
        texts.publisherCopyright = QStringLiteral("© 2026 \\ \"版权所有\"\n第二行");
        Copyright help(texts, [](const QUrl &) {});
        QCOMPARE(help.windowFlags().toInt(), 0x4E80B);
        QVERIFY(waitPageReady(help.pageHost(), kPageLoadMs));
        // The page joins versionName and versionDate, with the date in parentheses after the name.
        QTRY_COMPARE(pageText(help.pageHost(), QStringLiteral("$('.about-version').text()")),
                     QStringLiteral("版本号 : Standard 1.2.7(201802)"));
        // The .text() value equals the raw string, including its <b> tags, which shows the name
        // was inserted as text and not parsed as HTML.
        QCOMPARE(pageText(help.pageHost(), QStringLiteral("$('#publisherName').text()")), texts.publisherName);
        QCOMPARE(pageText(help.pageHost(), QStringLiteral("$('#publisherCopyright').text()")),
                 texts.publisherCopyright);
    }

    // openImage is called straight after construction, before the page exists; the window has to
    // keep the request and apply it once the page is up.
    void viewerShowsThePictureAskedForBeforeItsPageWasUp()
    {
        ShowImage viewer;
        const QString first = QStringLiteral("qrc:/Icon/Resources/icon/noRight.png");
        // The second argument is a base64-encoded JSON array of further pictures. The page lists
        // the first picture and then these, each with ?showHd=1 appended.
        viewer.openImage(first, base64EncodeText(QStringLiteral("[\"qrc:/Icon/Resources/icon/tipsIcon.png\"]")));
        QVERIFY(viewer.isVisible());
        QVERIFY(waitPageReady(viewer.pageHost(), kPageLoadMs));
        QTRY_COMPARE(pageText(viewer.pageHost(),
                              QStringLiteral("$('#pictures img').map(function () { return this.dataset.original; })"
                                             ".get().join(' ')")),
                     first + QStringLiteral("?showHd=1 qrc:/Icon/Resources/icon/tipsIcon.png?showHd=1"));
    }

    // The viewer's bands move it only once a press on them has become a drag.
    void viewerBandsMoveTheViewerOnlyWhenDragged()
    {
        ShowImage viewer;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QList<QWidget *> moved;
        // The platform move is replaced by a recorder that reports success, so no real move takes
        // place and each call records the widget that was asked to move.
        platform::setWindowMoveHandler([&](QWidget *w) {
            moved << w;
            return true;
        });
        auto *band = viewer.findChild<QPushButton *>(QStringLiteral("topMoveButton"));
        QVERIFY(band);
        const QPoint at = band->rect().center();
        // A click with no motion must not count as a drag.
        QTest::mouseClick(band, Qt::LeftButton, {}, at);
        QCOMPARE(moved.size(), 0);
        QTest::mousePress(band, Qt::LeftButton, {}, at);
        // A move of exactly startDragDistance counts as a drag, and the handler must be called
        // once, with the viewer itself rather than the band.
        QTest::mouseMove(band, at + QPoint(QApplication::startDragDistance(), 0));
        QTest::mouseRelease(band, Qt::LeftButton, {}, at + QPoint(QApplication::startDragDistance(), 0));
        // The handler is reset before the checks, because a failing QCOMPARE returns at once and
        // would otherwise leave the recorder installed for later slots.
        platform::setWindowMoveHandler({});
        QCOMPARE(moved, QList<QWidget *>{&viewer});
        // The band must not be left in its pressed state after the drag.
        QVERIFY(!band->isDown());
    }

    // On this display no compositing manager runs: what the X server shows at a dialog's edge is
    // the one-pixel border line, not the black of an unblended shadow margin. With a compositing
    // manager started, windows built from then on get their shadow.
    void dialogsDrawABorderWithoutACompositorAndAShadowWithOne()
    {
        // This is a precondition: the first half of the slot is only meaningful on a display where
        // no compositing manager runs yet.
        QVERIFY(!platform::compositingActive());
        TvMessageBox *box = TvMessageBox::instance();
        box->showMessage(QStringLiteral("已为您接入一位玩家"));
        QVERIFY(QTest::qWaitForWindowExposed(box));
        // Waits until the opacity reaches 1.0, so the screen grab sees final pixels and not a
        // frame of a fade-in.
        QTRY_COMPARE_WITH_TIMEOUT(box->windowOpacity(), 1.0, 2000);
        const QRect frame = box->frameGeometry();
        QImage shown;
        // Grabs the box's frame from the root window and checks the midpoints of the left, bottom
        // and right edges, allowing 3 per channel; the top edge is not checked. shown lives
        // outside the lambda so the failure message can report the left-edge colour that was
        // actually seen.
        const auto edgeShows = [&](const char *colour) {
            shown = box->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
            const QColor want = QColor::fromString(QLatin1String(colour));
            for (const QPoint edge : {QPoint(0, frame.height() / 2), QPoint(frame.width() / 2, frame.height() - 1),
                                      QPoint(frame.width() - 1, frame.height() / 2)}) {
                const QColor got = shown.pixelColor(edge);
                if (qAbs(got.red() - want.red()) > 3 || qAbs(got.green() - want.green()) > 3 ||
                    qAbs(got.blue() - want.blue()) > 3)
                    return false;
            }
            return true;
        };
        QTRY_VERIFY2(edgeShows("#e5e5e5"), qPrintable(shown.pixelColor(0, frame.height() / 2).name()));
        box->hide();

        // The test fails, rather than skips, when no compositing manager is installed.
        const QString manager = QStandardPaths::findExecutable(QStringLiteral("xcompmgr"));
        QVERIFY2(!manager.isEmpty(), "xcompmgr is missing: run scripts/setup");
        QProcess compositor;
        compositor.start(manager, {});
        QVERIFY(compositor.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(platform::compositingActive(), 5000);
        QWidget window;
        // The check uses a window built after compositing became active; the message box built
        // earlier keeps whatever edge it got when it was built.
        QCOMPARE(ui::WindowChrome::build(&window, ui::ChromeOptions(QStringLiteral("提示"), QStringLiteral("关闭")))
                     .edge.shadow,
                 true);
        // The manager is stopped and waited for, and the slot waits for compositing to go
        // inactive, so no compositing carries over.
        compositor.terminate();
        QVERIFY(compositor.waitForFinished(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!platform::compositingActive(), 5000);
    }

private:
    LoopbackHttpServer m_server;
    // Built only after the server has started. Windows receive the raw pointer, so it must outlive
    // every window a slot builds.
    std::unique_ptr<web::PageHttp> m_http;
};

TARVO_WEB_TEST_MAIN(SmallWindowsPagesTest)
#include "tst_windows_small.moc"
