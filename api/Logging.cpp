/*
 * Defines the lcApi logging category, named "tarvo.api".
 */
#include "api/Logging.h"

namespace tarvo::api {

Q_LOGGING_CATEGORY(lcApi, "tarvo.api")

} // namespace tarvo::api
