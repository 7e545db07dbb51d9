/*
 * Drives QApi::downloadFile, and cachePlayerHead on top of it, against a loopback server whose
 * answers are registered once, while init gives each test a new temporary folder and a QApi
 * limited to 1000 ms. Every check looks at both sides of the result: the returned path, which is
 * empty on failure, and what is left on disk. Because the warnings go through
 * QTest::ignoreMessage, a test also fails when an expected warning never appears.
 */
#include "api/QApi.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestFiles.h"

#include <QtTest>

using namespace tarvo::api;

// Blocking downloads from a loopback server: what is saved, what is removed, when it gives up, and
// the head-picture cache built on them. Every failed download is logged with its reason.
class ApiDownloadTest : public QObject {
    Q_OBJECT

private:
    static constexpr int kLimitMs = 1000;
    // Far longer than the limit, far shorter than a test's time-out.
    static constexpr int kGivenUpWithinMs = 10000;

    // Shared by all tests; a path that was never registered, such as /nowhere.png, is expected to
    // be answered with 404.
    LoopbackHttpServer m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QApi> m_api;

    QString target() const { return m_dir->filePath(QStringLiteral("target.bin")); }
    QString url(const char *path) const { return m_server.url(QString::fromLatin1(path)).toString(); }

    // Gives the failure tests something to lose, so they can check that a failed download removes
    // it rather than leaving stale content. A failing QVERIFY here returns only from this helper.
    void putOldFile() const { QVERIFY(QApi::writeTextFile(target(), QStringLiteral("old"))); }

    static void expectFailedDownload(const char *path, const char *reason)
    {
        // The pattern is anchored at the start, escapes the path and allows any port. The reason
        // is neither escaped nor anchored at the end, so it matches as a prefix: for example, "no
        // answer" accepts "no answer within 1000 ms".
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("^download of http://127\\.0\\.0\\.1:\\d+%1 failed - %2")
                                   .arg(QRegularExpression::escape(QLatin1String(path)), QLatin1String(reason))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // The explicit length keeps the bytes after the embedded zero, which the C-string
        // constructor would cut off.
        const QByteArray body("\x89PNG\r\n\x1a\n\0binary", 16);
        m_server.answer("/head.png", 200, body);
        // Two silent paths are used, so the request count checked for /silent.png cannot include
        // the wait made by the event test.
        m_server.stayQuiet("/silent.png");
        m_server.stayQuiet("/silent-too.png");
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_api = std::make_unique<QApi>(DeploymentSettings(), DataFolder(m_dir->filePath(QStringLiteral("Data"))),
                                       QString());
        m_api->setDownloadLimitMs(kLimitMs);
    }

    void successWritesTheBody()
    {
        putOldFile();
        QCOMPARE(m_api->downloadFile(url("/head.png"), target()), target());
        QCOMPARE(fileBytes(target()), QByteArray("\x89PNG\r\n\x1a\n\0binary", 16));
    }

    void httpErrorRemovesTheOldFile()
    {
        putOldFile();
        expectFailedDownload("/nowhere.png", "HTTP status 404");
        QCOMPARE(m_api->downloadFile(url("/nowhere.png"), target()), QString());
        QVERIFY(!QFile::exists(target()));
    }

    void somethingThatCannotBeReplacedIsNoDownload()
    {
        // A folder where the file belongs can be neither removed nor overwritten; the call
        // must not present it as the downloaded file.
        QVERIFY(QDir().mkpath(target()));
        expectFailedDownload("/head.png", "cannot");
        QCOMPARE(m_api->downloadFile(url("/head.png"), target()), QString());
        expectFailedDownload("/nowhere.png", "HTTP status 404");
        QCOMPARE(m_api->downloadFile(url("/nowhere.png"), target()), QString());
    }

    void silentServerIsGivenUpOnAtTheLimit()
    {
        putOldFile();
        QElapsedTimer clock;
        clock.start();
        expectFailedDownload("/silent.png", "no answer within 1000 ms");
        QCOMPARE(m_api->downloadFile(url("/silent.png"), target()), QString());
        // This is only an upper bound: the call may end well before it, but a wait that ignored
        // the limit would run past it.
        QVERIFY2(clock.elapsed() < kGivenUpWithinMs, "the limit was not applied");
        QVERIFY(!QFile::exists(target()));
        // Exactly one request: the call gives up rather than trying again.
        QCOMPARE(m_server.requestsFor("/silent.png").size(), 1);
    }

    void eventsKeepRunningDuringTheWait()
    {
        constexpr int tickMs = 50;
        int ticks = 0;
        QTimer ticker;
        // ticks is declared before ticker, so the timer and its by-reference lambda are destroyed
        // first.
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(tickMs);
        expectFailedDownload("/silent-too.png", "no answer");
        // Only the wait matters here, so the result is ignored. The check below asks for 1000 / 50
        // / 4 = 5 ticks, a quarter of the roughly 20 that a free loop would give.
        m_api->downloadFile(url("/silent-too.png"), target());
        // A wait that blocked the loop would leave no ticks at all; a free one about kLimitMs / tickMs.
        QVERIFY(ticks >= kLimitMs / tickMs / 4);
    }

    void onlyWebAddressesAreFetched()
    {
        const QString secret = m_dir->filePath(QStringLiteral("local.txt"));
        QVERIFY(QApi::writeTextFile(secret, QStringLiteral("local data")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^download of file:.* failed - not a web address")));
        QCOMPARE(m_api->downloadFile(QUrl::fromLocalFile(secret).toString(), target()), QString());
        QVERIFY(!QFile::exists(target()));
    }

    void playerHeadIsDownloadedOnceAndGreyed()
    {
        QImage head(4, 4, QImage::Format_RGB32);
        head.fill(qRgb(255, 0, 0));
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        QVERIFY(head.save(&png, "PNG"));
        // Both paths serve the same 4 × 4 red PNG, so the two calls differ only in the URL.
        m_server.answer("/a.png", 200, png.data());
        m_server.answer("/b.png", 200, png.data());

        const QString uid = QStringLiteral("g1___c2___p3");
        const QString first = m_api->cachePlayerHead(uid, url("/a.png"));
        QCOMPARE(first, m_dir->filePath(QStringLiteral("Data/UsersHead/icon_g1___c2___p3.png")));
        QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("Data/UsersHead/gray_g1___c2___p3.png"))));
        // A second call for the same uid returns the cached icon without fetching anything, even
        // when it is given a different URL.
        QCOMPARE(m_api->cachePlayerHead(uid, url("/b.png")), first);
        QCOMPARE(m_server.requestsFor("/a.png").size(), 1);
        QCOMPARE(m_server.requestsFor("/b.png").size(), 0);

        QCOMPARE(m_api->cachePlayerHead(QStringLiteral("nobody"), QString()), QString());
        expectFailedDownload("/404.png", "HTTP status 404");
        QCOMPARE(m_api->cachePlayerHead(QStringLiteral("gone"), url("/404.png")), QString());
    }
};

QTEST_GUILESS_MAIN(ApiDownloadTest)
#include "tst_api_download.moc"
