/*
 * Checks which user agent the engine sends for a page's own requests, depending on the page class
 * its host is given. Each test loads the served ua/page.html, waits until its title reads done,
 * and collects the user-agent header of every request that page caused. A query tag unique to each
 * test ties requests to their page, through the request's own path or its referer.
 */
#include "support/LoopbackHttpServer.h"
#include "support/WebTest.h"

#include "web/PageHost.h"
#include "web/QMyWebPage.h"
#include "web/QtWebViewForUA.h"
#include "web/base/NavigationLock.h"

#include <QWidget>

using namespace tarvo::web;

// The protocol page's profile reports "TarvoForService" on every request the page causes;
// other pages keep the engine's own user agent.
class UserAgentTest : public QObject {
    Q_OBJECT

    QWidget window;
    LoopbackHttpServer server;

    // Loads the page that fetches a script, a picture and an XHR, and returns the user agents of
    // the requests it caused (none missing).
    QStringList userAgentsOfPageRequests(PageHost &host, const QByteArray &tag)
    {
        // Locks the host to the ua/ base, so the served page and what it fetches are allowed.
        host.setNavigationLock(NavigationLock::within(server.url(QStringLiteral("ua/"))));
        const int before = server.requests().size();
        const QUrl page = server.url(QStringLiteral("ua/page.html?") + QString::fromLatin1(tag));
        if (!host.load(page))
            return {QStringLiteral("load refused")};
        if (!QTest::qWaitFor([&] { return host.page()->title() == QLatin1String("done"); }, kPageLoadMs))
            return {QStringLiteral("page did not finish")};
        QStringList agents;
        QSet<QByteArray> paths;
        // '?' plus the tag, '?protocol' for example, matched at the end of a path or a referer.
        const QByteArray ownQuery = '?' + tag;
        for (const auto &request : server.requests().mid(before)) {
            // Only this page and what it asked for: a late request of an earlier test's page (its
            // favicon, say) may still arrive while this one loads.
            if (!request.path.endsWith(ownQuery) && !request.headers.value("referer").endsWith(ownQuery))
                continue;
            // Strips the query, so page.html?protocol counts as /ua/page.html.
            paths << request.path.left(request.path.indexOf('?') < 0 ? request.path.size() : request.path.indexOf('?'));
            agents << QString::fromLatin1(request.headers.value("user-agent"));
        }
        const QSet<QByteArray> expected{"/ua/page.html", "/ua/script.js", "/ua/image.png", "/ua/xhr"};
        // All four requests must be seen, so an empty or partial list can never pass as
        // all-matching.
        if (!paths.contains(expected))
            return {QStringLiteral("missing requests")};
        return agents;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.start());
        server.serveFile("/ua/page.html", fixtureFile(QStringLiteral("ua/page.html")), "text/html; charset=utf-8");
        server.serveFile("/ua/script.js", fixtureFile(QStringLiteral("ua/script.js")), "application/javascript");
        // The .png path is served an SVG file; only the request's header is checked.
        server.serveFile("/ua/image.png", fixtureFile(QStringLiteral("ua/image.svg")), "image/svg+xml");
        LoopbackHttpServer::Answer xhr;
        xhr.body = "xhr";
        server.setAnswer("/ua/xhr", xhr);
    }

    void everyRequestOfTheProtocolPageCarriesIt()
    {
        PageHost host(&window, new QtWebViewForUA);
        const QStringList agents = userAgentsOfPageRequests(host, "protocol");
        QVERIFY(!agents.isEmpty());
        for (const QString &agent : agents)
            QCOMPARE(agent, QStringLiteral("TarvoForService"));
    }

    void protocolPageHandedInAfterEachLoginCarriesIt()
    {
        PageHost host(&window);
        // Handed in twice, as happens after each login; the second page must still carry the
        // agent.
        host.usePage(new QtWebViewForUA);
        host.usePage(new QtWebViewForUA);
        const QStringList agents = userAgentsOfPageRequests(host, "fresh");
        QVERIFY(!agents.isEmpty());
        for (const QString &agent : agents)
            QCOMPARE(agent, QStringLiteral("TarvoForService"));
    }

    void otherPagesDoNot()
    {
        // Kept alive through the loop, so a protocol profile existing at the same time is shown
        // not to change other hosts' agents.
        PageHost protocol(&window, new QtWebViewForUA); // alive at the same time
        // Once with the default page, once with the chat page class.
        for (const bool chat : {false, true}) {
            PageHost host(&window);
            if (chat)
                host.usePage(new QMyWebPage);
            const QStringList agents = userAgentsOfPageRequests(host, "other");
            QVERIFY(!agents.isEmpty());
            for (const QString &agent : agents) {
                QVERIFY2(agent.startsWith(QLatin1String("Mozilla/")), qPrintable(agent));
                QVERIFY(!agent.contains(QLatin1String("TarvoForService")));
            }
        }
    }

    void resourcePageReachingTheServerCarriesIt()
    {
        PageHost host(&window, new QtWebViewForUA);
        // Remote access lets the resource page reach the server; its image request must still
        // carry the protocol agent.
        host.setRemoteAccess(true);
        QSignalSpy loaded(&host, &PageHost::loaded);
        QVERIFY(host.load(fixturePage(QStringLiteral("dialogs.html"))));
        QVERIFY(loaded.wait(kPageLoadMs));
        evaluate(host.page(), QStringLiteral("var i = new Image(); i.src = '%1';")
                                  .arg(server.url(QStringLiteral("ua/image.png?fromResources")).toString()));
        QTRY_COMPARE(server.requestsFor("/ua/image.png?fromResources").size(), 1);
        QCOMPARE(server.requestsFor("/ua/image.png?fromResources").first().headers.value("user-agent"),
                 QByteArray("TarvoForService"));
    }
};

// The .moc include is needed because a Q_OBJECT class is declared in this source file.
TARVO_WEB_TEST_MAIN(UserAgentTest)
#include "tst_web_useragent.moc"
