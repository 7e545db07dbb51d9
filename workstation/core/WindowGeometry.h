#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace tarvo::workstation {

// The main window is frameless: its size and place change only through the operations here, which
// decide the new frame rectangle and leave applying it to the window.
class WindowGeometry {
public:
    static constexpr QSize kMinimumSize{1100, 700};
    static constexpr QSize kInitialRestoreSize{1271, 771};

    enum class Grip { BottomRight, TopRight };

    bool isMaximized() const { return m_maximized; }
    QSize restoreSize() const { return m_restoreSize; }

    // The window grown by (dw, dh), never smaller than the minimum.
    static QRect resizedBy(const QRect &frame, int dw, int dh);

    // maxSelf: from maximised back to the remembered size, centred in the work area; otherwise the
    // size is remembered and the window covers the work area (a few pixels beyond its left, right
    // and top edges, where the translucent shadow margin would otherwise show).
    QRect toggleMaximized(const QRect &frame, const QRect &workArea);

    // A press that starts a drag of a maximised window first brings it back to the remembered
    // size, centred at the top of the work area. Nothing when the window is not maximised.
    std::optional<QRect> restoreForDrag(const QRect &workArea);

    // The resize grips act once, on release: the window grows by the pointer's movement, never
    // wider than the desktop and never below the minimum. A release without a pressed grip does
    // nothing.
    void pressGrip(Grip grip, const QPoint &globalPos);
    bool gripPressed() const { return m_grip.has_value(); }
    std::optional<QRect> releaseGrip(const QPoint &globalPos, const QRect &frame, int desktopWidth);

private:
    bool m_maximized = false;
    QSize m_restoreSize = kInitialRestoreSize;
    std::optional<Grip> m_grip;
    QPoint m_gripStart;
};

} // namespace tarvo::workstation
