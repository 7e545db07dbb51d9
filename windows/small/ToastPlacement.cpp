#include "windows/small/ToastPlacement.h"

namespace tarvo::windows {

ToastPath ToastPath::slideIn(const QRect &availableArea, const QSize &toast)
{
    // Both axes from the available area: a task bar on the right or at the bottom, or a screen
    // that does not start at 0, 0, must not hide the toast.
    const int right = availableArea.x() + availableArea.width();
    const int y = availableArea.y() + availableArea.height() - toast.height() - kMargin;
    return {QPoint(right, y), QPoint(right - toast.width() - kMargin, y)};
}

ToastPath ToastPath::leave(const QPoint &at, const QSize &toast)
{
    return {at, QPoint(at.x() + toast.width() + kLeaveOvershoot, at.y())};
}

} // namespace tarvo::windows
