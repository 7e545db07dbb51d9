#include "support/TestBridge.h"
#include "support/WebTest.h"

#include "common/Base64.h"
#include "common/Json.h"
#include "web/PageCall.h"
#include "web/PageCallText.h"
#include "web/PageHost.h"

#include <QWebEnginePage>
#include <QWidget>

using namespace tarvo::web;
using namespace tarvo;

// Page calls: the exact script text, and that arguments reach a real page unchanged.
class PageCallTest : public QObject {
    Q_OBJECT

    QWidget window;
    TestBridge bridge;
    PageHost *host = nullptr;

    // Every character that can break a single-quoted literal or a script element.
    static QString awkwardText()
    {
        return QStringLiteral("it's a \\ back\\slash\r\nnext\nline\r\u2028ls\u2029ps\u0085nel\t\"dq\" </script><b>"
                              " 中文 \U0001F600 \u0001 end\\");
    }

private slots:
    void initTestCase()
    {
        host = new PageHost(&window);
        host->publish(&bridge);
        QSignalSpy ready(host, &PageHost::ready);
        QVERIFY(host->load(fixturePage(QStringLiteral("echo.html"))));
        QVERIFY(ready.wait(15000));
    }

    void scriptText_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("script");
        QTest::newRow("no arguments") << PageCall(QStringLiteral("checkNeedGetPlayer")).script()
                                      << "checkNeedGetPlayer()";
        QTest::newRow("plain") << PageCall(QStringLiteral("setUser")).plain(QStringLiteral("u1")).plain(42).script()
                               << "setUser('u1','42')";
        QTest::newRow("base64") << PageCall(QStringLiteral("setContent")).base64(QStringLiteral("abc")).script()
                                << "setContent('YWJj')";
        QTest::newRow("literal quote and backslash")
            << PageCall(QStringLiteral("f")).literal(QStringLiteral("it's \\ ok")).script() << "f('it\\'s \\\\ ok')";
        QTest::newRow("literal line breaks")
            << PageCall(QStringLiteral("f")).literal(QStringLiteral("a\r\nb\u2028c\u2029d")).script()
            << "f('a\\r\\nb\\u2028c\\u2029d')";
        QTest::newRow("literal cannot end a script element")
            << PageCall(QStringLiteral("f")).literal(QStringLiteral("</script>")).script() << "f('\\x3c/script>')";
        // Plain arguments often come from the back end; a quote in one must not end the literal.
        QTest::newRow("plain with a quote stays one argument")
            << PageCall(QStringLiteral("f")).plain(QStringLiteral("x');alert('1")).script() << "f('x\\');alert(\\'1')";
    }

    void scriptText()
    {
        QFETCH(QString, built);
        QFETCH(QString, script);
        QCOMPARE(built, script);
    }

    void compactJsonKeepsStringContent()
    {
        Json::Object object;
        object.set("b", Json::Value(std::string("a b")));
        object.set("a", Json::Value(1.0));
        Json::Array list;
        list.push_back(Json::Value(std::string("x\ty , z")));
        object.set("c", Json::Value(list));
        const std::string written = object.write();
        QVERIFY(written.find('\t') != std::string::npos); // the writer's layout is there to remove

        const QString expected = QStringLiteral("{\"a\":1,\"b\":\"a b\",\"c\":[\"x\\ty , z\"]}");
        QCOMPARE(compactJson(written), expected);
        QCOMPARE(compactJsonBase64(written), tarvo::base64EncodeText(expected));
    }

    void invalidFunctionNameIsNeverRun()
    {
        const PageCall sneaky(QStringLiteral("record('x');window.hacked=1;record"));
        QVERIFY(!sneaky.isValid());
        host->call(sneaky);
        host->call(PageCall(QStringLiteral("record")).plain(QStringLiteral("after")));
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
