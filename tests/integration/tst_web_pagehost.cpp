/*
 * Drives PageHost with real pages, loaded from test fixtures and from a loopback HTTP server. The
 * tests check when the host reports ready, which calls it drops, how a page class handed in
 * changes its behaviour, and what its navigation lock refuses. Each test builds its own PageHost
 * on the shared window. The server is started once, and tests read its request log before and
 * after an action to show that nothing was fetched. Calls go through host.call with a PageCall and
 * are observed in the page's window.calls or in the reports of a published TestBridge. Most tests
 * follow one order: publish or configure, load, wait for ready, then call.
 */
#include "support/LoopbackHttpServer.h"
#include "support/TestBridge.h"
#include "support/WebTest.h"

#include "web/PageHost.h"
#include "web/QMyWebPage.h"
#include "web/QtWebViewForUA.h"
#include "web/base/NavigationLock.h"
#include "web/base/PageCall.h"

#include <QUrlQuery>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>

using namespace tarvo::web;

// The host's life cycle with real pages: ready, dropped calls, page classes, navigation lock.
class PageHostTest : public QObject {
    Q_OBJECT

    QWidget window;
    // Started once for the whole class, so its request log keeps growing across tests; tests
    // compare counts taken just before an action, never absolute counts.
    LoopbackHttpServer server;

    // The spy exists before load is called, so a ready emitted during loading is not missed; the
    // && skips the wait when load refuses and returns false.
    static bool loadAndWaitReady(PageHost *host, const QUrl &url)
    {
        QSignalSpy ready(host, &PageHost::ready);
        return host->load(url) && ready.wait(kPageLoadMs);
    }

