#pragma once

#include <QLoggingCategory>

namespace tarvo::api {

// Warnings of this folder go here ("tarvo.api"): every failure the code swallows is reported, never
// a secret (token, password, key, signed body).
Q_DECLARE_LOGGING_CATEGORY(lcApi)

} // namespace tarvo::api
