#include "updater/PlatformProcesses.h"

#include "platform/Processes.h"

namespace tarvo::updater {

void PlatformProcesses::endProcessesNamed(const QString &name)
{
    platform::endProcessesNamed(name);
}

bool PlatformProcesses::startDetached(const QString &program, const QString &workingFolder)
{
    return platform::startDetached(program, {}, workingFolder);
}

} // namespace tarvo::updater
