/*
 * Exercises PageHttp end to end. The fixture page's doPost or doTranslate goes through the host to
 * a loopback server whose answers, delays and redirect are set up in initTestCase. One PageHttp,
 * bound to a ServiceAddress of the server's svc/ base and its trans/api URL, and one PageHost with
 * post.html loaded are created once and shared by every test, so the page keeps its state between
 * tests. Each request stores its settled result in window.posts under a name, which post() polls
 * and unpacks. The server's request log then shows what actually went over the wire.
 */
#include "support/LoopbackHttpServer.h"
#include "support/WebTest.h"

#include "web/PageHost.h"
#include "web/base/PageHttp.h"
#include "web/base/ServiceAddress.h"
#include "web/base/TranslationService.h"

#include <QUrlQuery>
#include <QWidget>

using namespace tarvo::web;

// service.post from a real page, through the host, to a loopback server.
class PageHttpTest : public QObject {
    Q_OBJECT

    QWidget window;
    // Shared by all tests; a count read before an action separates its requests from earlier ones.
    LoopbackHttpServer server;
    // Created in initTestCase with the test object as parent.
    PageHttp *http = nullptr;
    PageHost *host = nullptr;

    // ok, the answer text or error message, and the elapsed milliseconds measured in the page; ms
    // is -1 when post() could not get a proper result.
    struct Outcome {
        bool ok = false;
        QString text;
        int ms = 0;
    };

    // Starts service.post in the page and waits for the promise to settle.
    Outcome post(const QString &name, const QString &path, const QString &fieldsScript, int timeoutMs)
    {
        // name and path are quoted by jsString, but fieldsScript goes in as raw script, so it must
        // be a valid object literal.
        evaluate(host->page(), QStringLiteral("doPost(") + jsString(name) + QLatin1Char(',') + jsString(path) +
                                   QLatin1Char(',') + fieldsScript + QLatin1Char(',') + QString::number(timeoutMs) +
                                   QLatin1Char(')'));
        // A post has settled once window.posts holds an entry under its name; !! turns that into a
        // boolean for toBool.
        const QString done = QStringLiteral("!!window.posts[") + jsString(name) + QLatin1Char(']');
        if (!QTest::qWaitFor([&] { return evaluate(host->page(), done).toBool(); }, kAnswerMs))
            return {false, QStringLiteral("never settled"), -1};
        const QVariantMap result =
            evaluate(host->page(), QStringLiteral("window.posts[") + jsString(name) + QLatin1Char(']')).toMap();
        // A failed post must reject with an Error; any other rejection value is reported as a
        // failure with a fixed text.
        if (!result.value(QStringLiteral("ok")).toBool() && !result.value(QStringLiteral("isError")).toBool())
            return {false, QStringLiteral("rejected without an Error"), -1};
        return {result.value(QStringLiteral("ok")).toBool(), result.value(QStringLiteral("text")).toString(),
                result.value(QStringLiteral("ms")).toInt()};
    }

    // Escapes backslashes first, then single quotes, so the backslashes added for quotes are not
    // doubled: the name it's becomes 'it\'s'.
    static QString jsString(const QString &text)
    {
        QString escaped = text;
        escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
        return QLatin1Char('\'') + escaped + QLatin1Char('\'');
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.start());
        LoopbackHttpServer::Answer echo;
        echo.contentType = "application/json; charset=utf-8";
        // The answer body holds Chinese text, which must reach the page decoded as UTF-8.
        echo.body = QStringLiteral("{\"result\":true,\"data\":\"已收到\"}").toUtf8();
        server.setAnswer("/svc/api/echo", echo);
        server.setAnswer("/trans/api", echo);
        LoopbackHttpServer::Answer slow = echo;
        // 4000 ms, far beyond the 300 ms time-out that timesOut gives.
        slow.delayMs = 4000;
        server.setAnswer("/svc/api/slow", slow);
        LoopbackHttpServer::Answer later = echo;
        // 800 ms, long enough for the page to try navigating away while the answer is pending.
        later.delayMs = 800;
        server.setAnswer("/svc/api/later", later);
        LoopbackHttpServer::Answer away;
        // A redirect to another host, which must not be followed.
        away.status = 302;
        away.location = "http://127.0.0.2:9/elsewhere";
        server.setAnswer("/svc/api/redirect", away);

