#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Both programs start from an installation folder and stay up with their first window.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void programStartsAndKeepsRunning_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("workstation") << "TarvoDesk_Service" << QStringList();
        // Started without an archive address the updater installs at once and so ends every running
        // workstation of this user, a developer's included; a loopback address that refuses keeps it
        // in its download step instead.
        QTest::newRow("updater") << "TarvoServer_Update"
                                 << QStringList{QStringLiteral("1"),
                                                QStringLiteral("http://127.0.0.1:9/TarvoServicePatch.zip")};
    }

    void programStartsAndKeepsRunning()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QTemporaryDir installation;
        QVERIFY(QFile::copy(TARVO_SOURCE_DIR "/resources/icon.ico", installation.filePath("icon.ico")));

        QProcess process;
        process.setWorkingDirectory(installation.path());
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QStringLiteral(TARVO_BINARY_DIR "/bin/") + program, arguments);
        QVERIFY2(process.waitForStarted(5000), qPrintable(process.errorString()));
        QVERIFY2(!process.waitForFinished(2500), "the program ended by itself");
        QCOMPARE(process.state(), QProcess::Running);
        process.terminate();
        QVERIFY(process.waitForFinished(5000));
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
