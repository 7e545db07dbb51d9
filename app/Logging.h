#pragma once

#include <QLoggingCategory>

namespace tarvo::app {

// What the entry point and its wiring report ("tarvo.app"), never a secret (token, password, key,
// signed body).
Q_DECLARE_LOGGING_CATEGORY(lcApp)

} // namespace tarvo::app
