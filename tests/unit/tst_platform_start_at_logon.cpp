/*
 * Checks the desktop autostart entry written by setStartAtLogon. initTestCase points
 * XDG_CONFIG_HOME at a temporary home, so entries land in its config/autostart folder. It also
 * stops the run when desktop-file-validate or gio is missing. For each data row, a shell script is
 * written into a folder whose path holds spaces, quotes, shell characters, field codes,
 * backslashes or CJK text. The entry is then written, passed to the validator, started with gio
 * launch, and the folder the script reports must equal the installation folder. A last test blocks
 * the autostart folder with a file and expects a warning and false.
 */
#include "platform/StartAtLogon.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The entry that starts the workstation at logon, read by the desktop's own tools: the validator
// must accept it and GLib must start the program it names, in the installation folder, whatever
// characters the folder's path holds.
class PlatformStartAtLogonTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // This is set before any entry is written; startAtLogonFile must resolve under it, as the
        // comparison after the entry is written shows.
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        // The run fails instead of skipping, so missing tools cannot look like a pass.
        if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
            QFAIL("desktop-file-utils and libglib2.0-bin are needed (scripts/setup installs them)");
    }

    void entryStartsTheProgramInItsFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << QStringLiteral("install");
        QTest::newRow("spaces") << QStringLiteral("Program Files/Tarvo Desk");
        QTest::newRow("quotes") << QStringLiteral("it's \"here\"");
        QTest::newRow("dollar and backquote") << QStringLiteral("$HOME `id`");
        // %u, %f and %% are desktop entry field codes, so the entry must escape them or the
        // launcher would expand them.
        QTest::newRow("percent") << QStringLiteral("100%u %f %%");
        QTest::newRow("backslash") << QStringLiteral("back\\slash\\n");
        QTest::newRow("CJK") << QStringLiteral("客服 工作台");
    }

    void entryStartsTheProgramInItsFolder()
    {
        QFETCH(QString, folder);
        // Each row gets its own nested folder under inst/, and mkpath also creates parents such as
        // "Program Files".
        const QString installation = m_home.filePath(QStringLiteral("inst/") + folder);
        QVERIFY(QDir().mkpath(installation));
        const QString marker = m_home.filePath(QStringLiteral("started.txt"));
        // A marker left by an earlier row is removed, so the wait below sees only this row's
        // output.
        QFile::remove(marker);
        // The stand-in workstation writes the folder it was started in.
        const QString program = installation + QStringLiteral("/TarvoDesk_Service");
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The marker's path comes from the environment, so nothing about it needs to appear in the
        // entry.
        script.write("#!/bin/sh\npwd > \"$TARVO_STARTED_MARKER\"\n");
        script.close();
        // Without owner execute permission, gio could not start the script.
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // This is set in this process's environment, so the gio process started below inherits it.
        qputenv("TARVO_STARTED_MARKER", marker.toUtf8());

        tarvo::platform::StartAtLogonEntry entry{QStringLiteral("Tarvo云客服"), program, installation};
        QVERIFY(tarvo::platform::setStartAtLogon(QStringLiteral("TarvoDesk_Service"), true, entry));
        const QString file = tarvo::platform::startAtLogonFile(QStringLiteral("TarvoDesk_Service"));
        QCOMPARE(file, m_home.filePath(QStringLiteral("config/autostart/TarvoDesk_Service.desktop")));

        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {file});
        QVERIFY(validate.waitForFinished(10000));
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());

        QProcess launch;
        launch.start(QStringLiteral("gio"), {QStringLiteral("launch"), file});
        QVERIFY(launch.waitForFinished(10000));
        QVERIFY2(launch.exitCode() == 0, launch.readAllStandardError().constData());
        // The script may still be running when gio exits, so the test polls for up to five
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker).size() > 0, 5000);
        QFile started(marker);
        QVERIFY(started.open(QIODevice::ReadOnly));
        // trimmed drops the newline that pwd prints.
        QCOMPARE(QString::fromUtf8(started.readAll()).trimmed(), installation);

        // Writing it again replaces it; switching it off removes it, twice as well as once.
        QVERIFY(tarvo::platform::setStartAtLogon(QStringLiteral("TarvoDesk_Service"), true, entry));
        QVERIFY(tarvo::platform::setStartAtLogon(QStringLiteral("TarvoDesk_Service"), false, entry));
        QVERIFY(!QFile::exists(file));
        // Switching off an entry that is already gone still reports success.
        QVERIFY(tarvo::platform::setStartAtLogon(QStringLiteral("TarvoDesk_Service"), false, entry));
    }

    void aFolderThatCannotBeMadeIsReported()
    {
        // A file stands where the autostart folder should be.
        const QString config = m_home.filePath(QStringLiteral("blocked"));
        // A plain file named autostart blocks creation of the folder with that name.
        QFile blocker(config + QStringLiteral("/autostart"));
        QVERIFY(QDir().mkpath(config));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The old value is kept so it can be put back after this test.
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("cannot create the folder .* start-at-logon")));
        QVERIFY(
            !tarvo::platform::setStartAtLogon(QStringLiteral("TarvoDesk_Service"), true,
                                              {QStringLiteral("T"), QStringLiteral("/bin/true"), QStringLiteral("/")}));
        qputenv("XDG_CONFIG_HOME", before);
    }
};

QTEST_GUILESS_MAIN(PlatformStartAtLogonTest)
#include "tst_platform_start_at_logon.moc"
