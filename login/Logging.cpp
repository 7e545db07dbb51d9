/*
 * Defines the logging category "tarvo.login" that this folder's warnings go to.
 */
#include "login/Logging.h"

namespace tarvo::login {

Q_LOGGING_CATEGORY(lcLogin, "tarvo.login")

} // namespace tarvo::login
