#pragma once

#include "updater/UpdaterView.h"

namespace tarvo::updater {

// The updater's processes through the platform layer: the real thing.
class PlatformProcesses : public ProcessControl {
public:
    void endProcessesNamed(const QString &name) override;
    bool startDetached(const QString &program, const QString &workingFolder) override;
};

} // namespace tarvo::updater
