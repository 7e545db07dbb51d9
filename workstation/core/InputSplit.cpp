/*
 * Lays out two boxes in one row. setBoxes adopts both boxes, watches the left one, and places
 * them. After that, place runs again on every resize and whenever the left box is shown or hidden.
 * With the left box showing, the width is split between the two boxes. Otherwise the right box
 * takes the whole width.
 */
#include "workstation/core/InputSplit.h"

#include <QEvent>

namespace tarvo::workstation {

InputSplit::InputSplit(QWidget *parent)
    : QWidget(parent)
{}

void InputSplit::setBoxes(QWidget *left, QWidget *right)
{
    m_left = left;
    m_right = right;
    left->setParent(this);
    right->setParent(this);
    // Showing or hiding the left box changes what the right one gets.
    left->installEventFilter(this);
    place();
}

void InputSplit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

bool InputSplit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_left && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        place();
    return QWidget::eventFilter(watched, event);
}

void InputSplit::place()
{
    // Before setBoxes there is nothing to place.
    if (!m_right)
        return;
    const int h = height();
    // isHidden follows the left box's own flag, so the layout is right even before the split
    // itself is shown.
    if (m_left && !m_left->isHidden()) {
        // A width of 301 gives 151 to the left box and 150 to the right one.
        const auto [left, right] = splitWidths(width());
        m_left->setGeometry(0, 0, left, h);
        m_right->setGeometry(left, 0, right, h);
    } else {
        m_right->setGeometry(0, 0, width(), h);
    }
}

} // namespace tarvo::workstation
