#pragma once

#include <QLoggingCategory>

namespace tarvo::update {

// Warnings of this folder go here ("tarvo.update"): every failure the code swallows is reported.
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)

} // namespace tarvo::update
