#pragma once

#include <QString>

namespace tarvo::workstation {

// A decimal integer as the service and the configuration write it in a text; anything else (empty,
// not a number) reads as 0, which every rule of the main window takes as "none".
inline int decimalOrZero(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace tarvo::workstation
