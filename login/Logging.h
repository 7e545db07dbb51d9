#pragma once

#include <QLoggingCategory>

namespace tarvo::login {

// Warnings of this folder go here ("tarvo.login"): every failure the code swallows is reported, never
// a secret (token, password, key, signed body).
Q_DECLARE_LOGGING_CATEGORY(lcLogin)

} // namespace tarvo::login
