/*
 * Drives PageCall against one real page, the echo.html fixture, loaded once in initTestCase with a
 * TestBridge published to it. Every test shares that host and page, and each one reads its own
 * window globals that the fixture's functions set. Each value is sent both Base64-encoded and as a
 * literal, and both copies must arrive identical to the original. One test checks that a name
 * which is not a function name is refused with a warning and never evaluated. Another checks that
 * a call's result comes back to its callback as text.
 */
#include "support/TestBridge.h"
#include "support/WebTest.h"

#include "common/Json.h"
#include "web/PageHost.h"
#include "web/base/PageCall.h"

#include <QWebEnginePage>
#include <QWidget>

using namespace tarvo::web;
using namespace tarvo;

// Page calls in a real page: arguments arrive unchanged, results come back, and a call that is not
// a plain function call never runs. (The exact script texts are a unit test's.)
class PageCallTest : public QObject {
    Q_OBJECT

    QWidget window;
    TestBridge bridge;
    // Set in initTestCase, which every test relies on.
    PageHost *host = nullptr;

    // Every character that can break a single-quoted literal or a script element.
    static QString awkwardText()
    {
        // Covers a single quote, backslashes, CR LF, U+2028, U+2029 and U+0085 line breaks, a tab,
        // double quotes, a closing script tag, CJK text, an emoji outside the BMP, a control
        // character, and a trailing backslash that could escape a closing quote.
        return QStringLiteral("it's a \\ back\\slash\r\nnext\nline\r\u2028ls\u2029ps\u0085nel\t\"dq\" </script><b>"
                              " 中文 \U0001F600 \u0001 end\\");
    }

private slots:
    void initTestCase()
    {
        host = new PageHost(&window);
        host->publish(&bridge);
        // The spy is attached before load so that a ready signal sent during load is not missed.
        QSignalSpy ready(host, &PageHost::ready);
        QVERIFY(host->load(fixturePage(QStringLiteral("echo.html"))));
        QVERIFY(ready.wait(kPageLoadMs));
    }

    void invalidFunctionNameIsNeverRun()
    {
        // The "name" carries extra statements. A call built by simple text substitution would run
        // the assignment.
        const PageCall sneaky(QStringLiteral("record('x');window.hacked=1;record"));
        QVERIFY(!sneaky.isValid());
        QTest::ignoreMessage(QtWarningMsg, "page call refused: the function name is not a script name");
        host->call(sneaky);
        // A valid call follows. The log reading "after" alone shows that record('x') never ran,
        // and an undefined window.hacked shows that the assignment never ran either.
        host->call(PageCall(QStringLiteral("record")).literal(QStringLiteral("after")));
        QTRY_COMPARE(evaluate(host->page(), QStringLiteral("window.calls.join('|')")).toString(),
                     QStringLiteral("after"));
        QCOMPARE(evaluate(host->page(), QStringLiteral("String(window.hacked)")).toString(),
                 QStringLiteral("undefined"));
    }

    void textReachesPageUnchanged()
    {
        const QString text = awkwardText();
        host->call(PageCall(QStringLiteral("receive")).base64(text).literal(text));
        QTRY_VERIFY(evaluate(host->page(), QStringLiteral("!!window.received")).toBool());
        QCOMPARE(evaluate(host->page(), QStringLiteral("window.received.decoded")).toString(), text);
        QCOMPARE(evaluate(host->page(), QStringLiteral("window.received.literal")).toString(), text);
    }

    void jsonReachesPageUnchanged()
    {
        Json::Object object;
        // The same awkward text, here as a JSON string member next to a number, so both paths must
        // keep the JSON intact.
        object.set("s", Json::Value(Json::utf8(awkwardText())));
        object.set("n", Json::Value(3.0));
        const std::string written = object.write();
        host->call(PageCall(QStringLiteral("receiveJson")).jsonBase64(written).jsonText(written));
        QTRY_VERIFY(evaluate(host->page(), QStringLiteral("!!window.receivedJson")).toBool());
        QCOMPARE(evaluate(host->page(), QStringLiteral("window.receivedJson.fromBase64.s")).toString(), awkwardText());
        QCOMPARE(evaluate(host->page(), QStringLiteral("window.receivedJson.fromText.s")).toString(), awkwardText());
        QCOMPARE(evaluate(host->page(), QStringLiteral("window.receivedJson.fromText.n")).toInt(), 3);
    }

    void resultIsReadAsText()
    {
        QString result;
        bool answered = false;
        // The fixture answers with "answer:" plus the argument. Getting back x'y proves that the
        // quote survives the trip in both directions.
        host->call(PageCall(QStringLiteral("answer")).literal(QStringLiteral("x'y")), [&](const QString &text) {
            result = text;
            answered = true;
        });
        QTRY_VERIFY(answered);
        QCOMPARE(result, QStringLiteral("answer:x'y"));
    }
};

TARVO_WEB_TEST_MAIN(PageCallTest)
#include "tst_web_pagecall.moc"
