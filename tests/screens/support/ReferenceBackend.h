#pragma once

// The reference back end's settings and sign-in are shared with the other tests.
#include "support/login/ReferenceLogin.h"
#include "support/login/SignedInAgent.h"

class BackendProcess;

namespace tarvo::screens {

// Starts the reference back end with its seed; false, with the reason in a warning, when it did
// not come up.
bool startBackend(BackendProcess &backend);
// SignedInAgent::start(), the same way.
bool startSignedIn(SignedInAgent &signedIn, const QString &username, const QString &password);

} // namespace tarvo::screens
