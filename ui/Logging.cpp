#include "ui/Logging.h"

namespace tarvo::ui {

Q_LOGGING_CATEGORY(lcUi, "tarvo.ui")

} // namespace tarvo::ui
