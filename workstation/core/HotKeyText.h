#pragma once

#include <QString>

namespace tarvo::workstation {

// The fetch-next hot key as the configuration writes it: parts joined by " + ", for example
// "Ctrl + Alt + X". Modifiers use the values of platform::GlobalHotKey (Alt 1, Control 2, Shift 4);
// the key is the first character of the key part read as a virtual-key code, so letters count
// only in upper case ("x" is 120, a function key).
struct HotKeyCombination {
    int modifiers = 0;
    int virtualKey = 0; // 0: the text named no key

    bool hasKey() const { return virtualKey != 0; }
    bool operator==(const HotKeyCombination &other) const
    {
        return modifiers == other.modifiers && virtualKey == other.virtualKey;
    }
};

// A part containing "Ctrl", else "Alt", else "Shift" (case-sensitive) adds that modifier; any other
// part names the key, a later key part replacing an earlier one.
HotKeyCombination parseHotKeyText(const QString &text);

} // namespace tarvo::workstation
