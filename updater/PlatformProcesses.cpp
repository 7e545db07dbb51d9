/*
 * Implements ProcessControl by forwarding to the platform layer, and starts programs detached with
 * no arguments.
 */
#include "updater/PlatformProcesses.h"

#include "platform/Processes.h"

namespace tarvo::updater {

void PlatformProcesses::endProgram(const QString &executablePath)
{
    platform::endProcessesRunning(executablePath);
}

bool PlatformProcesses::startDetached(const QString &program, const QString &workingFolder)
{
    return platform::startDetached(program, {}, workingFolder);
}

} // namespace tarvo::updater
