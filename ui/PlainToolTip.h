#pragma once

#include <QString>

namespace tarvo::ui {

// A tool tip that shows text exactly as it is. Qt takes a tool tip for rich text whenever it looks
// like markup, so a nickname or notice holding "<b>" or "<img>" would be drawn as markup (and an
// image fetched); this one is rich text on purpose, holding the text escaped, with its spaces and
// line breaks kept. Empty text gives an empty tool tip (none shown).
QString plainToolTip(const QString &text);

} // namespace tarvo::ui
