#pragma once

#include <QLoggingCategory>

namespace tarvo::updater {

// Warnings of this folder go here ("tarvo.updater"): every failure the updater swallows is
// reported, never a key.
Q_DECLARE_LOGGING_CATEGORY(lcUpdater)

} // namespace tarvo::updater
