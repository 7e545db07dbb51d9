/*
 * Defines the update category that its header declares.
 */
#include "update/core/Logging.h"

namespace tarvo::update {

Q_LOGGING_CATEGORY(lcUpdate, "tarvo.update")

} // namespace tarvo::update
