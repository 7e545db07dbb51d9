#pragma once

#include <QString>
#include <Qt>

#include <utility>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tarvo::ui {

// Flags of a secondary window, set after its form is built: a tool window (no task-bar entry)
// without a native frame, keeping the system menu and the minimise and maximise hints, above the
// main window.
inline constexpr Qt::WindowFlags kSecondaryWindowFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                                                         Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                                         Qt::WindowStaysOnTopHint;
static_assert(kSecondaryWindowFlags.toInt() == 0x4E80B, "toolkit value of the secondary-window flags");

// How a frameless window's edge is drawn. The soft shadow lies in a translucent margin, which
// only a compositing manager blends with what is below; without one the margin shows black, so
// the card fills the window and a one-pixel line marks its edge instead.
struct WindowEdge {
    bool shadow = true;

    static WindowEdge shadowed() { return WindowEdge{true}; }
    static WindowEdge bordered() { return WindowEdge{false}; }
    static WindowEdge forCompositing(bool compositing) { return compositing ? shadowed() : bordered(); }
    // What this desktop can show now.
    static WindowEdge forDesktop();

    // How far in from the window's edge the white card starts.
    int cardInset() const;
};

// What a window asks of its chrome: ChromeOptions(title, closeToolTip).withMinimise(toolTip).
struct ChromeOptions {
    ChromeOptions(QString titleText, QString closeTip)
        : title(std::move(titleText))
        , closeToolTip(std::move(closeTip))
    {}
    ChromeOptions &withMinimise(QString toolTip)
    {
        minimise = true;
        minimiseToolTip = std::move(toolTip);
        return *this;
    }
    ChromeOptions &withIcon(QString resourcePath)
    {
        icon = std::move(resourcePath);
        return *this;
    }

    QString title;        // title bar text
    QString closeToolTip; // tool tip of the close button
    bool minimise = false;
    QString minimiseToolTip;
    QString icon; // resource path of the title bar's small icon; empty leaves the place empty
};

// The frame every window of ours shares, built into the window by build():
//
//   frame "frame"            the shadowed border image, filling the window (without a
//                            compositing manager: white with a one-pixel line, WindowEdge)
//     content "content"      the white card, 8 px in (1 px without the shadow)
//       title "title"        the green title bar: icon "titleIcon", label "titleLabel",
//                            [minimise "smallButton"], close "closeButton"
//       body "body"          the window's own part: a web view or its own widgets
//
// Frames and labels leave presses to the window, so the title bar, the frame and any free
// part of the body drag it (TarvoDesk_baseUi); the buttons keep theirs. Every widget belongs to
// the window. The buttons are not connected: the window connects them to its own slots.
struct WindowChrome {
    QFrame *frame = nullptr;
    QFrame *content = nullptr;
    QFrame *title = nullptr;
    QLabel *icon = nullptr;
    QLabel *titleLabel = nullptr;
    QPushButton *minimiseButton = nullptr; // null unless asked for
    QPushButton *closeButton = nullptr;
    QWidget *body = nullptr;
    QVBoxLayout *bodyLayout = nullptr; // no margins, no spacing
    WindowEdge edge;

    static constexpr int kShadowMargin = 8; // the card starts this far in from the window's edge
    static constexpr int kImageSlice = 16;  // border-image slices of background.png
    static constexpr int kTitleHeight = 32;
    static constexpr int kTitleButtonSize = 24;

    // Builds the chrome as the only content of window (which must have no layout yet), with the
    // edge this desktop can show.
    static WindowChrome build(QWidget *window, const ChromeOptions &options);
    static WindowChrome build(QWidget *window, const ChromeOptions &options, WindowEdge edge);

    // Puts widget into the body, stretched over it (a web view, or a window's own panel). A
    // strip as high as the card's corner radius stays free below it, so the widget's square
    // corners never cover the card's rounded ones.
    void setBodyWidget(QWidget *widget) const;
};

} // namespace tarvo::ui
