/*
 * Keeps the full text apart from the shown text and works out the cut again whenever the text,
 * size, font or style changes. The tool tip carries the full text only while the shown text is
 * cut.
 */
#include "windows/widgets/ElidedLabel.h"

#include "ui/PlainToolTip.h"

#include <QEvent>
#include <QFontMetrics>

namespace tarvo::windows {

ElidedLabel::ElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // An ignored horizontal policy, together with the zero minimum width below, lets layouts
    // shrink the label under its text width; eliding only happens because of that.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_fullText = text;
    elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

void ElidedLabel::elide()
{
    // One line: line breaks in the text would otherwise start a second one.
    QString line = m_fullText;
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const int width = contentsRect().width();
    // A negative content width, which margins larger than the label can produce, is clamped to 0.
    const QString shown = fontMetrics().elidedText(line, Qt::ElideRight, width > 0 ? width : 0);
    // This compares against the flattened line, not m_fullText, so a text that has line breaks but
    // enough room is not counted as cut.
    m_elided = shown != line;
    QLabel::setText(shown);
    setToolTip(m_elided ? ui::plainToolTip(m_fullText) : QString());
}

} // namespace tarvo::windows
