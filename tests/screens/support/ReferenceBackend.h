#pragma once

// The reference back end's settings and sign-in are shared with the other tests.
#include "support/login/ReferenceLogin.h"

class BackendProcess;

namespace tarvo::screens {

// Starts the reference back end with its seed; false, with the reason in a warning, when it did
// not come up.
bool startBackend(BackendProcess &backend);

} // namespace tarvo::screens
