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
    QString m_strangerKey;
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
        // As the workstation starts it: in its own working folder, here the installation.
        options.workingFolder = install();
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
    // Builds a patch of the source folder with scripts/sign-patch and serves it with its signature at
    // /<name>.zip and /<name>.zip.sig.
    QByteArray servePatch(const QString &name, const QStringList &options, const QString &key = "publisher.pem")
    {
        const QString archive = m_work.filePath(name + ".zip");
        runNode(QStringList{"--key", m_work.filePath(key)} + options +
                QStringList{m_work.filePath("patch-source"), archive});
        const QByteArray bytes = fileBytes(archive);
        m_server.answer("/" + name.toUtf8() + ".zip", 200, bytes);
        m_server.answer("/" + name.toUtf8() + ".zip.sig", 200, fileBytes(archive + ".sig"));
        return bytes;
    }

    void initTestCase()
    {
        QVERIFY(m_server.start());
        m_publicKey = QString::fromLatin1(runNode({"keygen", m_work.filePath("publisher.pem")}));
        QCOMPARE(m_publicKey.size(), 44);
        m_strangerKey = QString::fromLatin1(runNode({"keygen", m_work.filePath("stranger.pem")}));
        QCOMPARE(m_strangerKey.size(), 44);

        const QByteArray standin = fileBytes(TARVO_BINARY_DIR "/tests/integration/updater_standin");
        QVERIFY(!standin.isEmpty());
        const QString source = m_work.filePath("patch-source");
        writeFile(source + "/" + m_name, standin + "\nnew build\n"); // trailing bytes: another file, same program
        QFile::setPermissions(source + "/" + m_name,
                              QFile::permissions(TARVO_BINARY_DIR "/tests/integration/updater_standin"));
        writeFile(source + "/version.txt", "new");
        writeFile(source + "/lib/data.txt", "new data");
        writeFile(source + "/zz.txt", "sorted last");
        m_patch = servePatch("patch", {"--build", "128"});
        QVERIFY(!m_patch.isEmpty());
        const QByteArray signature = fileBytes(m_work.filePath("patch.zip.sig"));
        // Downloads that fail after a good signature.
        m_server.answer("/missing.zip.sig", 200, signature);
        m_server.answer("/missing.zip", 404, "not found");
        m_server.answer("/stall.zip.sig", 200, signature);
        m_server.stayQuiet("/stall.zip");

        // Patches that are refused before anything unpacks them.
        servePatch("older", {"--build", "120"});
        servePatch("same", {"--build", "127"});
        servePatch("other-product", {"--product", "OtherDesk", "--build", "128"});
        servePatch("stranger", {"--build", "128"}, "stranger.pem");
        const QByteArray older = fileBytes(m_work.filePath("older.zip"));
        m_server.answer("/swapped.zip", 200, older); // another signed archive under the good signature
        m_server.answer("/swapped.zip.sig", 200, signature);
        m_server.answer("/unsigned.zip", 200, m_patch);
        QByteArray tampered = signature;
        tampered.replace("build 128", "build 129");
        m_server.answer("/tampered.zip", 200, m_patch);
        m_server.answer("/tampered.zip.sig", 200, tampered);
        LoopbackHttpServer::Answer endless;
        endless.body = m_patch;
        endless.withoutLength = true;
        m_server.setAnswer("/no-length.zip", endless);
        m_server.answer("/no-length.zip.sig", 200, signature);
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
    // A workstation of the same name started beside, from another folder, is not this
    // installation's and runs on.
    void downloadsInstallsAndRestartsTheWorkstation()
    {
        QProcess running;
        running.setWorkingDirectory(install());
        running.start(install() + "/" + m_name);
        QVERIFY(running.waitForStarted());
        QTRY_COMPARE(ranLog(), QStringList{"started old"});
        const QString beside = m_work.filePath("beside");
        QDir(beside).removeRecursively();
        QVERIFY(QDir().mkpath(beside));
        QVERIFY(QFile::copy(install() + "/" + m_name, beside + "/" + m_name));
        QProcess besideRunning;
        besideRunning.setWorkingDirectory(beside);
        besideRunning.start(beside + "/" + m_name);
        QVERIFY(besideRunning.waitForStarted());
        QTRY_VERIFY(QFileInfo::exists(beside + "/ran.log"));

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
        // Any mouse button, as on every other window.
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            QTest::mousePress(window.findChild<QLabel *>("successLine"), button);
        tarvo::platform::setWindowMoveHandler({});
        QCOMPARE(moved, (QList<QWidget *>{&window, &window, &window}));

        QTest::mouseClick(window.findChild<QPushButton *>("restartButton"), Qt::LeftButton);
        QVERIFY(running.waitForFinished(10000));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toInt(), 0);
        QCOMPARE(fileBytes(install() + "/" + m_name), fileBytes(m_work.filePath("patch-source/" + m_name)));
        QCOMPARE(fileBytes(install() + "/lib/data.txt"), QByteArray("new data"));
        QVERIFY(!QFileInfo::exists(install() + "/.patch-manifest"));
        QTRY_COMPARE(ranLog(), (QStringList{"started old", "started new"}));
        QCOMPARE(besideRunning.state(), QProcess::Running);
        besideRunning.kill();
        besideRunning.waitForFinished();
    }

    // A patch that is not this product's, not newer than the installed build, not signed by the
    // configured signer, not the archive its signature names, or larger than the limit is refused
    // with the failure line before any unpacker sees it, and the update area is left empty.
    void refusesABadPatchBeforeUnpackingIt_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<QString>("reason");
        const qint64 enough = qint64(1) << 30;
        const qint64 tooFew = m_patch.size() - 1;
        QTest::newRow("older build") << "/older.zip" << enough << "build 120 is not newer than the installed 127";
        QTest::newRow("the installed build") << "/same.zip" << enough << "build 127 is not newer";
        QTest::newRow("other product") << "/other-product.zip" << enough << "for OtherDesk, not TarvoDesk";
        QTest::newRow("signed by another key") << "/stranger.zip" << enough << "not signed by the update signer";
        QTest::newRow("signature altered") << "/tampered.zip" << enough << "not signed by the update signer";
        QTest::newRow("no signature beside it") << "/unsigned.zip" << enough << "no archive signature";
        QTest::newRow("another archive than signed") << "/swapped.zip" << enough << "differs from its signature";
        QTest::newRow("over the size limit") << "/patch.zip" << tooFew << "larger .* than the limit";
        QTest::newRow("over the limit, size not announced") << "/no-length.zip" << tooFew << "grows past the limit";
    }

    void refusesABadPatchBeforeUnpackingIt()
    {
        QFETCH(QString, path);
        QFETCH(qint64, maxBytes);
        QFETCH(QString, reason);
        // An unpacker that only records that it ran: nothing refused may reach it.
        const QString unpacked = m_work.filePath("unpacker-ran");
        QFile::remove(unpacked);
        QFile::remove(install() + "/plugins/zip");
        writeFile(install() + "/plugins/zip", "#!/bin/sh\necho ran >> '" + unpacked.toUtf8() + "'\nexit 1\n");
        QFile::setPermissions(install() + "/plugins/zip", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeFile(install() + "/Data/Patch/TarvoServicePatch.zip", "an earlier download");
        const QByteArray before = installationHash(install());

        TarvoServer_Update window;
        PlatformProcesses processes;
        UpdaterOptions options = this->options();
        options.maxArchiveBytes = maxBytes;
        UpdaterController controller(options, window, processes);
        window.attach(&controller);
        window.show();
        QSignalSpy shown(&controller, &UpdaterController::outcomeShown);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(reason));
        controller.start({"TarvoServer_Update", "127", m_server.url(path).toString()});
        QVERIFY(shown.wait(20000));
        QCOMPARE(shown.first().first().toBool(), false);
        QVERIFY(window.findChild<QLabel *>("failureLine")->isVisible());
        QVERIFY(!QFileInfo::exists(unpacked));
        QCOMPARE(QDir(install() + "/Data/Patch").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(installationHash(install()), before);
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
        QCOMPARE(m_server.requestsFor(path.toUtf8()).size(), before + 4); // the signature and the archive, twice
        QCOMPARE(shown.takeFirst().first().toBool(), false);
    }

    // The updater program takes its plug-ins and its deployment settings (the signer's key) from its
    // own folder: a "plugins" folder and a TarvoDesk.ini where it is started from are ignored.
    void plantedPluginsAndSettingsWhereItStartsAreIgnored()
    {
        QVERIFY(QFile::copy(TARVO_BINARY_DIR "/bin/TarvoServer_Update", install() + "/TarvoServer_Update"));
        writeFile(install() + "/TarvoDesk.ini", "[update]\nsignerPublicKey=" + m_publicKey.toLatin1() + "\n");
        const QString unpackFolder = install() + "/Data/Patch/updateFile";
        QVERIFY(QDir().mkpath(unpackFolder));
        QProcess unpacker;
        unpacker.setWorkingDirectory(unpackFolder);
        unpacker.start(install() + "/plugins/zip", {"x", m_work.filePath("patch.zip")});
        QVERIFY(unpacker.waitForFinished(30000));
        QCOMPARE(unpacker.exitCode(), 0);

        const QString planted = m_work.filePath("planted");
        QDir(planted).removeRecursively();
        writeFile(planted + "/TarvoDesk.ini", "[update]\nsignerPublicKey=" + m_strangerKey.toLatin1() + "\n");
        writeFile(planted + "/plugins/imageformats/README", "a plug-in folder beside where the program starts");
        writeFile(planted + "/plugins/platforms/README", "a plug-in folder beside where the program starts");

        QProcess updater;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("TARVODESK_SETTINGS");
        environment.insert("QT_DEBUG_PLUGINS", "1"); // Qt names every folder it looks for plug-ins in
        updater.setProcessEnvironment(environment);
        updater.setWorkingDirectory(planted);
        updater.start(install() + "/TarvoServer_Update", {"127"}); // install what is unpacked
        QVERIFY(updater.waitForStarted());
        const bool ended = updater.waitForFinished(30000);
        const QByteArray log = updater.readAllStandardError();
        if (!ended)
            updater.kill();
        QVERIFY2(ended, "the updater did not install: it read another signer's key");
        QCOMPARE(updater.exitCode(), 0);
        QCOMPARE(fileBytes(install() + "/version.txt"), QByteArray("new"));
        QVERIFY2(!log.contains((planted + "/plugins").toUtf8()), log.constData());
        // The log escapes the quotes in the installation folder's name; its end is enough.
        QVERIFY2(log.contains("here/plugins/"), log.constData());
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
