#pragma once

#include <QtGlobal>

#include <optional>

namespace tarvo::platform {

// Milliseconds since the last keyboard or mouse input of the user on this desktop; nothing when
// the desktop cannot tell (the reason is logged once).
std::optional<qint64> idleMilliseconds();

} // namespace tarvo::platform
