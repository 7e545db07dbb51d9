/*
 * Tests the updater's install-only start on a fake installation in a temporary folder, with each
 * data row spoiling the patch or the installation in one way. A patch is written into the options'
 * unpack folder and signed with a fresh libsodium key pair. Then exactly one thing is changed
 * before the controller starts. Recording fakes stand in for the view and for process control, so
 * the test sees what is shown, ended and started without touching real processes. The good patch
 * must finish with 0, restart the program in the working folder and leave the expected tree. Every
 * other row must show one failed outcome, start nothing and leave the installation's hash exactly
 * as it was. Progress tooltip text is checked separately against worked byte counts.
 */
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"
#include "updater/PatchCheck.h"
#include "updater/UpdaterController.h"

#include "common/Base64.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sodium.h>

using namespace tarvo::updater;

namespace {

// Keeps only what the assertions need: each outcome passed to showOutcome in order, and how many
// times the panel slid in; the other view calls do nothing.
struct RecordingView : UpdaterView {
    QList<bool> outcomes;
    int slides = 0;
    void showOutcome(bool ready) override { outcomes << ready; }
    void slideIn() override { ++slides; }
    void showWhereItStands() override {}
    void hidePanel() override {}
    void showBalloon(const QString &) override {}
    void setTrayToolTip(const QString &) override {}
};

// Records paths instead of ending or starting anything; startDetached always reports success, so a
// good install runs through to the restart.
struct RecordingProcesses : ProcessControl {
    QStringList ended;
    QStringList started;
    QStringList startedIn;
    void endProgram(const QString &executablePath) override { ended << executablePath; }
    bool startDetached(const QString &program, const QString &workingFolder) override
    {
        started << program;
        startedIn << workingFolder;
        return true;
    }
};

// Each instance makes a new signing key pair, so publisher and stranger never share a key; it
// needs sodium_init, which initTestCase checks first.
struct KeyPair {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    KeyPair() { crypto_sign_keypair(publicKey, secretKey); }
    QString publicBase64() const
    {
        return QString::fromLatin1(tarvo::base64Encode(QByteArrayView(publicKey, sizeof publicKey)));
    }
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY2(writeFileBytes(path, bytes), qPrintable(path));
}

// One above the installed build "127" that start is given, so only this identity counts as newer
// for TarvoDesk.
const PatchIdentity kNewer{QStringLiteral("TarvoDesk"), 128};

// The signature covers the exact bytes written as the manifest, including the rewritten header
// when olderManifest is set, so that row is still validly signed and must be refused for its
// format alone.
void sign(const QString &folder, const KeyPair &key, const PatchIdentity &identity = kNewer, bool olderManifest = false)
{
    QByteArray manifest = manifestFor(folder, identity);
    if (olderManifest) // "tarvo-patch 1": the same file lines without product and build
        manifest = "tarvo-patch 1\n" + manifest.mid(manifest.indexOf('\n', manifest.indexOf("\nbuild ") + 1) + 1);
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char *>(manifest.constData()),
                         static_cast<unsigned long long>(manifest.size()), key.secretKey);
    writeFile(QDir(folder).filePath(kManifestName), manifest);
    writeFile(QDir(folder).filePath(kSignatureName),
              tarvo::base64Encode(QByteArrayView(signature, sizeof signature)) + "\n");
}

// One way per row to spoil the patch or the installation; Nothing is the only unspoiled case.
enum class Spoil {
    Nothing,
    ChangedByte,
    ExtraFile,
    NoManifest,
    OtherSigner,
    FolderInTheWay,
    WriteCutShort,
    OlderBuild,
    SameBuild,
    OtherProduct,
    OlderManifest
};

} // namespace

Q_DECLARE_METATYPE(Spoil)

