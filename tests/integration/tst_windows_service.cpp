/*
 * Tests the supervisor's windows through the ServiceWindows facade, using fixed base64 JSON for
 * the products and the session overview instead of a back end. The overview test checks the
 * window's chrome and its page. It shows that the assignment request is passed on only when the
 * current agent has the assign right, while history and colleague requests are not held back. The
 * broadcast and colleague-profile tests reopen one window for a second agent and check that each
 * request carries that opening's uid and token. The profile test answers through a
 * LoopbackHttpServer, so what was sent can be read back and a refusal can be served.
 */
#include "support/LoopbackHttpServer.h"
#include "support/WebTest.h"

#include "api/AgentRecord.h"
#include "common/Base64.h"
#include "common/Json.h"
#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowChrome.h"
#include "web/PageHost.h"
#include "web/base/PageHttp.h"
#include "web/base/ServiceAddress.h"
#include "windows/service/ServiceBroadcast.h"
#include "windows/service/ServiceDetail.h"
#include "windows/service/ServiceManage.h"
#include "windows/service/ServiceWindows.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QWebEngineView>

using namespace tarvo;
using namespace tarvo::windows;

namespace {

// Two products with ids 1 and 2; a broadcast sends the id of the clicked product, so index 1 gives
// "2" and index 0 gives "1".
const QString kProducts = base64EncodeText(
    QStringLiteral(R"([{"id":1,"productCode":"dragon","productName":"龙之谷","icon":"","grayIcon":""},)"
                   R"({"id":2,"productCode":"stars","productName":"星辰","icon":"","grayIcon":""}])"));
// One waiting player and one colleague, so the page's wait count reads "1" and the menu has one
// row to open.
const QString kOverview = base64EncodeText(QStringLiteral(
    R"({"waitUserList":[{"uid":"dragon___ios___1","productCode":"dragon","userRoleName":"傲天","userOnline":true,"time":1}],)"
    R"("serviceList":[{"uid":"10002","nickName":"小爱","playerList":[]}],"productGroup":[]})"));

// Each agent may see the overview; the assign right is added only when mayAssign is true, and the
// token is "token-" followed by the uid.
api::AgentRecord agent(const QString &uid, bool mayAssign)
{
    api::AgentRecord record;
    record.uid = uid;
    record.token = QStringLiteral("token-") + uid;
    record.rightArray = QStringList{QStringLiteral("tools@seeServiceManage")};
    if (mayAssign)
        record.rightArray << QStringLiteral("tools@assignPlayer");
    return record;
}

// Right-clicks the first waiting player and tells whether the menu's entries are locked.
QString menuState(web::PageHost *host)
{
    // Opens the context menu of the first waiting row and returns "items:locked": "1:0" is one
    // open entry, "1:1" one locked entry. A waiting row must already be shown, so setManageInfo
    // has to come first.
    return pageText(host,
                    QStringLiteral("(function () { var row = document.querySelector('#waitList .sm-wait');"
                                   " row.dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, clientX: 20}));"
                                   " var items = document.querySelectorAll('#assignMenu .sm-menu-item');"
                                   " return items.length + ':' + document.querySelectorAll('#assignMenu .is-disabled')"
                                   ".length; })()"));
}

} // namespace

