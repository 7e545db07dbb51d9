/*
 * Defines the "tarvo.workstation" logging category that Logging.h declares.
 */
#include "workstation/core/Logging.h"

namespace tarvo::workstation {
Q_LOGGING_CATEGORY(lcWorkstation, "tarvo.workstation")
}
