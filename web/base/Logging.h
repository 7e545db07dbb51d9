#pragma once

#include <QLoggingCategory>

namespace tarvo::web {

// Warnings of this folder go here ("tarvo.web"): every failure the code swallows is reported, never
// a secret (token, password, key, signed body).
Q_DECLARE_LOGGING_CATEGORY(lcWeb)

} // namespace tarvo::web
