/*
 * Starts the reference back end or signs an agent in. A failed Status is turned into a warning
 * that carries its error text, so each caller needs only the boolean.
 */
#include "support/ReferenceBackend.h"

#include "support/BackendProcess.h"

#include <QtGlobal>

namespace tarvo::screens {

namespace {

bool startedOrWarned(const Status &started)
{
    if (!started)
        qWarning("screens: the back end did not start: %s", qPrintable(started.error()));
    return bool(started);
}

} // namespace

bool startBackend(BackendProcess &backend)
{
    return startedOrWarned(backend.start());
}

bool startSignedIn(SignedInAgent &signedIn, const QString &username, const QString &password)
{
    return startedOrWarned(signedIn.start(username, password));
}

} // namespace tarvo::screens
