#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace tarvo::windows {

// The session overview is frameless and resizable: its size and place change only through the
// operations here, which decide the new frame rectangle and leave applying it to the window.
class OverviewGeometry {
public:
    static constexpr QSize kInitialSize{1050, 695};
    static constexpr QSize kMinimumSize{800, 500};
    // How far the maximised window reaches past the work area: its frame margin lies off screen
    // to the left and top, and the width covers both sides.
    static constexpr int kMaximizedOverhang = 5;

    enum class Grip { BottomRight, TopRight };

    bool isMaximized() const { return m_maximized; }
    QSize restoreSize() const { return m_restoreSize; }

    // maxSlef: the size is remembered and the window covers the work area (from 5 pixels left
    // of and above it, 10 wider and 5 higher); a second call brings back exactly the remembered
    // size, centred in the work area.
    QRect toggleMaximized(const QRect &frame, const QRect &workArea);

    // A press that starts a drag of a maximised window first brings back the remembered size,
    // centred horizontally at the top of the work area. Nothing when it is not maximised.
    std::optional<QRect> restoreForDrag(const QRect &workArea);

    // The grips act once, on release: the window grows by the pointer's movement, never wider
    // than the screen and never below the minimum. The top-right grip grows the window upwards,
    // keeping its bottom edge. A release without a pressed grip does nothing.
    void pressGrip(Grip grip, const QPoint &globalPos);
    bool gripPressed() const { return m_grip.has_value(); }
    std::optional<QRect> releaseGrip(const QPoint &globalPos, const QRect &frame, int screenWidth);

private:
    bool m_maximized = false;
    QSize m_restoreSize = kInitialSize;
    std::optional<Grip> m_grip;
    QPoint m_gripStart;
};

} // namespace tarvo::windows
