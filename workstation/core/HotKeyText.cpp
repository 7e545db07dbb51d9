/*
 * Reads a hot-key text into modifier flags and a key code.
 */
#include "workstation/core/HotKeyText.h"

#include <QStringList>

namespace tarvo::workstation {

namespace {
constexpr int kAlt = 1;
constexpr int kControl = 2;
constexpr int kShift = 4;
} // namespace

HotKeyCombination parseHotKeyText(const QString &text)
{
    HotKeyCombination combination;
    // The split needs the spaces around "+". "Ctrl+X" stays one part, which contains "Ctrl", so it
    // yields Control and no key.
    const QStringList parts = text.split(QStringLiteral(" + "));
    for (const QString &rawPart : parts) {
        const QString part = rawPart.trimmed();
        // The checks run in order, so a part such as "CtrlShift" adds only Control.
        if (part.contains(QLatin1String("Ctrl")))
            combination.modifiers |= kControl;
        else if (part.contains(QLatin1String("Alt")))
            combination.modifiers |= kAlt;
        else if (part.contains(QLatin1String("Shift")))
            combination.modifiers |= kShift;
        else if (!part.isEmpty())
            combination.virtualKey = static_cast<unsigned char>(part.at(0).toLatin1());
    }
    return combination;
}

} // namespace tarvo::workstation
