/*
 * Builds a hidden, translucent child of its window and keeps it fitted to it: the constructor
 * watches the window's events, so each resize refits the shade through placeIn, and showOver
 * refits, raises and shows it.
 */
#include "update/core/ForcedShade.h"

#include <QEvent>

namespace tarvo::update {

ForcedShade::ForcedShade(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("widget"));
    setStyleSheet(QStringLiteral("#widget {background-color:rgba(10, 10, 10,100);}"));
    // A plain QWidget paints a style sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground);
    hide();
    window->installEventFilter(this);
}

QRect ForcedShade::placeIn(const QSize &window)
{
    // For a 400 by 300 window this gives x and y 6, 388 wide and 290 high, which leaves margins of
    // 6 at the left, right and top and 4 at the bottom.
    return QRect(6, 6, window.width() - 12, window.height() - 10);
}

void ForcedShade::showOver()
{
    fit();
    raise();
    show();
}

void ForcedShade::fit()
{
    setGeometry(placeIn(parentWidget()->size()));
}

bool ForcedShade::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fit();
    // The resize is never consumed, so the window still handles it itself.
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvo::update
