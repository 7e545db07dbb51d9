#include "support/ReferenceBackend.h"

#include "support/BackendProcess.h"

#include <QtGlobal>

namespace tarvo::screens {

bool startBackend(BackendProcess &backend)
{
    const Status started = backend.start();
    if (!started)
        qWarning("screens: the back end did not start: %s", qPrintable(started.error()));
    return bool(started);
}

} // namespace tarvo::screens
