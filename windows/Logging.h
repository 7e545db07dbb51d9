#pragma once

#include <QLoggingCategory>

namespace tarvo::windows {

// Warnings of the secondary windows ("tarvo.windows"): every failure the code swallows is
// reported, never a secret.
Q_DECLARE_LOGGING_CATEGORY(lcWindows)

} // namespace tarvo::windows
