#pragma once

#include "updater/UpdaterView.h"

namespace tarvo::updater {

// The updater's processes through the platform layer: the real thing.
class PlatformProcesses : public ProcessControl {
public:
    void endProgram(const QString &executablePath) override;
    bool startDetached(const QString &program, const QString &workingFolder) override;
};

} // namespace tarvo::updater
