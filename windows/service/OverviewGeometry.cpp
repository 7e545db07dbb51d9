/*
 * Computes the overview window's frame for maximise, restore and grip resizing, keeping
 * m_maximized, the remembered size and the pressed grip between calls; callers apply each returned
 * rectangle.
 */
#include "windows/service/OverviewGeometry.h"

#include <algorithm>

namespace tarvo::windows {

QRect OverviewGeometry::toggleMaximized(const QRect &frame, const QRect &workArea)
{
    if (m_maximized) {
        m_maximized = false;
        // For example, a 1050 by 695 size in a work area at (0, 0) of 1920 by 1040 comes back at
        // (435, 172).
        return QRect(workArea.x() + (workArea.width() - m_restoreSize.width()) / 2,
                     workArea.y() + (workArea.height() - m_restoreSize.height()) / 2, m_restoreSize.width(),
                     m_restoreSize.height());
    }
    m_restoreSize = frame.size();
    m_maximized = true;
    return QRect(workArea.x() - kMaximizedOverhang, workArea.y() - kMaximizedOverhang,
                 workArea.width() + 2 * kMaximizedOverhang, workArea.height() + kMaximizedOverhang);
}

std::optional<QRect> OverviewGeometry::restoreForDrag(const QRect &workArea)
{
    if (!m_maximized)
        return std::nullopt;
    m_maximized = false;
    return QRect(workArea.x() + (workArea.width() - m_restoreSize.width()) / 2, workArea.y(), m_restoreSize.width(),
                 m_restoreSize.height());
}

void OverviewGeometry::pressGrip(Grip grip, const QPoint &globalPos)
{
    m_grip = grip;
    m_gripStart = globalPos;
}

std::optional<QRect> OverviewGeometry::releaseGrip(const QPoint &globalPos, const QRect &frame, int screenWidth)
{
    if (!m_grip)
        return std::nullopt;
    const Grip grip = *m_grip;
    m_grip.reset();

    const QPoint moved = globalPos - m_gripStart;
    int dx = moved.x();
    // Only widening is capped by the screen; dy is negated for the top grip, so dragging it up by
    // 50 gives dy 50.
    if (frame.width() + dx > screenWidth)
        dx = screenWidth - frame.width();
    const int dy = grip == Grip::BottomRight ? moved.y() : -moved.y();

    const int width = std::max(frame.width() + dx, kMinimumSize.width());
    const int height = std::max(frame.height() + dy, kMinimumSize.height());
    QRect next(frame.topLeft(), QSize(width, height));
    // The top grip moves the top edge: the window rises by what it really gained in height.
    if (grip == Grip::TopRight)
        next.moveTop(frame.top() - (height - frame.height()));
    return next;
}

} // namespace tarvo::windows
