#pragma once

#include "common/Result.h"

#include <QString>

namespace tarvo::api {

// Writes a 256-level grey copy of the picture (used for offline players' heads) in the
// format the target's suffix names. An indexed picture keeps its index bytes as grey levels.
Status toGrayImage(const QString &sourcePath, const QString &targetPath);

} // namespace tarvo::api
