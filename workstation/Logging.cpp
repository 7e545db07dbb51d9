/*
 * Defines the logging category that the workstation's debug and warning lines are written under.
 */
#include "workstation/Logging.h"

namespace tarvo::workstation {
Q_LOGGING_CATEGORY(lcWorkstation, "tarvo.workstation")
}
