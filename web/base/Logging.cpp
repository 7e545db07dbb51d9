/*
 * Defines the category declared in the header under the name tarvo.web.
 */
#include "web/base/Logging.h"

namespace tarvo::web {

Q_LOGGING_CATEGORY(lcWeb, "tarvo.web")

} // namespace tarvo::web
