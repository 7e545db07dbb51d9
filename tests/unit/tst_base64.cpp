/*
 * Checks the Base64 helpers against fixed tables and against Qt's own encoder. Every table row
 * goes through both the QByteArray and the std::string forms, so the two must agree on output and
 * on which inputs fail. Random buffers are then compared with QByteArray::toBase64 and decoded
 * back, and the QString wrappers are checked through UTF-8.
 */
#include "common/Base64.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace tarvo;

using tarvo::base64Decode;
using tarvo::base64Encode;

class TestBase64 : public QObject {
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void randomBytesMatchQt();
    void texts();
};

void TestBase64::encode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("full group") << QByteArray("abc") << QByteArray("YWJj");
    QTest::newRow("two left") << QByteArray("ab") << QByteArray("YWI=");
    QTest::newRow("one left") << QByteArray("a") << QByteArray("YQ==");
    // Bytes of 0x80 and above and an embedded zero must encode like any other byte; five bytes are
    // one full group plus two left over, hence a single pad.
    QTest::newRow("high bytes") << QByteArray("\xff\xfe\xfd\x00\x80", 5) << QByteArray("//79AIA=");
    QTest::newRow("UTF-8 text") << QByteArray("中文") << QByteArray("5Lit5paH");
}

void TestBase64::encode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, text);

    QCOMPARE(base64Encode(bytes), text);
    // The explicit length keeps zero bytes inside the view instead of ending it at the first one.
    const std::string standard =
        tarvo::base64EncodeString(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    QCOMPARE(QByteArray::fromStdString(standard), text);
}

void TestBase64::decode_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QByteArray() << true << QByteArray();
    QTest::newRow("full group") << QByteArray("YWJj") << true << QByteArray("abc");
    QTest::newRow("separators skipped") << QByteArray("\tYW Jj\r\n") << true << QByteArray("abc");
    // A dash is skipped like whitespace, while an underscore from the URL alphabet is refused
    // further down.
    QTest::newRow("dash skipped") << QByteArray("YW-Jj") << true << QByteArray("abc");
    QTest::newRow("only separators") << QByteArray(" \r\n-\t") << true << QByteArray();
    QTest::newRow("one pad") << QByteArray("YWI=") << true << QByteArray("ab");
    QTest::newRow("two pads") << QByteArray("YQ==") << true << QByteArray("a");
    // Decoding stops at the first pad, so whatever follows it, even bytes outside the alphabet, is
    // never checked.
    QTest::newRow("pad ends at once") << QByteArray("YWI=garbage") << true << QByteArray("ab");
    // A pad in third place already ends the input: YQ gives one byte and the star after the pad is
    // not looked at.
    QTest::newRow("pad at third place ends too") << QByteArray("YQ=*") << true << QByteArray("a");
    QTest::newRow("text after full groups and pad") << QByteArray("YWJjYQ==\x80中") << true << QByteArray("abca");
    QTest::newRow("groups then separators between") << QByteArray("YWJj\nYWJj YWJj") << true << QByteArray("abcabcabc");
    QTest::newRow("high bytes") << QByteArray("//79AIA=") << true << QByteArray("\xff\xfe\xfd\x00\x80", 5);

    QTest::newRow("cut inside group") << QByteArray("YQ") << false << QByteArray();
    QTest::newRow("cut after full groups") << QByteArray("YWJjY") << false << QByteArray();
    // A pad may stand only in third or fourth place of a group; before that, too few bits have
    // come in for even one byte.
    QTest::newRow("pad at second place") << QByteArray("Y===") << false << QByteArray();
    QTest::newRow("pad at first place") << QByteArray("====") << false << QByteArray();
    QTest::newRow("pad first after a group") << QByteArray("YWJj=") << false << QByteArray();
    QTest::newRow("outside alphabet") << QByteArray("YW*j") << false << QByteArray();
    QTest::newRow("url alphabet") << QByteArray("YW_j") << false << QByteArray();
    QTest::newRow("Chinese character") << QByteArray("YWJj中") << false << QByteArray();
    QTest::newRow("byte 128") << QByteArray("YWJ\x80") << false << QByteArray();
    // The size argument keeps the NUL inside the array; without it the literal would end after YW.
    QTest::newRow("NUL byte") << QByteArray("YW\0j", 4) << false << QByteArray();
}

void TestBase64::decode()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);

    const std::optional<QByteArray> decoded = base64Decode(text);
    // Failure is an empty optional and never an empty array, because an empty array is the valid
    // result of empty input.
    QCOMPARE(decoded.has_value(), ok);
    if (ok)
        QCOMPARE(*decoded, bytes);

    const auto standard = tarvo::base64DecodeString(std::string_view(text.constData(), std::size_t(text.size())));
    QCOMPARE(standard.has_value(), ok);
    if (ok)
        QCOMPARE(QByteArray::fromStdString(*standard), bytes);
}

void TestBase64::randomBytesMatchQt()
{
    QRandomGenerator random(20240611);
    for (int round = 0; round < 400; ++round) {
        // Lengths cover every remainder and sizes beyond one line of other encoders.
        QByteArray bytes(qsizetype(random.bounded(round < 200 ? 8 : 5000)), Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(256));

        const QByteArray text = base64Encode(bytes);
        QCOMPARE(text, bytes.toBase64());
        QVERIFY(!text.contains('\n'));
        const std::optional<QByteArray> back = base64Decode(text);
        QVERIFY(back.has_value());
        QCOMPARE(*back, bytes);
    }
    // 100 bytes are 33 full groups and one byte over, so 34 groups of four characters make 136,
    // with nothing added for line length.
    QCOMPARE(base64Encode(QByteArray(100, 'x')).size(), qsizetype(136));
}

void TestBase64::texts()
{
    // The text mixes CJK, a full-width comma, an emoji outside the Basic Multilingual Plane and
    // HTML quotes, so UTF-8 sequences of one, three and four bytes are encoded.
    const QString text = QStringLiteral("您好，客服小王 😀 <b>\"ok\"</b>");
    const QString encoded = tarvo::base64EncodeText(text);
    QCOMPARE(encoded, QString::fromLatin1(text.toUtf8().toBase64()));
    QCOMPARE(tarvo::base64DecodeText(encoded), std::optional<QString>(text));

    QCOMPARE(tarvo::base64DecodeText(QString()), std::optional<QString>(QString()));
    // Any non-ASCII character in the encoded text, whether CJK or an accented Latin letter, makes
    // the whole decode fail.
    QVERIFY(!tarvo::base64DecodeText(QStringLiteral("5Lit中")).has_value());
    QVERIFY(!tarvo::base64DecodeText(QStringLiteral("5Lit\u00e9")).has_value());
    QVERIFY(!tarvo::base64DecodeText(QStringLiteral("5Li")).has_value());
}

QTEST_APPLESS_MAIN(TestBase64)
#include "tst_base64.moc"