// The install step on a prepared unpack folder (the install-only start): the patch must be signed
// by the configured signer and match its manifest, and the installation ends up either wholly old
// or wholly new.
class UpdaterInstallTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(sodium_init() >= 0); }

    void installsOnlyAGoodPatchAndNeverHalf_data()
    {
        QTest::addColumn<Spoil>("spoil");
        QTest::addColumn<bool>("installs");
        QTest::newRow("good patch") << Spoil::Nothing << true;
        QTest::newRow("changed byte in one file") << Spoil::ChangedByte << false;
        QTest::newRow("file not in the manifest") << Spoil::ExtraFile << false;
        QTest::newRow("no manifest") << Spoil::NoManifest << false;
        QTest::newRow("signed by another key") << Spoil::OtherSigner << false;
        QTest::newRow("folder where a file goes, late in the copy") << Spoil::FolderInTheWay << false;
        QTest::newRow("write cut short while staging") << Spoil::WriteCutShort << false;
        // Validly signed, but it would take the installation back or belongs to another product.
        QTest::newRow("older build") << Spoil::OlderBuild << false;
        QTest::newRow("the installed build") << Spoil::SameBuild << false;
        QTest::newRow("other product") << Spoil::OtherProduct << false;
        QTest::newRow("manifest naming no product and build") << Spoil::OlderManifest << false;
    }

    void installsOnlyAGoodPatchAndNeverHalf()
    {
        QFETCH(Spoil, spoil);
        QFETCH(bool, installs);

        // The installation holds four files, one of them executable; zz/last.txt is placed so that
        // it comes after the others, which the FolderInTheWay row relies on.
        QTemporaryDir root;
        const QString install = root.path();
        writeFile(install + "/TarvoDesk_Service", "old program");
        writeFile(install + "/lib/libold.so", "old library");
        writeFile(install + "/resources/a.txt", "old a");
        writeFile(install + "/zz/last.txt", "old last");
        QFile::setPermissions(install + "/TarvoDesk_Service",
                              QFile::permissions(install + "/TarvoDesk_Service") | QFileDevice::ExeOwner);

        UpdaterOptions options = UpdaterOptions::forFolder(install);
        // With no delay the install runs as soon as the controller starts.
        options.installDelayMs = 0;
        // The workstation's own working folder (its data lives there), not the installation.
        options.workingFolder = root.filePath("home");
        // The patch goes where the controller looks when start is given no URL.
        const QString patch = options.unpackFolder();
        writeFile(patch + "/TarvoDesk_Service", "new program");
        QFile::setPermissions(patch + "/TarvoDesk_Service",
                              QFile::permissions(patch + "/TarvoDesk_Service") | QFileDevice::ExeOwner);
        writeFile(patch + "/lib/libold.so", "new library");
        // At 64 KiB this file is larger than the 16 KiB limit set for WriteCutShort, so that row's
        // staging write fails part way.
        writeFile(patch + "/resources/a.txt", QByteArray(64 * 1024, 'n')); // the write the limit cuts
        writeFile(patch + "/resources/new/b.txt", "new b");
        writeFile(patch + "/zz/last.txt", "new last");
        KeyPair publisher;
        KeyPair stranger;
        options.signerPublicKey = publisher.publicBase64();
        // 120 is older and 127 equals the build passed to start, so both are refused; OtherDesk
        // keeps build 128 but names another product.
        const PatchIdentity identity = spoil == Spoil::OlderBuild     ? PatchIdentity{QStringLiteral("TarvoDesk"), 120}
                                       : spoil == Spoil::SameBuild    ? PatchIdentity{QStringLiteral("TarvoDesk"), 127}
                                       : spoil == Spoil::OtherProduct ? PatchIdentity{QStringLiteral("OtherDesk"), 128}
                                                                      : kNewer;
        // Signing comes before the spoiling switch, so ChangedByte, ExtraFile and NoManifest leave
        // a signature that no longer matches the folder.
        sign(patch, spoil == Spoil::OtherSigner ? stranger : publisher, identity, spoil == Spoil::OlderManifest);
        switch (spoil) {
        case Spoil::ChangedByte:
            // Same length, one byte different: only the content check can catch it.
            writeFile(patch + "/lib/libold.so", "new librarY");
            break;
        case Spoil::ExtraFile:
            writeFile(patch + "/lib/libextra.so", "not signed");
            break;
        case Spoil::NoManifest:
            QFile::remove(patch + "/" + kManifestName);
            break;
        case Spoil::FolderInTheWay:
            // Found only once the files sorted before it are in place: those must go back.
            QFile::remove(install + "/zz/last.txt");
            writeFile(install + "/zz/last.txt/inside", "a folder where the file goes");
            break;
        default:
            break;
        }
        // Taken after spoiling, so failing rows must leave even the folder that is in the way
        // untouched.
        const QByteArray before = installationHash(install);

        RecordingView view;
        RecordingProcesses processes;
        UpdaterController controller(options, view, processes);
        QSignalSpy finished(&controller, &UpdaterController::finished);
        QSignalSpy shown(&controller, &UpdaterController::outcomeShown);
        // QTest fails the row if an ignored message never arrives, so this also asserts that the
        // refusal is logged.
        if (!installs)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("the patch was not installed"));
        {
            // The limit lives only inside this block. It is gone before the expected tree below
            // writes its own 64 KiB file, which would otherwise be cut.
            std::optional<FileSizeLimit> limit;
            if (spoil == Spoil::WriteCutShort)
                limit.emplace(16 * 1024);
            controller.start({"TarvoServer_Update", "127"}); // no URL: install what is unpacked
            // Checked right after start, before waiting: every row, refused or not, ends the
            // running program first.
            QCOMPARE(processes.ended, QStringList{install + "/TarvoDesk_Service"});
            QTRY_VERIFY(!finished.isEmpty() || !shown.isEmpty());
        }

        if (installs) {
            // The first argument of the first finished signal is the exit code.
            QCOMPARE(finished.first().first().toInt(), 0);
            QCOMPARE(processes.started, QStringList{install + "/TarvoDesk_Service"});
            QCOMPARE(processes.startedIn, QStringList{root.filePath("home")});
            QCOMPARE(installationHash(install), [&] {
                // Old files the patch does not name stay; everything it names is new.
                QTemporaryDir expected;
                writeFile(expected.filePath("TarvoDesk_Service"), "new program");
                // The expected program copies the patch file's permissions, so the hashes agree on
                // the executable bit as well.
                QFile::setPermissions(expected.filePath("TarvoDesk_Service"),
                                      QFile::permissions(patch + "/TarvoDesk_Service"));
                writeFile(expected.filePath("lib/libold.so"), "new library");
                writeFile(expected.filePath("resources/a.txt"), QByteArray(64 * 1024, 'n'));
                writeFile(expected.filePath("resources/new/b.txt"), "new b");
                writeFile(expected.filePath("zz/last.txt"), "new last");
                return installationHash(expected.path());
            }());
        } else {
            QVERIFY(finished.isEmpty());
            QCOMPARE(view.outcomes, QList<bool>{false});
            QCOMPARE(view.slides, 1); // the one-pixel start window slides in as a panel
            QVERIFY(processes.started.isEmpty());
            // Also covers files copied before a late failure, which must have been put back.
            QCOMPARE(installationHash(install), before);
        }
    }

    // Without the installed build nothing can be shown to be newer: nothing is ended or installed.
    void refusesAStartWithoutTheInstalledBuild()
    {
        QTemporaryDir root;
        UpdaterOptions options = UpdaterOptions::forFolder(root.path());
        RecordingView view;
        RecordingProcesses processes;
        UpdaterController controller(options, view, processes);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no installed build number"));
        controller.start({"TarvoServer_Update", "latest"});
        QCOMPARE(view.outcomes, QList<bool>{false});
        QVERIFY(processes.ended.isEmpty());
    }

    void progressText_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("part") << qint64(1) << qint64(3) << QString(kToolTipProgress + "33.33%");
        QTest::newRow("all") << qint64(2048) << qint64(2048) << QString(kToolTipProgress + "100.00%");
        // 3 * 1024 * 1024 / 2 = 1572864 bytes; with no total, 1572864 / 1048576 gives 1.50 MB
        // instead of a percentage.
        QTest::newRow("no total from the server")
            << qint64(3 * 1024 * 1024 / 2) << qint64(-1) << QString(kToolTipProgress + "已下载 1.50 MB");
    }

    void progressText()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        QCOMPARE(UpdaterController::progressText(received, total), text);
    }
};

QTEST_GUILESS_MAIN(UpdaterInstallTest)
#include "tst_updater_install.moc"
