#include "workstation/core/WindowGeometry.h"

#include <algorithm>

namespace tarvo::workstation {

namespace {

// How far the maximised window reaches past the work area's left and right (each) and top edges.
constexpr int kMaximizedSideOverhang = 7;
constexpr int kMaximizedTopOverhang = 6;

QRect centredIn(const QSize &size, const QRect &area)
{
    return QRect(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                 size.width(), size.height());
}

} // namespace

QRect WindowGeometry::resizedBy(const QRect &frame, int dw, int dh)
{
    const int width = std::max(frame.width() + dw, kMinimumSize.width());
    const int height = std::max(frame.height() + dh, kMinimumSize.height());
    return QRect(frame.topLeft(), QSize(width, height));
}

QRect WindowGeometry::toggleMaximized(const QRect &frame, const QRect &workArea)
{
    if (m_maximized) {
        m_maximized = false;
        return centredIn(m_restoreSize, workArea);
    }
    m_restoreSize = frame.size();
    m_maximized = true;
    return QRect(workArea.x() - kMaximizedSideOverhang, workArea.y() - kMaximizedTopOverhang,
                 workArea.width() + 2 * kMaximizedSideOverhang, workArea.height() + kMaximizedTopOverhang);
}

std::optional<QRect> WindowGeometry::restoreForDrag(const QRect &workArea)
{
    if (!m_maximized)
        return std::nullopt;
    m_maximized = false;
    return QRect(workArea.x() + (workArea.width() - m_restoreSize.width()) / 2, workArea.y(), m_restoreSize.width(),
                 m_restoreSize.height());
}

void WindowGeometry::pressGrip(Grip grip, const QPoint &globalPos)
{
    m_grip = grip;
    m_gripStart = globalPos;
}

std::optional<QRect> WindowGeometry::releaseGrip(const QPoint &globalPos, const QRect &frame, int desktopWidth)
{
    if (!m_grip)
        return std::nullopt;
    const Grip grip = *m_grip;
    m_grip.reset();

    const QPoint moved = globalPos - m_gripStart;
    int dw = moved.x();
    if (dw > 0 && frame.width() + dw > desktopWidth)
        dw = std::max(0, desktopWidth - frame.width());
    const int dh = grip == Grip::BottomRight ? moved.y() : -moved.y();

    QRect next = resizedBy(frame, dw, dh);
    if (grip == Grip::TopRight) {
        // The top edge follows the pointer: the window moves up by the height it really gained,
        // which is less than asked when the minimum stopped it.
        next.moveTop(frame.top() - (next.height() - frame.height()));
    }
    return next;
}

} // namespace tarvo::workstation
