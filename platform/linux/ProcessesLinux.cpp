/*
 * Finds this user's processes by reading /proc and ends them in two rounds. processesRunning lists
 * the pids whose owner is the current user and whose executable passes a filter. endProcesses
 * sends SIGTERM, polls with waitForEnd until the grace period runs out, then sends SIGKILL to what
 * remains and waits up to two more seconds. startDetached launches a program outside this process,
 * with its input read from the null device.
 */
#include "platform/Logging.h"
#include "platform/Processes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo::platform {

namespace {

// The executable's path; a running program whose file was replaced or removed shows its old path
// followed by " (deleted)".
QString executablePathOf(const QString &pidFolder)
{
    // /proc/<pid>/exe is a link to the executable; a link that cannot be read gives an empty
    // string, which processesRunning skips.
    QString target = QFile::symLinkTarget(pidFolder + QStringLiteral("/exe"));
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

// Gone, or a zombie waiting for its parent to collect it: either way it no longer runs.
bool stillRunning(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state letter follows the last ')' and a space, so a program name holding ')' is passed
    // over: in "42 (a) b) S 1" the state is 'S'.
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() && line.at(close + 2) != 'Z' && line.at(close + 2) != 'X';
}

// The running processes of this user (this one excepted) whose executable's path passes `wanted`.
template <typename Wanted>
QList<pid_t> processesRunning(Wanted wanted)
{
    QList<pid_t> found;
    const uid_t me = ::getuid();
    const pid_t self = ::getpid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (!isPid || pid == self)
            continue;
        const QString folder = QStringLiteral("/proc/") + entry;
        struct stat info {};
        // The folder's owner is compared with the real user id, so other users' processes are
        // skipped.
        if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || info.st_uid != me)
            continue;
        const QString executable = executablePathOf(folder);
        if (!executable.isEmpty() && wanted(executable) && stillRunning(pid))
            found.append(pid);
    }
    return found;
}

void reportSignalFailure(int error)
{
    std::printf("Error is: %d\n", error);
    std::fflush(stdout);
}

QList<pid_t> signalAll(const QList<pid_t> &pids, int signal)
{
    QList<pid_t> signalled;
    for (pid_t pid : pids) {
        // ESRCH means the process ended after it was listed, so it is neither reported nor waited
        // for; any other failure is reported and the pid is skipped.
        if (::kill(pid, signal) == 0)
            signalled.append(pid);
        else if (errno != ESRCH)
            reportSignalFailure(errno);
    }
    return signalled;
}

QList<pid_t> waitForEnd(QList<pid_t> pids, int waitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!pids.isEmpty()) {
        // The check comes before the clock, so even a wait of zero looks once; with 20 ms polls
        // the call returns at most about one poll after waitMs.
        pids.removeIf([](pid_t pid) { return !stillRunning(pid); });
        if (pids.isEmpty() || clock.elapsed() >= waitMs)
            break;
        QThread::msleep(20);
    }
    return pids;
}

int endProcesses(const QList<pid_t> &found, const QString &name, int graceMs)
{
    const QList<pid_t> asked = signalAll(found, SIGTERM);
    const QList<pid_t> stubborn = waitForEnd(asked, graceMs);
    if (!stubborn.isEmpty()) {
        qCWarning(lcPlatform) << "processes named" << name << "did not end in" << graceMs << "ms; killing"
                              << stubborn.size();
        const QList<pid_t> left = waitForEnd(signalAll(stubborn, SIGKILL), 2000);
        if (!left.isEmpty())
            qCWarning(lcPlatform) << left.size() << "processes named" << name << "still run after SIGKILL";
    }
    // The count includes processes that could not be signalled or still run.
    return found.size();
}

} // namespace

int endProcessesNamed(const QString &name, int graceMs)
{
    if (name.isEmpty())
        return 0;
    const QList<pid_t> found =
        processesRunning([&name](const QString &executable) { return QFileInfo(executable).fileName() == name; });
    return endProcesses(found, name, graceMs);
}

int endProcessesRunning(const QString &executablePath, int graceMs)
{
    const QFileInfo program(executablePath);
    // canonicalFilePath resolves links in the folder and is empty when the folder does not exist,
    // which makes the call return 0. The file name is not resolved: "/opt/x/../app/tarvo" becomes
    // "/opt/app/tarvo", which is compared with the already resolved /proc link.
    const QString folder = QFileInfo(program.absolutePath()).canonicalFilePath();
    if (program.fileName().isEmpty() || folder.isEmpty())
        return 0;
    const QString wantedPath = QDir(folder).filePath(program.fileName());
    const QList<pid_t> found =
        processesRunning([&wantedPath](const QString &executable) { return executable == wantedPath; });
    return endProcesses(found, wantedPath, graceMs);
}

bool startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    // Not the updater's streams: the started program lives on after this one ends.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        qCWarning(lcPlatform) << "could not start" << program << ":" << process.errorString();
        return false;
    }
    return true;
}

} // namespace tarvo::platform
