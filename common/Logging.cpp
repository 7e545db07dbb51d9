/*
 * Defines the logging category "tarvo.common" that this folder's warnings go to.
 */
#include "common/Logging.h"

namespace tarvo {

Q_LOGGING_CATEGORY(lcCommon, "tarvo.common")

} // namespace tarvo