    // Reads the page's record of received calls joined with '|': a record of ['a', 'b'] reads
    // 'a|b', and an empty record reads as an empty string.
    static QString calls(PageHost *host)
    {
        return evaluate(host->page(), QStringLiteral("window.calls.join('|')")).toString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.start());
        // All three paths serve the same page, so tests that load them differ only in the address
        // the lock judges: two inside portal/ and one outside it.
        const QString portalPage = fixtureFile(QStringLiteral("portal.html"));
        server.serveFile("/portal/portal.html", portalPage, "text/html; charset=utf-8");
        server.serveFile("/portal/second.html", portalPage, "text/html; charset=utf-8");
        server.serveFile("/elsewhere/page.html", portalPage, "text/html; charset=utf-8");
    }

    void callsBeforeReadyAreDroppedAfterReadyArrive()
    {
        TestBridge bridge;
        PageHost host(&window);
        host.publish(&bridge);
        QSignalSpy ready(&host, &PageHost::ready);
        QSignalSpy loaded(&host, &PageHost::loaded);
        // The exact warning text for a dropped record call; each QTest::ignoreMessage swallows one
        // occurrence and must be registered before the message is printed, so it is repeated per
        // expected drop.
        const char *const droppedRecord = "page call record dropped: the page is not ready";
        QVERIFY(host.load(fixturePage(QStringLiteral("echo.html"))));
        QTest::ignoreMessage(QtWarningMsg, droppedRecord);
        host.call(PageCall(QStringLiteral("record")).literal(QStringLiteral("before")));
        // Between the end of loading and the channel's report the page is still not ready.
        QVERIFY(loaded.wait(kPageLoadMs));
        // Ready may already have arrived by the time loaded is seen, so the second drop is only
        // expected, and only tried, while the host is still not ready.
        if (!host.isReady()) {
            QTest::ignoreMessage(QtWarningMsg, droppedRecord);
            host.call(PageCall(QStringLiteral("record")).literal(QStringLiteral("loaded, not connected")));
        }
        // If ready was already counted, the || skips the wait; waiting for a signal that had
        // already fired would time out.
        QVERIFY(ready.count() == 1 || ready.wait(kPageLoadMs));
        host.call(PageCall(QStringLiteral("record")).literal(QStringLiteral("after")));
        // Only "after" was recorded: the calls made before ready were dropped, not queued for
        // later delivery.
        QTRY_COMPARE(calls(&host), QStringLiteral("after"));
        QCOMPARE(ready.count(), 1);
        // The page found no bridge while loading, and a working one at ready.
        QTRY_COMPARE(bridge.reports, QStringList{QStringLiteral("connected, bridge was undefined")});

        // The variant with an answer callback: a call made while a new load is under way is
        // dropped, and its callback then runs with an empty string, replacing the initial text.
        QString dropped = QStringLiteral("not answered");
        // The result of load is not checked; the host must stop being ready as soon as the reload
        // starts, which the expected drop below shows.
        host.load(fixturePage(QStringLiteral("echo.html")));
        QTest::ignoreMessage(QtWarningMsg, "page call answer dropped: the page is not ready");
        host.call(PageCall(QStringLiteral("answer")).literal(QStringLiteral("x")),
                  [&](const QString &t) { dropped = t; });
        QTRY_COMPARE(dropped, QString());
    }

    // Every web test fails on an uncaught page error (PageErrors.h): the watcher sees one thrown
    // outside any caller, and one the test expects fails nothing.
    void uncaughtPageErrorsAreSeen()
    {
        PageHost host(&window);
        QVERIFY(loadAndWaitReady(&host, fixturePage(QStringLiteral("echo.html"))));
        // Registered before the throw, so the watcher counts this error as expected; the pending
        // count reaching zero shows the error was actually seen.
        expectUncaughtPageError(QStringLiteral("thrown on purpose"));
        evaluate(host.page(),
                 QStringLiteral("setTimeout(function () { throw new Error('thrown on purpose'); }, 0); true"));
        QTRY_COMPARE_WITH_TIMEOUT(expectedUncaughtPageErrorsPending(), 0, kScriptMs);
    }

    void sameDocumentNavigationKeepsThePageReady()
    {
        PageHost host(&window);
        QVERIFY(loadAndWaitReady(&host, fixturePage(QStringLiteral("echo.html"))));
        // A hash change and a pushState alter only the fragment, so the host must neither reset
        // readiness nor lose the page's calls.
        evaluate(host.page(), QStringLiteral("location.hash = 'section'; history.pushState({}, '', '#other');"));
        QTRY_COMPARE(host.page()->url().fragment(), QStringLiteral("other"));
        QTRY_VERIFY(host.isReady());
        host.call(PageCall(QStringLiteral("record")).literal(QStringLiteral("still")));
        QTRY_COMPARE(calls(&host), QStringLiteral("still"));
    }

    void reloadAndAPageHandedInLaterBecomeReadyAgain()
    {
        TestBridge bridge;
        PageHost host(&window);
        host.publish(&bridge);
        QVERIFY(loadAndWaitReady(&host, fixturePage(QStringLiteral("echo.html"))));
        // The default page reports the engine's own agent, not the protocol one.
        QVERIFY(evaluate(host.page(), QStringLiteral("navigator.userAgent")).toString() !=
                QStringLiteral("TarvoForService"));

        // The host is no longer ready the moment a new page object is handed in, before anything
        // is loaded into it.
        host.usePage(new QtWebViewForUA);
        QVERIFY(!host.isReady());
        QVERIFY(loadAndWaitReady(&host, fixturePage(QStringLiteral("echo.html"))));
        // The agent is set on the handed-in page's profile, and the page's script sees the same
        // value.
        QCOMPARE(host.page()->profile()->httpUserAgent(), QStringLiteral("TarvoForService"));
        QCOMPARE(evaluate(host.page(), QStringLiteral("navigator.userAgent")).toString(),
                 QStringLiteral("TarvoForService"));
        host.call(PageCall(QStringLiteral("record")).literal(QStringLiteral("fresh")));
        QTRY_COMPARE(calls(&host), QStringLiteral("fresh"));
        // One report per ready: the bridge stays published across the page swap, and the new page
        // connects to it again.
        QTRY_COMPARE(bridge.reports.size(), 2);
    }

    // A minimised window's pages count as hidden (the engine stops drawing them: minimising hides
    // a window's children) and still run the program's calls; restored, a view that is hidden on
    // its own stays hidden. The main window relies on this to cost nothing while minimised.
    void pagesOfAMinimisedWindowAreHidden()
    {
        QWidget minimisable;
        minimisable.resize(400, 300);
        TestBridge bridge;
        // Two hosts in one top-level window: one view fills the window, the other is hidden on its
        // own before the window is shown.
        PageHost shown(&minimisable), hiddenView(&minimisable);
        shown.publish(&bridge);
        hiddenView.view()->hide();
        shown.view()->setGeometry(0, 0, 400, 300);
        minimisable.show();
        // Visibility is only meaningful once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&minimisable));
        QVERIFY(loadAndWaitReady(&shown, fixturePage(QStringLiteral("echo.html"))));
        QVERIFY(loadAndWaitReady(&hiddenView, fixturePage(QStringLiteral("echo.html"))));
        const QString state = QStringLiteral("document.visibilityState");
        QTRY_COMPARE(evaluate(shown.page(), state).toString(), QStringLiteral("visible"));
        // A view hidden on its own reports hidden even while its window is visible.
        QCOMPARE(evaluate(hiddenView.page(), state).toString(), QStringLiteral("hidden"));

        minimisable.showMinimized();
        // Minimising hides the window's children, so the shown page turns hidden.
        QTRY_COMPARE(evaluate(shown.page(), state).toString(), QStringLiteral("hidden"));
        // A hidden page still receives calls.
        shown.call(PageCall(QStringLiteral("record")).literal(QStringLiteral("while minimised")));
        QTRY_COMPARE(calls(&shown), QStringLiteral("while minimised"));

        minimisable.showNormal();
        QTRY_COMPARE(evaluate(shown.page(), state).toString(), QStringLiteral("visible"));
        // Restoring the window reveals only the view that was shown before; the separately hidden
        // one stays hidden.
        QCOMPARE(evaluate(hiddenView.page(), state).toString(), QStringLiteral("hidden"));
    }

    void chatPageConfirmAndPromptReturnAtOnce()
    {
        // The chat page class is given at construction here, not through usePage.
        PageHost host(&window, new QMyWebPage);
        QSignalSpy loaded(&host, &PageHost::loaded);
        QVERIFY(host.load(fixturePage(QStringLiteral("dialogs.html"))));
        // Waiting for loaded is enough: the check below evaluates script directly and needs no
        // bridge.
        QVERIFY(loaded.wait(kPageLoadMs));
        // A shown dialog would block the script, and this evaluation would time out.
        const QVariant answers = evaluate(
            host.page(),
            QStringLiteral("JSON.stringify({ confirm: confirm('sure?'), prompt: prompt('name?', 'default') })"));
        // confirm gives false and prompt gives null, ignoring prompt's default text, so no dialog
        // waits for input.
        QCOMPARE(answers.toString(), QStringLiteral("{\"confirm\":false,\"prompt\":null}"));
    }

    // The channel offers QObject's deleteLater too; it must not let a page destroy the bridge.
    void pageCannotDeleteTheBridge()
    {
        // QPointer turns null if the bridge is deleted, so the later checks can tell whether it
        // survived.
        QPointer<TestBridge> bridge = new TestBridge;
        PageHost host(&window);
        host.publish(bridge);
        QVERIFY(loadAndWaitReady(&host, fixturePage(QStringLiteral("echo.html"))));
        // The channel refuses, and says so.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Not deleting non-wrapped object")));
        // The report sent after deleteLater shows the channel kept working.
        evaluate(host.page(), QStringLiteral("mainWindowObject.deleteLater(); mainWindowObject.report('still here');"));
        QTRY_VERIFY(bridge && bridge->reports.contains(QStringLiteral("still here")));
        // Runs any queued deferred delete now; without this a queued deleteLater would not have
        // run yet, and the check below would pass regardless.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(bridge);
        // The page's deletion was refused, so the test deletes the bridge itself.
        delete bridge;
    }

    void navigationLock_data()
    {
        QTest::addColumn<QString>("lockBase"); // empty: resources only
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("allowed");
        // The base ends in a slash; the portal rows check that the lock compares path segments,
        // not text prefixes.
        const QString portal = QStringLiteral("http://portal.example/web/");
        QTest::newRow("ours: resource") << QString() << QUrl(QStringLiteral("qrc:/Scripts/Resources/scripts/a.html"))
                                        << true;
        QTest::newRow("ours: web") << QString() << QUrl(QStringLiteral("http://portal.example/web/a")) << false;
        QTest::newRow("ours: file") << QString() << QUrl(QStringLiteral("file:///etc/passwd")) << false;
        QTest::newRow("portal: inside") << portal << QUrl(QStringLiteral("http://portal.example/web/client/a?x=1"))
                                        << true;
        // The base without its trailing slash still counts as inside.
        QTest::newRow("portal: base itself") << portal << QUrl(QStringLiteral("http://portal.example/web")) << true;
        // "webx" shares the text "web" but is a different segment, so it is outside.
        QTest::newRow("portal: sibling path")
            << portal << QUrl(QStringLiteral("http://portal.example/webx/a")) << false;
        // Dot segments that would climb out of the base are refused, whether written plainly or
        // percent-encoded.
        QTest::newRow("portal: dot-dot") << portal << QUrl(QStringLiteral("http://portal.example/web/../admin"))
                                         << false;
        QTest::newRow("portal: encoded dot-dot")
            << portal << QUrl(QStringLiteral("http://portal.example/web/%2e%2e/admin")) << false;
        // Host, port, scheme and user info must all match the base; adding user info alone is
        // enough to refuse.
        QTest::newRow("portal: other host") << portal << QUrl(QStringLiteral("http://evil.example/web/a")) << false;
        QTest::newRow("portal: other port")
            << portal << QUrl(QStringLiteral("http://portal.example:81/web/a")) << false;
        QTest::newRow("portal: other scheme")
            << portal << QUrl(QStringLiteral("https://portal.example/web/a")) << false;
        QTest::newRow("portal: user info") << portal << QUrl(QStringLiteral("http://u@portal.example/web/a")) << false;
        // A portal lock does not also allow the program's resources.
        QTest::newRow("portal: resources")
            << portal << QUrl(QStringLiteral("qrc:/Scripts/Resources/scripts/a.html")) << false;
    }

    void navigationLock()
    {
        QFETCH(QString, lockBase);
        QFETCH(QUrl, url);
        QFETCH(bool, allowed);
        // An empty base picks the resources-only lock; any other base gives a lock within that
        // URL.
        const NavigationLock lock =
            lockBase.isEmpty() ? NavigationLock::resourcesOnly() : NavigationLock::within(QUrl(lockBase));
        QCOMPARE(lock.allows(url), allowed);
    }

    // The engine reports a refused navigation as a failed load of the page that stays; the page
    // must stay reachable (calls and pending posts) and must not get its initial calls twice.
    void ourPageCannotNavigateAwayAndStaysReady()
    {
        PageHost host(&window);
        // A new host is locked to the program's resources, so loading the server's page is refused
        // and load returns false.
        QVERIFY(!host.load(server.url(QStringLiteral("portal/portal.html"))));
        QVERIFY(loadAndWaitReady(&host, fixturePage(QStringLiteral("echo.html"))));
        // Counted after the fixture has loaded, so only requests caused by the refused navigations
        // would add to it.
        const int before = server.requests().size();
        QSignalSpy ready(&host, &PageHost::ready);
        QSignalSpy loaded(&host, &PageHost::loaded);
        const QString away = server.url(QStringLiteral("portal/portal.html")).toString();
        const QRegularExpression refused(
            QStringLiteral("^navigation to http://127\\.0\\.0\\.1:\\d+/portal/portal\\.html "
                           "refused: the page is locked to the program's resources$"));
        QTest::ignoreMessage(QtWarningMsg, refused);
        evaluate(host.page(), QStringLiteral("location.href = '%1'").arg(away));
        // Each refused navigation emits loaded once, as a failed load of the page that stays.
        QTRY_COMPARE(loaded.count(), 1);
        QTest::ignoreMessage(QtWarningMsg, refused);
        // The second attempt clicks a link, another route to navigation than setting location.
        evaluate(host.page(), QStringLiteral("var a = document.createElement('a'); a.href = '%1';"
                                             "document.body.appendChild(a); a.click();")
                                  .arg(away));
        QTRY_COMPARE(loaded.count(), 2);
        QTRY_VERIFY(host.isReady());
        host.call(PageCall(QStringLiteral("record")).literal(QStringLiteral("still reachable")));
        QTRY_COMPARE(calls(&host), QStringLiteral("still reachable"));
        // The address is unchanged, the server saw no request, and ready never fired again, so the
        // page's initial calls were not repeated.
        QCOMPARE(host.page()->url(), fixturePage(QStringLiteral("echo.html")));
        QCOMPARE(server.requests().size(), before);
        QCOMPARE(ready.count(), 0);
    }

    // Frames are held to the page's lock too: a frame of one of our pages never fetches an outside
    // address, while a frame of our own resources loads, and the page stays ready.
    void framesOfOurPagesStayInsideTheLock()
    {
        PageHost host(&window);
        QUrl page = fixturePage(QStringLiteral("framed.html"));
        QUrlQuery query;
        // The fixture is given the server's portal page, an outside address, for one of its frames
        // through the query string.
        query.addQueryItem(QStringLiteral("frame"), server.url(QStringLiteral("portal/portal.html")).toString());
        page.setQuery(query);
        // Counted by path prefix, so any request under /portal/ would show.
        const qsizetype fetchedBefore = server.requestsFor("/portal/").size();
        // Frame refusals log their own message, which names a frame.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^navigation of a frame to http://127\\.0\\.0\\.1:\\d+/"
                                                               "portal/portal\\.html refused: the page is locked to "
                                                               "the program's resources$")));
        QVERIFY(loadAndWaitReady(&host, page));
        // The frame of our own resources loads; it may take up to a page load to show its content.
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(host.page(), QStringLiteral("frameShows('ours')")).toString(),
                                  QStringLiteral("qrc:/TestPages/frameContent.html inside"), kPageLoadMs);
        const QString outside = evaluate(host.page(), QStringLiteral("frameShows('outside')")).toString();
        // The refused frame is left at about:blank, possibly with more text after it, so only the
        // start is checked.
        QVERIFY2(outside.startsWith(QLatin1String("about:blank")), qPrintable(outside));
        QCOMPARE(server.requestsFor("/portal/").size(), fetchedBefore);
        QVERIFY(host.isReady());
        host.call(PageCall(QStringLiteral("record")).literal(QStringLiteral("still reachable")));
        QTRY_COMPARE(calls(&host), QStringLiteral("still reachable"));
    }

    void workViewGetsItsBridgeAndStaysInThePortal()
    {
        TestBridge restricted;
        PageHost host(&window);
        // The work view locks the host to the portal base instead of the program's resources; it
        // is set before the bridge is published and before any load.
        host.setWorkView(server.url(QStringLiteral("portal/")));
        host.publish(&restricted);
        // Under the portal lock the program's own fixture is refused.
        QVERIFY(!host.load(fixturePage(QStringLiteral("echo.html"))));
        QVERIFY(loadAndWaitReady(&host, server.url(QStringLiteral("portal/portal.html"))));
        host.call(PageCall(QStringLiteral("beginLoadData")));
        // Two reports in this order: one from the page as it connects, then the beginLoadData
        // call.
        QTRY_COMPARE(restricted.reports, (QStringList{QStringLiteral("own channel"), QStringLiteral("beginLoadData")}));

        // The engine reports the refused navigation as a failed load of the page that stays.
        const QUrl elsewhere = server.url(QStringLiteral("elsewhere/page.html"));
        QSignalSpy loaded(&host, &PageHost::loaded);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^navigation to .*/elsewhere/page\\.html refused")));
        evaluate(host.page(), QStringLiteral("location.href = '%1'").arg(elsewhere.toString()));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, kPageLoadMs);
        // The first argument of loaded is false: the refused navigation is reported as a failed
        // load.
        QCOMPARE(loaded.first().first().toBool(), false);
        QCOMPARE(host.page()->url(), server.url(QStringLiteral("portal/portal.html")));
        QVERIFY(server.requestsFor("/elsewhere/").isEmpty());
        QTRY_VERIFY(host.isReady());
        host.call(PageCall(QStringLiteral("beginLoadData")));
        // One report more than before: calls still reach the bridge after the refusal.
        QTRY_COMPARE(restricted.reports.size(), 3);

        const QUrl second = server.url(QStringLiteral("portal/second.html"));
        QSignalSpy ready(&host, &PageHost::ready);
        // A page inside the portal base is allowed and becomes ready as a new document.
        evaluate(host.page(), QStringLiteral("location.href = '%1'").arg(second.toString()));
        QVERIFY(ready.wait(kPageLoadMs));
        QCOMPARE(host.page()->url(), second);
    }
};

// The .moc include is needed because a Q_OBJECT class is declared in this source file.
TARVO_WEB_TEST_MAIN(PageHostTest)
#include "tst_web_pagehost.moc"
