#pragma once

#include <QLoggingCategory>

namespace tarvo {

// Warnings of this folder go here ("tarvo.common"): every failure the code swallows is reported, never
// a secret (token, password, key, signed body).
Q_DECLARE_LOGGING_CATEGORY(lcCommon)

} // namespace tarvo
