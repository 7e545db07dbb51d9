#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace tarvo::ui {

// A frameless, resizable window has no window manager's frame to size and place it: its size and
// place change only through the operations here, which decide the new frame rectangle and leave
// applying it to the window. The windows that use it differ only in the Rules.
class FramelessGeometry {
public:
    struct Rules {
        QSize minimumSize;
        QSize initialRestoreSize; // what restoring brings back when the window was never sized
        // How far the maximised window reaches past the work area's left and right edges (each)
        // and past its top, where the translucent shadow margin would otherwise show.
        int maximizedSideOverhang = 0;
        int maximizedTopOverhang = 0;
        // A grip's release brings a window wider than the screen back to the screen's width;
        // otherwise the screen's width only stops a window from growing.
        bool fitWideWindowToScreen = false;

        // The main window: 1100 x 700 at least, 7 / 6 pixels of overhang, grows up to the desktop.
        static Rules mainWindow();
        // The session overview: 800 x 500 at least, 5 pixels of overhang, fits the screen.
        static Rules sessionOverview();
    };

    enum class Grip { BottomRight, TopRight };

    explicit FramelessGeometry(const Rules &rules);

    const Rules &rules() const { return m_rules; }
    bool isMaximized() const { return m_maximized; }
    QSize restoreSize() const { return m_restoreSize; }

    // The window grown by (dw, dh), never smaller than the minimum.
    QRect resizedBy(const QRect &frame, int dw, int dh) const;

    // From maximised back to the remembered size, centred in the work area; otherwise the size is
    // remembered and the window covers the work area and the overhang around it.
    QRect toggleMaximized(const QRect &frame, const QRect &workArea);

    // A press that starts a drag of a maximised window first brings it back to the remembered
    // size, centred at the top of the work area. Nothing when the window is not maximised.
    std::optional<QRect> restoreForDrag(const QRect &workArea);

    // The grips act once, on release: the window grows by the pointer's movement, never below the
    // minimum and within the screen's width (Rules). The top-right grip grows the window upwards,
    // keeping its bottom edge. A release without a pressed grip does nothing.
    void pressGrip(Grip grip, const QPoint &globalPos);
    bool gripPressed() const { return m_grip.has_value(); }
    std::optional<QRect> releaseGrip(const QPoint &globalPos, const QRect &frame, int screenWidth);

private:
    Rules m_rules;
    bool m_maximized = false;
    QSize m_restoreSize;
    std::optional<Grip> m_grip;
    QPoint m_gripStart;
};

} // namespace tarvo::ui
