/*
 * Tests cacheAgentAvatar and roundedPicture against a loopback HTTP server started once for both
 * tests. It serves a JPEG, an HTML body that is no picture, and a path that never replies. Both
 * tests share one temporary folder and use different uids, so their cached files do not meet.
 */
#include "api/QApi.h"
#include "support/LoopbackHttpServer.h"
#include "workstation/core/AgentAvatar.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QtTest>

using namespace tarvo::workstation;

// The agent's head picture is fetched once into the data folder, stored as PNG whatever the server
// sent, and a server that never answers holds the login up only for the given limit.
class WorkstationAvatarTest : public QObject {
    Q_OBJECT

    LoopbackHttpServer m_server;
    QTemporaryDir m_dir;

    // Builds an absolute address on the loopback server for a path.
    QString url(const char *path) const { return m_server.url(QString::fromLatin1(path)).toString(); }
    QString cachedFile(const QString &uid) const
    {
        // The expected cache name is the MD5 hex of the uid with a .png suffix, inside an icon
        // folder.
        return m_dir.filePath(QStringLiteral("icon/") + tarvo::api::QApi::md5Hex(uid) + QStringLiteral(".png"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // Serving JPEG means a PNG that loads from disk proves the picture was converted.
        QVERIFY(picture.save(&buffer, "JPG"));
        m_server.answer("/head.jpg", 200, jpeg);
        m_server.answer("/notapicture", 200, "<html>gone</html>");
        m_server.stayQuiet("/silent");
    }

    void fetchesOnceAndKeepsItAsPng()
    {
        const QString iconDir = m_dir.filePath(QStringLiteral("icon"));
        const QString path = cacheAgentAvatar(iconDir, QStringLiteral("10002"), url("head.jpg"));
        QCOMPARE(path, cachedFile(QStringLiteral("10002")));
        QImage stored;
        QVERIFY(stored.load(path, "PNG"));
        QCOMPARE(stored.size(), QSize(8, 8));
        // No temporary download file is left beside the picture.
        QVERIFY(!QFile::exists(path + QStringLiteral(".download")));

        const qsizetype asked = m_server.requestsFor("/head.jpg").size();
        // A second call for the same uid is answered from the file, and the server's request count
        // stays unchanged.
        QCOMPARE(cacheAgentAvatar(iconDir, QStringLiteral("10002"), url("head.jpg")), path);
        QCOMPARE(m_server.requestsFor("/head.jpg").size(), asked);
        QVERIFY(!roundedPicture(path, 30, 30, 2.0).isNull());
    }

    void failuresLeaveNoPicture()
    {
        const QString iconDir = m_dir.filePath(QStringLiteral("icon"));
        QTest::ignoreMessage(QtWarningMsg, "the head picture fetched is not a picture");
        QCOMPARE(cacheAgentAvatar(iconDir, QStringLiteral("10003"), url("notapicture")), QString());
        QVERIFY(!QFile::exists(cachedFile(QStringLiteral("10003"))));
        // An empty address gives an empty path without any warning.
        QCOMPARE(cacheAgentAvatar(iconDir, QStringLiteral("10004"), QString()), QString());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^the head picture could not be fetched"));
        QElapsedTimer waited;
        waited.start();
        // The last argument is the wait limit. The test allows far more time before calling the
        // hand-over held up.
        QCOMPARE(cacheAgentAvatar(iconDir, QStringLiteral("10005"), url("silent"), 500), QString());
        QVERIFY2(waited.elapsed() < 5000, "a silent server held the hand-over beyond its limit");
        QVERIFY(!QFile::exists(cachedFile(QStringLiteral("10005"))));
    }
};

QTEST_GUILESS_MAIN(WorkstationAvatarTest)
#include "tst_workstation_avatar.moc"
