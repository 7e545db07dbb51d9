/*
 * Checks the exact script text PageCall produces: the function name, then each argument in single
 * quotes, separated by commas with no spaces. Literal arguments escape quotes, backslashes, line
 * and paragraph breaks, and "<", so an argument stays one string and cannot end a script element.
 * JSON text is escaped like any literal. A second test checks that compactJsonBase64 gives the
 * same base64 for the std::string and the QString form of written JSON, and that jsonBase64 passes
 * it as one argument.
 */
#include "common/Base64.h"
#include "common/Json.h"
#include "web/base/PageCall.h"
#include "web/base/PageCallText.h"

#include <QtTest>

using namespace tarvo;
using namespace tarvo::web;

// The exact script text of page calls; that the arguments reach a real page unchanged is checked
// by the integration test with a page.
class WebPageCallTextTest : public QObject {
    Q_OBJECT

private slots:
    void scriptTextOfEachArgumentKind_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("script");
        QTest::newRow("no arguments") << PageCall(QStringLiteral("checkNeedGetPlayer")).script()
                                      << "checkNeedGetPlayer()";
        QTest::newRow("identifier and number")
            << PageCall(QStringLiteral("setUser")).literal(QStringLiteral("u1")).literal(42).script()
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
        // Identifiers often come from the back end; a quote in one must not end the literal.
        QTest::newRow("identifier with a quote stays one argument")
            << PageCall(QStringLiteral("f")).literal(QStringLiteral("x');alert('1")).script()
            << "f('x\\');alert(\\'1')";
        QTest::newRow("json text keeps its escapes for the page's parser")
            << PageCall(QStringLiteral("f")).jsonText(Json::Value("a'b\n").write()).script()
            << "f('\\\"a\\'b\\\\n\\\"')";
    }

    void scriptTextOfEachArgumentKind()
    {
        QFETCH(QString, built);
        QFETCH(QString, script);
        QCOMPARE(built, script);
    }

    void compactJsonBase64KeepsStringContent()
    {
        Json::Object object;
        // "b" is set before "a", yet the expected text has "a" first, and the space inside "a b"
        // must survive compacting while 1.0 is written as 1.
        object.set("b", Json::Value(std::string("a b")));
        object.set("a", Json::Value(1.0));
        const std::string written = object.write();
        const QString expected = QStringLiteral("{\"a\":1,\"b\":\"a b\"}");
        QCOMPARE(compactJsonBase64(written), base64EncodeText(expected));
        QCOMPARE(compactJsonBase64(Json::qstr(written)), base64EncodeText(expected));
        // jsonBase64 passes the same base64 as the single argument.
        QCOMPARE(PageCall(QStringLiteral("f")).jsonBase64(written).arguments(),
                 QStringList{base64EncodeText(expected)});
    }
};

QTEST_APPLESS_MAIN(WebPageCallTextTest)
#include "tst_web_pagecall_text.moc"
