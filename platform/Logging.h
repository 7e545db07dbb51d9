#pragma once

#include <QLoggingCategory>

namespace tarvo::platform {

// Warnings of this folder go here ("tarvo.platform"): every failure the code swallows is reported, never
// a secret (token, password, key, signed body).
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

} // namespace tarvo::platform
