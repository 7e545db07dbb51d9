#pragma once

#include <QLoggingCategory>

namespace tarvo::ui {

// Warnings of this folder go here ("tarvo.ui"): every failure the code swallows is reported, never
// a secret (token, password, key, signed body).
Q_DECLARE_LOGGING_CATEGORY(lcUi)

} // namespace tarvo::ui
