/*
 * Defines the updater's logging category that its header declares.
 */
#include "updater/Logging.h"

namespace tarvo::updater {

Q_LOGGING_CATEGORY(lcUpdater, "tarvo.updater")

} // namespace tarvo::updater
