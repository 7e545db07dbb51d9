#include "Logging.h"

namespace tarvo::app {

Q_LOGGING_CATEGORY(lcApp, "tarvo.app")

} // namespace tarvo::app
