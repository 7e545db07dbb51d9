/*
 * Checks two static QApi helpers on files in one shared temporary folder: toGrayImage, which
 * writes a grey copy of a picture, and imageFileToBase64. Each source is built in memory and
 * saved, then the output is read back and compared pixel by pixel or byte by byte. Failures must
 * return false or an empty string and log a warning, and a failed grey copy must leave no output
 * file.
 */
#include "api/QApi.h"
#include "common/Base64.h"

#include "support/FileSizeLimit.h"

#include <QtTest>

using namespace tarvo::api;
using namespace tarvo;

// Picture files the API makes and reads: grey copies (the offline players' heads) and a picture's
// Base64 for sending.
class ApiPictureFilesTest : public QObject {
    Q_OBJECT

private:
    // The folder is not reset between tests, so each test uses its own file names.
    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // The grey level a pixel shows, or -1 when it is not grey at all.
    static int greyLevel(const QImage &image, int x, int y)
    {
        const QRgb pixel = image.pixel(x, y);
        return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) ? qRed(pixel) : -1;
    }

private slots:
    void indexedPictureKeepsItsIndices()
    {
        // A loud palette: if the copy looked at the colours instead of the indices, the
        // grey levels would come out nowhere near 0..5.
        QImage source(3, 2, QImage::Format_Indexed8);
        // The palette has six entries, so the pixels below can use indices 0 to 5.
        source.setColorTable(
            {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0), qRgb(0, 0, 0)});
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                source.setPixel(x, y, uint(y * 3 + x));
        QVERIFY(source.save(path("indexed.png")));
        // Confirms that the PNG reloads as indexed; otherwise the indexed path would not be
        // tested.
        QCOMPARE(QImage(path("indexed.png")).format(), QImage::Format_Indexed8);

        // A BMP keeps the written palette, so the grey ramp itself can be checked too.
        QVERIFY(QApi::toGrayImage(path("indexed.png"), path("indexed-grey.bmp")));
        const QImage grey(path("indexed-grey.bmp"));
        QCOMPARE(grey.format(), QImage::Format_Indexed8);
        QCOMPARE(grey.colorCount(), 256);
        for (int level : {0, 1, 87, 255})
            QCOMPARE(grey.color(level), qRgb(level, level, level));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                QCOMPARE(grey.pixelIndex(x, y), y * 3 + x);
    }

    void colourPictureIsWeighted()
    {
        QImage source(4, 1, QImage::Format_ARGB32);
        source.setPixel(0, 0, qRgb(255, 0, 0));
        source.setPixel(1, 0, qRgb(0, 255, 0));
        source.setPixel(2, 0, qRgb(0, 0, 255));
        source.setPixel(3, 0, qRgb(10, 20, 30));
        QVERIFY(source.save(path("colour.bmp")));

        QVERIFY(QApi::toGrayImage(path("colour.bmp"), path("colour-grey.png")));
        const QImage grey(path("colour-grey.png"));
        // (11 r + 16 g + 5 b) / 32, rounded down
        QCOMPARE(greyLevel(grey, 0, 0), 87);
        // Green gives 16 × 255 = 4080, and 4080 / 32 = 127.5, so 127. Red gives 2805 / 32 = 87.66,
        // so 87. The last pixel gives 110 + 320 + 150 = 580, and 580 / 32 = 18.125, so 18.
        QCOMPARE(greyLevel(grey, 1, 0), 127);
        QCOMPARE(greyLevel(grey, 2, 0), 39);
        QCOMPARE(greyLevel(grey, 3, 0), 18);
    }

    void unusableSourcesGiveFalse()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^grey copy failed - no picture at .*missing\\.png"));
        QVERIFY(!QApi::toGrayImage(path("missing.png"), path("out.png")));
        QVERIFY(QApi::writeTextFile(path("broken.png"), QStringLiteral("not a picture")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^grey copy failed - .*broken\\.png is not a picture"));
        QVERIFY(!QApi::toGrayImage(path("broken.png"), path("out.png")));
        // Neither failed call may create the output file.
        QVERIFY(!QFile::exists(path("out.png")));
    }

    void failedGreyWriteLeavesNoPartialCopy()
    {
        QImage source(64, 64, QImage::Format_ARGB32);
        source.fill(qRgb(200, 100, 50));
        QVERIFY(source.save(path("big.bmp")));
        // written starts true, so the check after the block passes only on a false return from the
        // call. The block ends the FileSizeLimit before those checks run.
        bool written = true;
        {
            FileSizeLimit limit(16);
            QVERIFY(limit.isActive());
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^grey copy failed - cannot write "));
            written = QApi::toGrayImage(path("big.bmp"), path("big-grey.bmp"));
        }

        QVERIFY(!written);
        QVERIFY(!QFile::exists(path("big-grey.bmp")));
    }

    void pictureFileToBase64()
    {
        // The explicit length keeps the zero byte, so a copy that stopped at it would not match.
        const QByteArray bytes("\x00\xff\x10picture", 10);
        QFile file(path("p.jpg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // value_or gives an empty array when decoding fails, and that cannot equal the ten bytes.
        QCOMPARE(tarvo::base64Decode(QApi::imageFileToBase64(path("p.jpg")).toLatin1()).value_or(QByteArray()), bytes);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^picture .*missing\\.jpg not sent"));
        QCOMPARE(QApi::imageFileToBase64(path("missing.jpg")), QString());
    }
};

QTEST_GUILESS_MAIN(ApiPictureFilesTest)
#include "tst_api_picture_files.moc"
