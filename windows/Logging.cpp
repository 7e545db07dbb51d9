/*
 * Defines the tarvo.windows category for the secondary windows' warnings.
 */
#include "windows/Logging.h"

namespace tarvo::windows {

Q_LOGGING_CATEGORY(lcWindows, "tarvo.windows")

} // namespace tarvo::windows
