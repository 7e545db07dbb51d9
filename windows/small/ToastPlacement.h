#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tarvo::windows {

// Where the toast slides: from just beyond the right edge of the screen's available area (the
// part without task bars) to rest kMargin pixels from its right and bottom edges.
struct ToastPath {
    QPoint from;
    QPoint to;

    static constexpr int kMargin = 10;
    // How far past its own width the toast travels when it leaves to the right.
    static constexpr int kLeaveOvershoot = 50;

    static ToastPath slideIn(const QRect &availableArea, const QSize &toast);
    static ToastPath leave(const QPoint &at, const QSize &toast);
};

} // namespace tarvo::windows
