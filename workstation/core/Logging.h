/*
 * Declares lcWorkstation so any file can log under that category.
 */
#pragma once

#include <QLoggingCategory>

namespace tarvo::workstation {
Q_DECLARE_LOGGING_CATEGORY(lcWorkstation)
}
