/*
 * Checks ProductIcons. A product list arrives as Base64 text of a JSON array. Each usable entry's
 * icon address is fetched through the fetcher and stored as PNG in the directory that the lambda
 * gives for its productCode. init gives every test an empty temporary directory, so files left by
 * an earlier test do not count as already stored.
 */
#include "common/Base64.h"
#include "workstation/core/PictureFetcher.h"
#include "workstation/core/ProductIcons.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvo;
using namespace tarvo::workstation;

namespace {

// Answers each address at once with what the test set for it (a failure when nothing was set);
// remembers what was asked.
struct CannedFetcher : PictureFetcher {
    QList<QUrl> asked;
    // Keyed by the address as text; any address without an entry gets a failure.
    QMap<QString, Result<QByteArray>> answers;
    void fetch(const QUrl &url, Done done) override
    {
        asked << url;
        done(answers.value(url.toString(), Result<QByteArray>::failure(QStringLiteral("unreachable"))));
    }
};

// Encodes an 8×8 solid image in the given format. It is used with JPG to check that icons are
// converted to PNG.
QByteArray pictureBytes(const char *format, QColor colour)
{
    QImage image(QSize(8, 8), QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QString listOf(const QString &json)
{
    return base64EncodeText(json);
}

} // namespace

class ProductIconsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The lambda passed to ProductIcons gives <dir>/<code>/icon, and this path adds icon.png,
    // which is where a stored icon is expected.
    QString iconFile(const QString &code) const { return m_dir.filePath(code + QStringLiteral("/icon/icon.png")); }

private slots:
    void init() { QVERIFY(QDir(m_dir.path()).removeRecursively() && QDir().mkpath(m_dir.path())); }

    // Each product with an icon address gets its icon stored as PNG, once per run; products
    // without an address, with a script or file address, or whose file is there already are not
    // fetched; a failed fetch or a body that is no picture stores nothing.
    void storesEachProductsIconOnce()
    {
        CannedFetcher fetcher;
        fetcher.answers.insert(QStringLiteral("http://127.0.0.1:9/dragon.jpg"),
                               Result<QByteArray>::success(pictureBytes("JPG", Qt::red)));
        fetcher.answers.insert(QStringLiteral("http://127.0.0.1:9/stars.png"),
                               Result<QByteArray>::success(QByteArray("<html>not a picture</html>")));
        // Stores an icon for "kept" in advance, so that product must be skipped.
        QVERIFY(QDir().mkpath(QFileInfo(iconFile(QStringLiteral("kept"))).path()));
        QVERIFY(QImage(QSize(2, 2), QImage::Format_RGB32).save(iconFile(QStringLiteral("kept"))));
        ProductIcons icons(fetcher,
                           [this](const QString &code) { return m_dir.filePath(code + QStringLiteral("/icon")); });

        const QString list =
            listOf(QStringLiteral("[{\"productCode\":\"dragon\",\"icon\":\"http://127.0.0.1:9/dragon.jpg\"},"
                                  "{\"productCode\":\"stars\",\"icon\":\"http://127.0.0.1:9/stars.png\"},"
                                  "{\"productCode\":\"lost\",\"icon\":\"http://127.0.0.1:9/lost.png\"},"
                                  "{\"productCode\":\"kept\",\"icon\":\"http://127.0.0.1:9/kept.png\"},"
                                  "{\"productCode\":\"plain\",\"icon\":\"\"},"
                                  "{\"productCode\":\"script\",\"icon\":\"javascript:alert(1)\"},"
                                  "{\"productCode\":\"local\",\"icon\":\"file:///etc/passwd\"},"
                                  "{\"icon\":\"http://127.0.0.1:9/nameless.png\"},"
                                  "\"not a product\"]"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("icon of product \"?stars\"? is not a picture"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("icon of product \"?lost\"? was not fetched"));
        icons.productListArrived(list);

        // Only three addresses are fetched, in list order. The others are skipped: an existing
        // file, an empty address, script and file addresses, a missing productCode and an entry
        // that is not an object.
        QCOMPARE(fetcher.asked, (QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9/dragon.jpg")),
                                             QUrl(QStringLiteral("http://127.0.0.1:9/stars.png")),
                                             QUrl(QStringLiteral("http://127.0.0.1:9/lost.png"))}));
        QImage stored(iconFile(QStringLiteral("dragon")), "PNG");
        QVERIFY(!stored.isNull());
        // JPEG is lossy, so the colour is checked with thresholds instead of an exact value.
        QVERIFY(qRed(stored.pixel(4, 4)) > 200 && qGreen(stored.pixel(4, 4)) < 60);
        QVERIFY(!QFileInfo::exists(iconFile(QStringLiteral("stars"))));
        QVERIFY(!QFileInfo::exists(iconFile(QStringLiteral("lost"))));

        // The list comes again with every login: nothing is fetched twice in a run.
        icons.productListArrived(list);
        // The second list brings no new fetches, not even for stars and lost, which stored
        // nothing.
        QCOMPARE(fetcher.asked.size(), 3);
    }

    void aListThatIsNotOneIsIgnored()
    {
        CannedFetcher fetcher;
        ProductIcons icons(fetcher, [this](const QString &code) { return m_dir.filePath(code); });
        // The three bad inputs are text that is not Base64, an object instead of an array, and
        // JSON cut short. Each one logs the warning and fetches nothing.
        for (const QString &bad :
             {QStringLiteral("%%%"), listOf(QStringLiteral("{\"productCode\":\"x\"}")), listOf(QStringLiteral("[{"))}) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a Base64 JSON array"));
            icons.productListArrived(bad);
        }
        QVERIFY(fetcher.asked.isEmpty());
    }
};

QTEST_GUILESS_MAIN(ProductIconsTest)
#include "tst_workstation_product_icons.moc"
