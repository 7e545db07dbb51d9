/*
 * Defines the lcPlatform logging category, named tarvo.platform.
 */
#include "platform/Logging.h"

namespace tarvo::platform {

Q_LOGGING_CATEGORY(lcPlatform, "tarvo.platform")

} // namespace tarvo::platform