        // Post paths are joined to the svc/ base: api/echo reaches /svc/api/echo.
        http = new PageHttp(ServiceAddress(server.url(QStringLiteral("svc/")), server.url(QStringLiteral("trans/api"))),
                            this);
        host = new PageHost(&window);
        host->setPageHttp(http);
        QSignalSpy ready(host, &PageHost::ready);
        QVERIFY(host->load(fixturePage(QStringLiteral("post.html"))));
        // Every test calls into this page, so it must be ready before any of them runs.
        QVERIFY(ready.wait(kPageLoadMs));
    }

    void sendsTheFieldsAsUtf8FormInOrder()
    {
        const Outcome outcome =
            post(QStringLiteral("form"), QStringLiteral("api/echo"),
                 QStringLiteral("{ uid: 'u1', nickName: '客服 小王&=+%', page: 2, format: 'json' }"), 3000);
        QVERIFY2(outcome.ok, qPrintable(outcome.text));
        QCOMPARE(outcome.text, QStringLiteral("{\"result\":true,\"data\":\"已收到\"}"));

        const auto requests = server.requestsFor("/svc/api/echo");
        QCOMPARE(requests.size(), 1);
        const auto &request = requests.first();
        QCOMPARE(request.method, QByteArray("POST"));
        // Form encoding, with no charset parameter.
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        // The request carries the same user agent as the page itself.
        QCOMPARE(QString::fromLatin1(request.headers.value("user-agent")),
                 evaluate(host->page(), QStringLiteral("navigator.userAgent")).toString());
        QList<QPair<QString, QString>> fields;
        // fromPercentEncoding leaves '+' as it is, so the nickname's space only compares equal if
        // it was sent as %20; the list's order also checks that fields keep the object's order.
        for (const QByteArray &pair : request.body.split('&')) {
            const QList<QByteArray> parts = pair.split('=');
            QCOMPARE(parts.size(), 2);
            fields.append({QString::fromUtf8(QByteArray::fromPercentEncoding(parts[0])),
                           QString::fromUtf8(QByteArray::fromPercentEncoding(parts[1]))});
        }
        const QList<QPair<QString, QString>> expected{{QStringLiteral("uid"), QStringLiteral("u1")},
                                                      {QStringLiteral("nickName"), QStringLiteral("客服 小王&=+%")},
                                                      {QStringLiteral("page"), QStringLiteral("2")},
                                                      {QStringLiteral("format"), QStringLiteral("json")}};
        QCOMPARE(fields, expected);
    }

    void timesOut()
    {
        // A 300 ms time-out against an answer that takes 4000 ms.
        const Outcome outcome = post(QStringLiteral("slow"), QStringLiteral("api/slow"), QStringLiteral("{}"), 300);
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.text.contains(QLatin1String("time-out")), qPrintable(outcome.text));
        // At least 250 ms, allowing timer slack below the 300 ms time-out, and well short of the
        // server's delay.
        QVERIFY2(outcome.ms >= 250 && outcome.ms < 3000, qPrintable(QString::number(outcome.ms)));
    }

    void refusesPathsOutsideTheServiceAddress_data()
    {
        QTest::addColumn<QString>("path");
        // Rows with %1 get the server's port filled in when they run.
        QTest::newRow("foreign host") << QStringLiteral("http://127.0.0.2:%1/svc/api/echo");
        QTest::newRow("same host, absolute URL outside") << QStringLiteral("http://127.0.0.1:%1/other");
        QTest::newRow("scheme-relative") << QStringLiteral("//127.0.0.2:%1/svc/api/echo");
        // An absolute path is refused even though it names the service's own path.
        QTest::newRow("absolute path") << QStringLiteral("/svc/api/echo");
        QTest::newRow("dot-dot") << QStringLiteral("../other");
        QTest::newRow("dot-dot inside") << QStringLiteral("api/../../other");
        QTest::newRow("encoded dot-dot") << QStringLiteral("api/%2e%2e/%2E%2E/other");
        // Backslashes, which URL parsers treat as slashes in http addresses.
        QTest::newRow("backslash") << QStringLiteral("api\\..\\..\\other");
        QTest::newRow("other scheme") << QStringLiteral("file:///etc/passwd");
        // Only the extra URL itself is allowed; a longer path that starts with it is not.
        QTest::newRow("near the extra URL") << QStringLiteral("http://127.0.0.1:%1/trans/api2");
        // A path inside the base whose answer redirects elsewhere: the request is made, and the
        // refusal comes at the redirect.
        QTest::newRow("redirect elsewhere") << QStringLiteral("api/redirect");
    }

    void refusesPathsOutsideTheServiceAddress()
    {
        QFETCH(QString, path);
        // QString::arg on a string with no %1 would print a warning, so only rows with a
        // placeholder get the port.
        if (path.contains(QLatin1String("%1")))
            path = path.arg(server.url().port());
        const int before = server.requests().size();
        // The data tag names the post, so each row's result lands under its own key in
        // window.posts.
        const Outcome outcome = post(QString::fromLatin1(QTest::currentDataTag()), path, QStringLiteral("{}"), 3000);
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.text.startsWith(QLatin1String("refused")), qPrintable(outcome.text));
        // Only the redirect row may reach the server, and only at its own path; no row reaches the
        // address it names.
        for (const auto &request : server.requests().mid(before))
            QCOMPARE(request.path, QByteArray("/svc/api/redirect"));
    }

    // A navigation the lock refuses leaves the page in place, so its pending answer still arrives.
    void answerSurvivesARefusedNavigation()
    {
        // The shared host keeps its default lock to the program's resources, so this navigation is
        // refused.
        QTest::ignoreMessage(QtWarningMsg, "navigation to http://127.0.0.2:9/elsewhere refused: the page is locked to "
                                           "the program's resources");
        // The post starts first, then the navigation is tried in the same script while the 800 ms
        // answer is still pending.
        evaluate(host->page(), QStringLiteral("doPost('across', 'api/later', {}, 5000);"
                                              "location.href = 'http://127.0.0.2:9/elsewhere';"));
        // The 10 s wait leaves ample room for the 800 ms answer.
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(host->page(), QStringLiteral("!!window.posts.across")).toBool(), 10000);
        QCOMPARE(evaluate(host->page(), QStringLiteral("window.posts.across.text")).toString(),
                 QStringLiteral("{\"result\":true,\"data\":\"已收到\"}"));
    }

    void extraUrlIsAllowedExactly()
    {
        // The full extra URL, passed as an absolute address.
        const Outcome outcome = post(QStringLiteral("extra"), server.url(QStringLiteral("trans/api")).toString(),
                                     QStringLiteral("{ q: 'hello' }"), 3000);
        QVERIFY2(outcome.ok, qPrintable(outcome.text));
        QCOMPARE(server.requestsFor("/trans/api").size(), 1);
        // One field, posted as q=hello.
        QCOMPARE(server.requestsFor("/trans/api").first().body, QByteArray("q=hello"));
    }

    // service.translate: the host signs and sends the form; the page names only text and language.
    void translationIsSignedHereAndTimesOut()
    {
        // Built on the shared PageHttp and the trans/api URL, then handed to the host.
        auto *translation = new TranslationService(http, server.url(QStringLiteral("trans/api")), host);
        translation->setCredentials(QStringLiteral("20150630"), QStringLiteral("hostSecret"));
        host->setTranslation(translation);
        const int before = server.requestsFor("/trans/api").size();
        evaluate(host->page(), QStringLiteral("doTranslate('signed', 'thank you', 'zh')"));
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(host->page(), QStringLiteral("!!window.posts.signed")).toBool(), kAnswerMs);
        QVERIFY(evaluate(host->page(), QStringLiteral("window.posts.signed.ok")).toBool());
        QCOMPARE(server.requestsFor("/trans/api").size(), before + 1);
        // The body uses '+' for spaces; they are turned back into spaces first, because QUrlQuery
        // does not read '+' as a space.
        const QUrlQuery form(QString::fromUtf8(server.requestsFor("/trans/api").last().body).replace(u'+', u' '));
        QCOMPARE(form.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("thank you"));
        QCOMPARE(form.queryItemValue(QStringLiteral("from")), QStringLiteral("auto"));
        QCOMPARE(form.queryItemValue(QStringLiteral("to")), QStringLiteral("zh"));
        QCOMPARE(form.queryItemValue(QStringLiteral("appid")), QStringLiteral("20150630"));
        const QString salt = form.queryItemValue(QStringLiteral("salt"));
        // A six-character salt; the signature is recomputed here from the same app id, text, salt
        // and secret and must match.
        QCOMPARE(salt.size(), 6);
        QCOMPARE(form.queryItemValue(QStringLiteral("sign")),
                 TranslationService::signature(QStringLiteral("20150630"), QStringLiteral("thank you"), salt,
                                               QStringLiteral("hostSecret")));
        // The secret stays on this side; the body carries only its signature.
        QVERIFY(!server.requestsFor("/trans/api").last().body.contains("hostSecret"));
        QVERIFY(!server.requestsFor("/trans/api").last().body.contains("callback"));

        // A service that takes the request and never answers: the page hears of it after 10 s.
        server.stayQuiet("/trans/api");
        evaluate(host->page(), QStringLiteral("doTranslate('stalled', 'hello', 'zh')"));
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(host->page(), QStringLiteral("!!window.posts.stalled")).toBool(), 15000);
        QVERIFY(!evaluate(host->page(), QStringLiteral("window.posts.stalled.ok")).toBool());
        const int ms = evaluate(host->page(), QStringLiteral("window.posts.stalled.ms")).toInt();
        // A window around the 10 s limit: at least 9.5 s and under 14 s.
        QVERIFY2(ms >= 9500 && ms < 14000, qPrintable(QString::number(ms)));
    }
};

// The .moc include is needed because a Q_OBJECT class is declared in this source file.
TARVO_WEB_TEST_MAIN(PageHttpTest)
#include "tst_web_pagehttp.moc"
