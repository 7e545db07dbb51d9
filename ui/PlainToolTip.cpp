/*
 * Escapes the text and wraps it in a pre-wrap paragraph, so Qt shows it literally.
 */
#include "ui/PlainToolTip.h"

namespace tarvo::ui {

QString plainToolTip(const QString &text)
{
    if (text.isEmpty())
        return QString();
    return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(text.toHtmlEscaped());
}

} // namespace tarvo::ui
