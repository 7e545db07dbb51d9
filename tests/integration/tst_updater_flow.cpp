#include "platform/Processes.h"
#include "platform/WindowMove.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestFiles.h"
#include "updater/PlatformProcesses.h"
#include "updater/TarvoServer_Update.h"
#include "updater/UpdaterController.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace tarvo::updater;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY2(writeFileBytes(path, bytes), qPrintable(path));
}

QByteArray runNode(const QStringList &arguments)
{
    QProcess node;
    node.start("node", QStringList{TARVO_SOURCE_DIR "/scripts/sign-patch"} + arguments);
    if (!node.waitForFinished(30000) || node.exitCode() != 0)
        qWarning() << "sign-patch failed:" << node.readAllStandardError();
    return node.readAllStandardOutput().trimmed();
}

} // namespace

// The updater as a whole under a display: a real patch signed by scripts/sign-patch, served over
// loopback HTTP, unpacked by the real unpacker, installed over a stand-in workstation that is
// really ended and started again.
class UpdaterFlowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;
    QString m_publicKey;
    QByteArray m_patch;
    // The stand-in is named for this run alone: ending "TarvoDesk_Service" by name here would also
    // end workstations other tests on this machine have running.
    const QString m_name = QStringLiteral("standin-workstation-%1").arg(::getpid());
    LoopbackHttpServer m_server;

    // Quotes, "&" and a blank in the path: characters a command interpreter would act on.
    QString install() const { return m_work.filePath("install \"&' here"); }

    UpdaterOptions options() const
    {
        UpdaterOptions options = UpdaterOptions::forFolder(install());
        options.workstationName = m_name;
        options.signerPublicKey = m_publicKey;
        options.stallTimeoutMs = 1500;
        options.installDelayMs = 100;
        return options;
    }

    QStringList ranLog() const
    {
        return QString::fromUtf8(fileBytes(install() + "/ran.log")).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_publicKey = QString::fromLatin1(runNode({"keygen", m_work.filePath("publisher.pem")}));
        QCOMPARE(m_publicKey.size(), 44);

        const QByteArray standin = fileBytes(TARVO_BINARY_DIR "/tests/integration/updater_standin");
        QVERIFY(!standin.isEmpty());
        const QString source = m_work.filePath("patch-source");
        writeFile(source + "/" + m_name, standin + "\nnew build\n"); // trailing bytes: another file, same program
        QFile::setPermissions(source + "/" + m_name,
                              QFile::permissions(TARVO_BINARY_DIR "/tests/integration/updater_standin"));
        writeFile(source + "/version.txt", "new");
        writeFile(source + "/lib/data.txt", "new data");
        writeFile(source + "/zz.txt", "sorted last");
        runNode({"--key", m_work.filePath("publisher.pem"), source, m_work.filePath("patch.zip")});
        m_patch = fileBytes(m_work.filePath("patch.zip"));
        QVERIFY(!m_patch.isEmpty());
        m_server.answer("/patch.zip", 200, m_patch);
        m_server.answer("/missing.zip", 404, "not found");
        m_server.stayQuiet("/stall.zip");
    }

    void init()
    {
        QDir(install()).removeRecursively();
        QVERIFY(QDir().mkpath(install() + "/plugins"));
        const QString standin = install() + "/" + m_name;
        QVERIFY(QFile::copy(TARVO_BINARY_DIR "/tests/integration/updater_standin", standin));
        writeFile(install() + "/version.txt", "old");
        writeFile(install() + "/lib/data.txt", "old data");
        QVERIFY(QFile::copy(TARVO_BINARY_DIR "/bin/plugins/zip", install() + "/plugins/zip"));
    }

    void cleanup() { tarvo::platform::endProcessesNamed(m_name, 1000); }

    // Download, the success panel, "重启工具更新": the running workstation is ended, replaced and
    // started again from the new files.
    void downloadsInstallsAndRestartsTheWorkstation()
    {
        QProcess running;
        running.setWorkingDirectory(install());
        running.start(install() + "/" + m_name);
        QVERIFY(running.waitForStarted());
        QTRY_COMPARE(ranLog(), QStringList{"started old"});

        TarvoServer_Update window;
        PlatformProcesses processes;
        UpdaterController controller(options(), window, processes);
        window.attach(&controller);
        window.show();
        QSignalSpy shown(&controller, &UpdaterController::outcomeShown);
        QSignalSpy finished(&controller, &UpdaterController::finished);
        controller.start({"TarvoServer_Update", "127", m_server.url("/patch.zip").toString()});
        QVERIFY(shown.wait(20000));
        QCOMPARE(shown.first().first().toBool(), true);
        QVERIFY(window.isVisible());
        QCOMPARE(window.size(), QSize(280, 130));
        QVERIFY(window.findChild<QLabel *>("successLine")->isVisible());
        QVERIFY(!window.findChild<QLabel *>("failureLine")->isVisible());
        QVERIFY(running.state() == QProcess::Running); // not ended before the agent says so

        // A press anywhere but on a button moves the panel, as on every window of ours.
        QList<QWidget *> moved;
        tarvo::platform::setWindowMoveHandler([&](QWidget *w) {
            moved << w;
            return true;
        });
        QTest::mousePress(window.findChild<QLabel *>("successLine"), Qt::LeftButton);
        tarvo::platform::setWindowMoveHandler({});
        QCOMPARE(moved, QList<QWidget *>{&window});

        QTest::mouseClick(window.findChild<QPushButton *>("restartButton"), Qt::LeftButton);
        QVERIFY(running.waitForFinished(10000));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toInt(), 0);
        QCOMPARE(fileBytes(install() + "/" + m_name), fileBytes(m_work.filePath("patch-source/" + m_name)));
        QCOMPARE(fileBytes(install() + "/lib/data.txt"), QByteArray("new data"));
        QVERIFY(!QFileInfo::exists(install() + "/.patch-manifest"));
        QTRY_COMPARE(ranLog(), (QStringList{"started old", "started new"}));
    }

    // Failed downloads end in the failure line without unpacking; "重新尝试更新" downloads again.
    void failedDownloadShowsTheFailureLineAndRetries_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("404") << "/missing.zip";
        QTest::newRow("server stalls") << "/stall.zip";
    }

    void failedDownloadShowsTheFailureLineAndRetries()
    {
        QFETCH(QString, path);
        const int before = m_server.requestsFor(path.toUtf8()).size();
        TarvoServer_Update window;
        PlatformProcesses processes;
        UpdaterController controller(options(), window, processes);
        window.attach(&controller);
        window.show();
        QSignalSpy shown(&controller, &UpdaterController::outcomeShown);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("patch download failed"));
        controller.start({"TarvoServer_Update", "127", m_server.url(path).toString()});
        QVERIFY(shown.wait(20000));
        QCOMPARE(shown.takeFirst().first().toBool(), false);
        QVERIFY(window.findChild<QLabel *>("failureLine")->isVisible());
        QVERIFY(window.findChild<QPushButton *>("retryButton")->isVisible());
        QVERIFY(!window.findChild<QLabel *>("successLine")->isVisible());
        QVERIFY(!QFileInfo::exists(install() + "/Data/Patch/updateFile"));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("patch download failed"));
        QTest::mouseClick(window.findChild<QPushButton *>("retryButton"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QVERIFY(shown.wait(20000));
        QCOMPARE(m_server.requestsFor(path.toUtf8()).size(), before + 2);
        QCOMPARE(shown.takeFirst().first().toBool(), false);
    }

    // A copy that fails after some files are in place leaves the old installation as it was.
    void copyFailingHalfWayKeepsTheOldInstallation()
    {
        writeFile(install() + "/zz.txt/inside", "a folder where the patch has a file");
        QProcess running;
        running.setWorkingDirectory(install());
        running.start(install() + "/" + m_name);
        QVERIFY(running.waitForStarted());
        QTRY_COMPARE(ranLog(), QStringList{"started old"});
        const QByteArray before = installationHash(install());

        TarvoServer_Update window;
        PlatformProcesses processes;
        UpdaterController controller(options(), window, processes);
        window.attach(&controller);
        window.show();
        QSignalSpy shown(&controller, &UpdaterController::outcomeShown);
        controller.start({"TarvoServer_Update", "127", m_server.url("/patch.zip").toString()});
        QVERIFY(shown.wait(20000));
        QCOMPARE(shown.takeFirst().first().toBool(), true);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the patch was not installed"));
        QTest::mouseClick(window.findChild<QPushButton *>("restartButton"), Qt::LeftButton);
        QVERIFY(shown.wait(10000));
        QCOMPARE(shown.takeFirst().first().toBool(), false);
        QVERIFY(window.findChild<QLabel *>("failureLine")->isVisible());
        QCOMPARE(installationHash(install()), before);
    }
};

QTEST_MAIN(UpdaterFlowTest)
#include "tst_updater_flow.moc"
