/*
 * Works out the frame rectangles of a frameless window for maximising, restoring and grip
 * resizing, and hands each result back for the caller to apply. m_maximized and m_restoreSize tie
 * toggleMaximized and restoreForDrag together: maximising stores the current size, and whichever
 * of the two restores first clears the flag and uses that size. A grip resize needs pressGrip
 * before releaseGrip, and the release uses up the pressed grip.
 */
#include "ui/FramelessGeometry.h"

#include <algorithm>

namespace tarvo::ui {

namespace {

QRect centredIn(const QSize &size, const QRect &area)
{
    // Integer halves of the spare room: a width of 800 in an area 1000 wide at x 0 starts at x
    // 100, and a size larger than the area gets a negative offset, overhanging both sides equally.
    return QRect(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                 size.width(), size.height());
}

} // namespace

FramelessGeometry::Rules FramelessGeometry::Rules::mainWindow()
{
    return Rules{QSize(1100, 700), QSize(1271, 771), 7, 6, false};
}

FramelessGeometry::Rules FramelessGeometry::Rules::sessionOverview()
{
    return Rules{QSize(800, 500), QSize(1050, 695), 5, 5, true};
}

FramelessGeometry::FramelessGeometry(const Rules &rules)
    : m_rules(rules)
    , m_restoreSize(rules.initialRestoreSize)
{}

QRect FramelessGeometry::resizedBy(const QRect &frame, int dw, int dh) const
{
    // Each side is clamped on its own: with mainWindow, a 1200-wide frame and dw -200 ask for 1000
    // and get 1100.
    const int width = std::max(frame.width() + dw, m_rules.minimumSize.width());
    const int height = std::max(frame.height() + dh, m_rules.minimumSize.height());
    return QRect(frame.topLeft(), QSize(width, height));
}

QRect FramelessGeometry::toggleMaximized(const QRect &frame, const QRect &workArea)
{
    if (m_maximized) {
        m_maximized = false;
        return centredIn(m_restoreSize, workArea);
    }
    // Stored before the flag is set, so the next restore brings back this exact size.
    m_restoreSize = frame.size();
    m_maximized = true;
    const int side = m_rules.maximizedSideOverhang;
    const int top = m_rules.maximizedTopOverhang;
    // With a work area (0, 0, 1920, 1040) and mainWindow's 7 / 6, this gives (-7, -6, 1934, 1046):
    // the sides and top overhang, and the bottom stays on the work area's bottom.
    return QRect(workArea.x() - side, workArea.y() - top, workArea.width() + 2 * side, workArea.height() + top);
}

std::optional<QRect> FramelessGeometry::restoreForDrag(const QRect &workArea)
{
    if (!m_maximized)
        return std::nullopt;
    m_maximized = false;
    // Only the width is centred; the top sits on the work area's top. A restore width of 1271 in a
    // 1920-wide area starts at x 324.
    return QRect(workArea.x() + (workArea.width() - m_restoreSize.width()) / 2, workArea.y(), m_restoreSize.width(),
                 m_restoreSize.height());
}

void FramelessGeometry::pressGrip(Grip grip, const QPoint &globalPos)
{
    m_grip = grip;
    m_gripStart = globalPos;
}

std::optional<QRect> FramelessGeometry::releaseGrip(const QPoint &globalPos, const QRect &frame, int screenWidth)
{
    if (!m_grip)
        return std::nullopt;
    const Grip grip = *m_grip;
    // Cleared before the result is worked out, so a second release without a new press returns
    // nothing.
    m_grip.reset();

    const QPoint moved = globalPos - m_gripStart;
    int dw = moved.x();
    // Example with screen width 1920: a 1800 frame with dw 200 gets dw 120 under either rule. A
    // 2000 frame with dw -10 is brought to 1920 (dw -80) when fitting, or keeps -10 otherwise.
    // With dw 10 and no fitting, dw becomes max(0, -80) = 0.
    if (frame.width() + dw > screenWidth) {
        if (m_rules.fitWideWindowToScreen)
            dw = screenWidth - frame.width();
        else if (dw > 0)
            dw = std::max(0, screenWidth - frame.width());
    }
    // For the top-right grip, moving the pointer up (negative y) makes the window taller.
    const int dh = grip == Grip::BottomRight ? moved.y() : -moved.y();

    QRect next = resizedBy(frame, dw, dh);
    // The top edge follows the pointer: the window moves up by the height it really gained, which
    // is less than asked when the minimum stopped it.
    if (grip == Grip::TopRight)
        next.moveTop(frame.top() - (next.height() - frame.height()));
    return next;
}

} // namespace tarvo::ui
