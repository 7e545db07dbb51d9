#include "api/QApi.h"
#include "support/ApiTestServer.h"

#include <QtTest>

using namespace tarvo::api;

class ApiDownloadTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ApiTestServer> m_server;
    std::unique_ptr<QApi> m_api;

    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString target() const { return m_dir->filePath(QStringLiteral("target.bin")); }

    void putOldFile() const { QVERIFY(QApi::writeTextFile(target(), QStringLiteral("old"))); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<ApiTestServer>();
        QVERIFY(m_server->start());
        m_api = std::make_unique<QApi>(tarvo::api::DeploymentSettings(),
                                       tarvo::api::DataFolder(m_dir->filePath(QStringLiteral("Data"))), QString());
        m_api->setDownloadLimitMs(1000);
    }

    void successWritesTheBody()
    {
        putOldFile();
        const QByteArray body("\x89PNG\r\n\x1a\n\0binary", 16);
        m_server->answer(QStringLiteral("/head.png"), 200, body);
        QCOMPARE(m_api->downloadFile(m_server->url(QStringLiteral("/head.png")), target()), target());
        QCOMPARE(fileBytes(target()), body);
    }

    void httpErrorRemovesTheOldFile()
    {
        putOldFile();
        QCOMPARE(m_api->downloadFile(m_server->url(QStringLiteral("/nowhere.png")), target()), QString());
        QVERIFY(!QFile::exists(target()));
    }

    void somethingThatCannotBeReplacedIsNoDownload()
    {
        // A folder where the file belongs can be neither removed nor overwritten; the call
        // must not present it as the downloaded file.
        QVERIFY(QDir().mkpath(target()));
        m_server->answer(QStringLiteral("/head.png"), 200, QByteArray("body"));
        QCOMPARE(m_api->downloadFile(m_server->url(QStringLiteral("/head.png")), target()), QString());
        QCOMPARE(m_api->downloadFile(m_server->url(QStringLiteral("/nowhere.png")), target()), QString());
    }

    void silentServerIsGivenUpOnAtTheLimit()
    {
        putOldFile();
        m_server->stayQuiet(QStringLiteral("/slow.png"));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(m_api->downloadFile(m_server->url(QStringLiteral("/slow.png")), target()), QString());
        QVERIFY2(clock.elapsed() < 10000, "the limit was not applied");
        QVERIFY(!QFile::exists(target()));
        QCOMPARE(m_server->requestsFor(QStringLiteral("/slow.png")), 1);
    }

    void eventsKeepRunningDuringTheWait()
    {
        m_server->stayQuiet(QStringLiteral("/slow.png"));
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(50);
        m_api->downloadFile(m_server->url(QStringLiteral("/slow.png")), target());
        QVERIFY(ticks >= 5);
    }

    void onlyWebAddressesAreFetched()
    {
        const QString secret = m_dir->filePath(QStringLiteral("local.txt"));
        QVERIFY(QApi::writeTextFile(secret, QStringLiteral("local data")));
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
        m_server->answer(QStringLiteral("/a.png"), 200, png.data());
        m_server->answer(QStringLiteral("/b.png"), 200, png.data());

        const QString uid = QStringLiteral("g1___c2___p3");
        const QString first = m_api->cachePlayerHead(uid, m_server->url(QStringLiteral("/a.png")));
        QCOMPARE(first, m_dir->filePath(QStringLiteral("Data/UsersHead/icon_g1___c2___p3.png")));
        QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("Data/UsersHead/gray_g1___c2___p3.png"))));
        QCOMPARE(m_api->cachePlayerHead(uid, m_server->url(QStringLiteral("/b.png"))), first);
        QCOMPARE(m_server->requestsFor(QStringLiteral("/a.png")), 1);
        QCOMPARE(m_server->requestsFor(QStringLiteral("/b.png")), 0);

        QCOMPARE(m_api->cachePlayerHead(QStringLiteral("nobody"), QString()), QString());
        QCOMPARE(m_api->cachePlayerHead(QStringLiteral("gone"), m_server->url(QStringLiteral("/404.png"))), QString());
    }
};

QTEST_GUILESS_MAIN(ApiDownloadTest)
#include "tst_api_download.moc"
