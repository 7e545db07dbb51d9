/*
 * Checks endProcessesNamed and startDetached against real child processes rather than mocks. Each
 * child runs a copy of a system program placed in a temporary folder under a name that ends in
 * this test run's pid, so a name match can only hit these children. endProcessesNamed is given a
 * bare executable name and a grace period in milliseconds; the tests expect it to report one ended
 * process, and to force a process that ignores the request once the grace has passed, with a
 * warning. startDetached must run in the given folder and return false, with a warning, for a
 * missing program.
 */
#include "platform/Processes.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// Ending processes by executable name: the real /proc scan and real signals on child processes.
class PlatformProcessesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

    // A copy of a system program under a name of our own (unique per test run), so only these
    // children can match.
    QString program(const QString &name, const QString &from)
    {
        // With pid 4242, the name "tarvo-target-" becomes "tarvo-target-4242".
        const QString path = m_folder.filePath(name + QString::number(::getpid()));
        // The copy is made once per name, so later calls reuse the same file.
        if (!QFileInfo::exists(path))
            QFile::copy(from, path);
        return path;
    }

private slots:
    void endsOnlyProcessesOfThatName()
    {
        QProcess target;
        QProcess other;
        target.start(program("tarvo-target-", "/bin/sleep"), {"60"});
        other.start(program("tarvo-other-", "/bin/sleep"), {"60"});
        QVERIFY(target.waitForStarted());
        QVERIFY(other.waitForStarted());

        // Matching goes by executable name, so the folder is stripped; the other child has a
        // different name, which is why exactly one is expected.
        QCOMPARE(tarvo::platform::endProcessesNamed(QFileInfo(target.program()).fileName(), 3000), 1);
        QVERIFY(target.waitForFinished(5000));
        QCOMPARE(target.exitStatus(), QProcess::CrashExit); // ended by the signal
        // A short wait that times out shows the other child was left alone.
        QVERIFY(!other.waitForFinished(300));
        QCOMPARE(other.state(), QProcess::Running);
        other.kill();
        other.waitForFinished();
    }

    void killsWhatIgnoresTheRequestAfterTheGrace()
    {
        QProcess stubborn;
        stubborn.start(program("tarvo-stubborn-", "/bin/sh"),
                       {"-c", "trap '' TERM; echo ready; while :; do read line; done"}); // no child processes
        // Sending TERM before "ready" is echoed could end the shell before the trap is set, and
        // the forced path would go untested.
        QVERIFY(stubborn.waitForReadyRead(5000));                                        // the trap is set
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("did not end in 300 ms"));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(tarvo::platform::endProcessesNamed(QFileInfo(stubborn.program()).fileName(), 300), 1);
        QVERIFY(stubborn.waitForFinished(5000));
        // Ending no sooner than the grace shows that the kill waited for the full 300 ms.
        QVERIFY(clock.elapsed() >= 300);
    }

    void startsDetachedInTheFolder()
    {
        QTemporaryDir work;
        QVERIFY(tarvo::platform::startDetached("/bin/sh", {"-c", "pwd > started.txt"}, work.path()));
        QTRY_VERIFY(QFileInfo(work.filePath("started.txt")).size() > 0);
        QFile said(work.filePath("started.txt"));
        QVERIFY(said.open(QIODevice::ReadOnly));
        // Both paths are made canonical because the temporary folder may lie behind a symbolic
        // link.
        QCOMPARE(QFileInfo(QString::fromLocal8Bit(said.readAll().trimmed())).canonicalFilePath(),
                 QFileInfo(work.path()).canonicalFilePath());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not start"));
        QVERIFY(!tarvo::platform::startDetached(work.filePath("missing"), {}, work.path()));
    }
};

QTEST_GUILESS_MAIN(PlatformProcessesTest)
#include "tst_platform_processes.moc"
