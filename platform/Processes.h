#pragma once

#include <QString>
#include <QStringList>

namespace tarvo::platform {

// How long a process asked to end may take before it is killed outright.
constexpr int defaultEndGraceMs = 3000;

// Ends every running process of this user whose executable's file name is exactly `name` (this
// process excepted): asks each to end, then kills what is still running after the grace period.
// A process that cannot be signalled prints "Error is: <errno>" on standard output and is
// skipped. Returns how many processes were found. Blocks for at most about the grace period.
int endProcessesNamed(const QString &name, int graceMs = defaultEndGraceMs);

// The same for the processes running exactly the program file `executablePath` (its folder is
// compared with links resolved; a running program whose file was since replaced still counts), so
// a program of the same name started from another folder runs on.
int endProcessesRunning(const QString &executablePath, int graceMs = defaultEndGraceMs);

// Starts the program as a process of its own that outlives this one, in workingFolder.
bool startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder);

} // namespace tarvo::platform
