/*
 * Tests readLoginAnswer, which turns a login reply body into either a LoginAnswer or an error; the
 * LoginAnswer holds the AgentRecord, the socket host and port, and the feature rights. The good
 * fixture checks every field, and the mustPutOrder rows check decimalOrZero both alone and through
 * the reader. The refusal table edits one member of the fixture with the Json library, writes the
 * tree back, and expects an error naming that member.
 */
#include "api/LoginAnswer.h"
#include "common/Json.h"
#include "support/TestFiles.h"

#include <QtTest>

using namespace tarvo;
using namespace tarvo::api;

// Reading the login answer into the agent record: what a good answer gives, and that every answer
// the record cannot be trusted from is refused with the member at fault named.
class LoginAnswerTest : public QObject {
    Q_OBJECT

    static QByteArray fixture()
    {
        // The file is read anew on each call, so each test edits its own parsed copy.
        return fileBytes(sourcePath(QStringLiteral("tests/unit/fixtures/login_answer.json")));
    }

private slots:
    void goodAnswerFillsTheRecord()
    {
        const Result<LoginAnswer> answer = readLoginAnswer(fixture());
        // On failure the reason is printed with the check.
        QVERIFY2(answer.ok(), qPrintable(answer.error()));
        const AgentRecord &agent = answer->agent;
        // uid, nickName, groupName and welcomeSay come out as the plain texts that the JSON test
        // gets by decoding the fixture's Base64.
        QCOMPARE(agent.uid, QStringLiteral("kf_wang01"));
        QCOMPARE(agent.username, QStringLiteral("wang01"));
        QCOMPARE(agent.nickName, QStringLiteral("小王客服"));
        QCOMPARE(agent.groupId, QStringLiteral("g12"));
        QCOMPARE(agent.groupName, QStringLiteral("一线客服组"));
        QCOMPARE(agent.token, QStringLiteral("9f3c2a7e5b1d4c8a"));
        QCOMPARE(agent.avatarUrl, QStringLiteral("http://127.0.0.1:8080/head/kf_wang01.png"));
        QCOMPARE(agent.welcomeSay, QStringLiteral("您好，我是客服小王，很高兴为您服务！"));
        QCOMPARE(agent.companyId, QStringLiteral("1001"));
        QCOMPARE(agent.autoGetPlayerNum, QStringLiteral("5"));
        QCOMPARE(agent.isTopUser, QStringLiteral("0"));
        QCOMPARE(agent.productList, QStringLiteral("1001_星河纪元,1002_幻境online"));
        QCOMPARE(agent.rightArray,
                 QStringList({QStringLiteral("tools@seeServiceManage"), QStringLiteral("service@supportOrder"),
                              QStringLiteral("tools@broadcast")}));
        // mustPutOrder and status become ints, while companyId, autoGetPlayerNum and isTopUser
        // stay text.
        QCOMPARE(agent.mustPutOrder, 1);
        QCOMPARE(agent.status, 2);
        QCOMPARE(answer->socketHost, QStringLiteral("127.0.0.1"));
        QCOMPARE(answer->socketPort, QStringLiteral("8081"));
        // The later of two equal codes wins.
        const QMap<QString, QString> expected{{QStringLiteral("service@translate"), QStringLiteral("1")},
                                              {QStringLiteral("service@vipLevel"), QStringLiteral("5")}};
        // Codes map to their val, and QMap compares key by key, so the order of the entries does
        // not matter.
        QCOMPARE(answer->featureRights, expected);
    }

    void mustPutOrderIsADecimalNumberOrZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("one") << "1" << 1;
        // Anything but a plain decimal integer that fits an int gives 0: words, empty text, hex,
        // fractions and values past the int range.
        QTest::newRow("yes") << "yes" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("hexadecimal") << "0x1" << 0;
        QTest::newRow("fraction") << "1.5" << 0;
        QTest::newRow("too big") << "99999999999" << 0;
    }

    void mustPutOrderIsADecimalNumberOrZero()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        // Checked directly first, then through the whole reader with the fixture's mustPutOrder
        // replaced by the same text.
        QCOMPARE(decimalOrZero(text), number);

        Json::Object answer;
        QVERIFY(answer.parse(Json::view(fixture())));
        // The text is stored as a JSON string, since a number there is refused by the table below.
        answer.get<Json::Object>("data").set("mustPutOrder", Json::utf8(text));
        const Result<LoginAnswer> read = readLoginAnswer(QByteArray::fromStdString(answer.write()));
        QVERIFY2(read.ok(), qPrintable(read.error()));
        QCOMPARE(read->agent.mustPutOrder, number);
    }

    // Each row changes one thing in the good answer: the whole answer or one member of "data".
    void untrustworthyAnswersAreRefused_data()
    {
        QTest::addColumn<QByteArray>("path");  // "" for the whole body, "result", or a member of data
        QTest::addColumn<QByteArray>("value"); // JSON text that replaces it; "-" removes it
        QTest::addColumn<QString>("named");    // what the reason names

        // Rows with an empty path replace the whole body, so any body that does not parse as an
        // object names JSON object.
        QTest::newRow("html error page") << QByteArray() << QByteArray("<html><body>502 Bad Gateway</body></html>")
                                         << "JSON object";
        QTest::newRow("empty body") << QByteArray() << QByteArray() << "JSON object";
        QTest::newRow("array") << QByteArray() << QByteArray("[true]") << "JSON object";
        // result false is reported as refused, apart from the cases where result is absent or of
        // another kind.
        QTest::newRow("result false") << QByteArray("result") << QByteArray("false") << "refused";
        QTest::newRow("result as text") << QByteArray("result") << QByteArray("\"true\"") << "result";
        QTest::newRow("no result") << QByteArray("result") << QByteArray("-") << "result";
        QTest::newRow("no data") << QByteArray("data") << QByteArray("-") << "data";
        QTest::newRow("data is text") << QByteArray("data") << QByteArray("\"{}\"") << "data";
        QTest::newRow("uid missing") << QByteArray("data.uid") << QByteArray("-") << "uid";
        // A value that is not Base64 is refused under the member's name; three characters are a
        // cut group.
        QTest::newRow("token not Base64") << QByteArray("data.token") << QByteArray("\"abc\"") << "token";
        // The star is outside the Base64 alphabet.
        QTest::newRow("nickName with foreign sign")
            << QByteArray("data.nickName") << QByteArray("\"5bCP*546L\"") << "nickName";
        // Members read as text are refused when given as numbers, even when the digits are the
        // same.
        QTest::newRow("socketPort a number") << QByteArray("data.socketPort") << QByteArray("8081") << "socketPort";
        QTest::newRow("socketHost missing") << QByteArray("data.socketHost") << QByteArray("-") << "socketHost";
        QTest::newRow("companyId a number") << QByteArray("data.companyId") << QByteArray("1001") << "companyId";
        QTest::newRow("mustPutOrder a number") << QByteArray("data.mustPutOrder") << QByteArray("1") << "mustPutOrder";
        QTest::newRow("productList missing") << QByteArray("data.productList") << QByteArray("-") << "productList";
        QTest::newRow("rightArray a text")
            << QByteArray("data.rightArray") << QByteArray("\"tools@a\"") << "rightArray";
        // Every rightArray entry must be a string.
        QTest::newRow("rightArray with a number")
            << QByteArray("data.rightArray") << QByteArray("[\"tools@a\",3]") << "rightArray";
        QTest::newRow("vipCodes missing") << QByteArray("data.vipCodes") << QByteArray("-") << "vipCodes";
        // Each vipCodes entry must be an object whose val is a string.
        QTest::newRow("vipCodes entry without val")
            << QByteArray("data.vipCodes") << QByteArray("[{\"code\":\"a\"}]") << "vipCodes";
        QTest::newRow("vipCodes entry a text") << QByteArray("data.vipCodes") << QByteArray("[\"a\"]") << "vipCodes";
        QTest::newRow("vipCodes val a number")
            << QByteArray("data.vipCodes") << QByteArray("[{\"code\":\"a\",\"val\":1}]") << "vipCodes";
    }

    void untrustworthyAnswersAreRefused()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, value);
        QFETCH(QString, named);

        // With an empty path, the value itself is the body.
        QByteArray body = value;
        if (!path.isEmpty()) {
            Json::Object answer;
            QVERIFY(answer.parse(Json::view(fixture())));
            // A path starting with data. addresses a member of the data object; mid(5) cuts off
            // that five-byte prefix to leave the key.
            const bool inData = path.startsWith("data.");
            Json::Object &target = inData ? answer.get<Json::Object>("data") : answer;
            const std::string key = (inData ? path.mid(5) : path).toStdString();
            // A dash erases the member; anything else must parse as JSON and is set in its place.
            if (value == "-") {
                target.erase(key);
            } else {
                Json::Value replacement;
                QVERIFY(replacement.parse(Json::view(value)));
                target.set(key, replacement);
            }
            // The edited tree is written back and given to the reader as the body.
            body = QByteArray::fromStdString(answer.write());
        }
        const Result<LoginAnswer> read = readLoginAnswer(body);
        QVERIFY(!read.ok());
        // The reason is checked by substring, for example refused for result false.
        QVERIFY2(read.error().contains(named), qPrintable(read.error()));
        // The reason never carries a value of the answer (the token least of all).
        QVERIFY(!read.error().contains(QStringLiteral("OWYzYzJhN2U1YjFkNGM4YQ")));
    }
};

QTEST_APPLESS_MAIN(LoginAnswerTest)
#include "tst_login_answer.moc"