// The supervisor's windows with their real pages, opened through the main window's facade.
class ServiceWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void eventsBeforeTheOverviewOpensAreDropped()
    {
        // Built without a PageHttp; none of these calls may create the overview.
        ServiceWindows windows(nullptr);
        windows.setManageInfo(kOverview);
        windows.serviceUserOnWait(kOverview);
        windows.updateServiceGetUser(kOverview);
        windows.updateWaitUserNum(QStringLiteral("3"));
        // Data sent before openOverview creates no window.
        QVERIFY(windows.overview() == nullptr);
        QVERIFY(!windows.overviewVisible());
    }

    void overviewWindowAndItsPage()
    {
        ServiceWindows windows(nullptr);
        QSignalSpy assign(&windows, &ServiceWindows::assignServiceGetPlayer);
        QSignalSpy history(&windows, &ServiceWindows::needCreateMessage);
        QSignalSpy detail(&windows, &ServiceWindows::openServiceDetail);

        windows.openOverview(agent(QStringLiteral("10001"), true), kProducts);
        ServiceManage *window = windows.overview();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("客服会话总览"));
        // The overview uses the main window's flags, unlike the secondary windows below.
        QCOMPARE(window->windowFlags(), ui::TarvoDesk_baseUi::kWindowFlags);
        QCOMPARE(window->size(), QSize(1050, 695));
        QCOMPARE(window->minimumSize(), QSize(800, 500));
        QCOMPARE(window->findChild<QPushButton *>("smallButton")->toolTip(), QStringLiteral("最小化"));
        QCOMPARE(window->findChild<QPushButton *>("maxButton")->toolTip(), QStringLiteral("最大化"));
        QCOMPARE(window->findChild<QPushButton *>("closeButton")->toolTip(), QStringLiteral("关闭"));
        QVERIFY(window->findChild<QPushButton *>("moveButton"));
        QVERIFY(window->findChild<QPushButton *>("moveButton2"));

        web::PageHost *host = window->pageHost();
        QVERIFY(waitPageReady(host));
        // Before any data the page shows its loading line.
        QCOMPARE(pageText(host, QStringLiteral("document.getElementById('loading').textContent")),
                 QStringLiteral("正在努力加载..."));
        // Sent only after the page is ready, so the wait count shows the single waiting player.
        windows.setManageInfo(kOverview);
        QTRY_COMPARE_WITH_TIMEOUT(pageText(host, QStringLiteral("document.getElementById('waitNum').textContent")),
                                  QStringLiteral("1"), kScriptMs);
        // The page was told its size: columns of 40 % and the rest.
        const int viewWidth = host->view()->width();
        // Integer 40 %: a view 1000 px wide would give "400px".
        QCOMPARE(pageText(host, QStringLiteral("document.getElementById('leftColumn').style.width")),
                 QStringLiteral("%1px").arg(viewWidth * 4 / 10));
        QCOMPARE(menuState(host), QStringLiteral("1:0"));

        // Reopened for an agent without the right to assign: the page is told at once.
        windows.openOverview(agent(QStringLiteral("10003"), false), kProducts);
        QCOMPARE(window->agent().uid, QStringLiteral("10003"));
        QCOMPARE(menuState(host), QStringLiteral("1:1"));

        // Without the right the window drops a request even if the page sends one.
        QTest::ignoreMessage(QtWarningMsg, "assignment request without the right to assign, dropped");
        // One script calls three bridge methods: the assignment is dropped with the expected
        // warning, while the history and colleague calls still reach their signals.
        pageText(host, QStringLiteral("mainWindowObject.wantServiceGetPlayer('{}');"
                                      " mainWindowObject.openMessageManageForUid('p', '傲天', 'qrc:/x.png');"
                                      " mainWindowObject.openServiceUi('10002'); 'ok'"));
        QTRY_COMPARE_WITH_TIMEOUT(detail.count(), 1, kScriptMs);
        QCOMPARE(assign.count(), 0);
        windows.openOverview(agent(QStringLiteral("10001"), true), kProducts);
        // With the right restored the same bridge call reaches assignServiceGetPlayer, with the
        // JSON string unchanged.
        pageText(host, QStringLiteral("mainWindowObject.wantServiceGetPlayer('{\"playerUid\":\"p\"}'); 'ok'"));
        QTRY_COMPARE_WITH_TIMEOUT(assign.count(), 1, kScriptMs);
        QCOMPARE(assign.value(0).value(0).toString(), QStringLiteral("{\"playerUid\":\"p\"}"));
        QCOMPARE(history.value(0),
                 (QVariantList{QStringLiteral("p"), QStringLiteral("傲天"), QStringLiteral("qrc:/x.png")}));
        QCOMPARE(detail.value(0).value(0).toString(), QStringLiteral("10002"));

        // Maximised and back: exactly the size from before.
        const QSize before = window->size();
        // maxSlef toggles: maximised, the window reaches 5 px past the available area on the left,
        // top and right, while its bottom edge stays level with the area's bottom (y − 5 plus
        // height + 5).
        window->maxSlef();
        const QRect area = window->screen()->availableGeometry();
        QCOMPARE(window->geometry(), QRect(area.x() - 5, area.y() - 5, area.width() + 10, area.height() + 5));
        // The second call restores the size saved before maximising.
        window->maxSlef();
        QCOMPARE(window->size(), before);

        // closeClick hides the window; the facade then reports the overview as not visible.
        window->closeClick();
        QVERIFY(!windows.overviewVisible());
    }

    void broadcastActsForTheAgentOfEachOpening()
    {
        ServiceWindows windows(nullptr);
        QSignalSpy sent(&windows, &ServiceWindows::sendServiceSignals);
        windows.openBroadcast(QStringLiteral("10001"), QStringLiteral("t1"), kProducts);
        ServiceBroadcast *window = windows.broadcast();
        QCOMPARE(window->windowTitle(), QStringLiteral("ServiceBroadcast"));
        QCOMPARE(window->windowFlags().toInt(), 0x4E80B);
        web::PageHost *host = window->pageHost();
        QVERIFY(waitPageReady(host));
        // Clicks the product at index %1, fills in the text and presses send, returning 'ok' so
        // pageText has a value.
        const QString send = QStringLiteral("document.querySelectorAll('.sb-product')[%1].click();"
                                            " document.getElementById('broadcastText').value = '维护通知';"
                                            " document.getElementById('sendButton').click(); 'ok'");
        // The product buttons are built from kProducts after load; clicking before both exist
        // would hit nothing.
        QTRY_COMPARE_WITH_TIMEOUT(
            pageText(host, QStringLiteral("String(document.querySelectorAll('.sb-product').length)")),
            QStringLiteral("2"), kScriptMs);
        pageText(host, send.arg(1));
        QTRY_COMPARE_WITH_TIMEOUT(sent.count(), 1, kScriptMs);
        Json::Object first;
        QVERIFY(first.parse(sent.value(0).value(0).toString().toStdString()));
        QCOMPARE(Json::text(first, "productList"), QStringLiteral("2"));
        QCOMPARE(Json::text(first, "uid"), QStringLiteral("10001"));
        QCOMPARE(Json::text(first, "content"), QStringLiteral("维护通知"));

        // The window is only hidden here; the next openBroadcast reuses it, and the same host is
        // scripted again.
        window->closeClick();
        windows.openBroadcast(QStringLiteral("10003"), QStringLiteral("t3"), kProducts);
        pageText(host, send.arg(0));
        QTRY_COMPARE_WITH_TIMEOUT(sent.count(), 2, kScriptMs);
        Json::Object second;
        QVERIFY(second.parse(sent.value(1).value(0).toString().toStdString()));
        QCOMPARE(Json::text(second, "uid"), QStringLiteral("10003"));
        QCOMPARE(Json::text(second, "token"), QStringLiteral("t3"));
        // Index 0 is the product with id 1.
        QCOMPARE(Json::text(second, "productList"), QStringLiteral("1"));
    }

    // A colleague's profile asks the service as the agent of each opening, for the colleague of
    // each opening; an answer that refuses shows the failure line.
    void profileAsksForTheColleagueOfEachOpening()
    {
        // A local HTTP server that answers each path with a set reply and records the requests it
        // receives.
        LoopbackHttpServer server;
        QVERIFY(server.start());
        // The log content holds markup, to show below that the page writes it as text.
        server.answer("/api/getServiceDetail", 200,
                      R"({"result":true,"data":{"detail":{"trueName":"李爱","username":"alice","gname":"一线",)"
                      R"("todayService":3},"list":[{"time":"2026-12-16 08:00:00","content":"<b>上线</b>"}]}})");
        web::PageHttp http(web::ServiceAddress(server.url()));
        // Requests for the colleague profile go to the loopback server through this client.
        ServiceWindows windows(&http);
        windows.openDetail(QStringLiteral("10001"), QStringLiteral("t1"), QStringLiteral("10002"));
        ServiceDetail *detail = windows.detail();
        QCOMPARE(detail->windowTitle(), QStringLiteral("ServiceDetail"));
        QCOMPARE(detail->size(), QSize(ServiceDetail::kWidth, ServiceDetail::kHeight));
        QCOMPARE(detail->windowFlags(), ui::kSecondaryWindowFlags);
        QVERIFY(detail->isVisible());
        web::PageHost *host = detail->pageHost();
        // Empty until the detail body is shown, then the true name and the first log line; the
        // literal "<b>上线</b>" in textContent shows the log was written as text.
        const QString shown =
            QStringLiteral("(function () { var b = document.getElementById('detailBody');"
                           " return b && !b.hidden ? document.getElementById('trueName').textContent"
                           " + '|' + document.querySelector('.sd-log-content').textContent : ''; })()");
        QTRY_COMPARE_WITH_TIMEOUT(pageText(host, shown), QStringLiteral("李爱|<b>上线</b>"), kScriptMs);

        // Reads the n-th request's body as a URL-encoded form and returns its uid, token and
        // serviceUid, joined by spaces.
        const auto asked = [&server](int n) {
            const QUrlQuery form(QString::fromUtf8(server.requestsFor("/api/getServiceDetail").value(n).body));
            return form.queryItemValue(QStringLiteral("uid")) + u' ' + form.queryItemValue(QStringLiteral("token")) +
                   u' ' + form.queryItemValue(QStringLiteral("serviceUid"));
        };
        QCOMPARE(asked(0), QStringLiteral("10001 t1 10002"));

        // Swaps the reply for a refusal, so the same window has to show its failure line on the
        // next opening.
        server.answer("/api/getServiceDetail", 200, R"({"result":false,"msg":"无法获取此客服信息"})");
        windows.openDetail(QStringLiteral("10003"), QStringLiteral("t3"), QStringLiteral("10009"));
        QTRY_COMPARE_WITH_TIMEOUT(server.requestsFor("/api/getServiceDetail").size(), 2, kScriptMs);
        QCOMPARE(asked(1), QStringLiteral("10003 t3 10009"));
        QTRY_COMPARE_WITH_TIMEOUT(
            pageText(host, QStringLiteral("String(!document.getElementById('detailFailed').hidden)")),
            QStringLiteral("true"), kScriptMs);
        // closeSelf hides the profile window.
        detail->closeSelf();
        QVERIFY(!detail->isVisible());
    }
};

TARVO_WEB_TEST_MAIN(ServiceWindowsTest)
#include "tst_windows_service.moc"
