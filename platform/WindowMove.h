#pragma once

#include <QPoint>
#include <Qt>

#include <functional>
#include <optional>

class QWidget;

namespace tarvo::platform {

// Starts the system's own move loop for a frameless window, as a press on a native caption
// would. Returns false when the window system cannot move the window for us.
bool startWindowMove(QWidget *window);

// Tests replace the system move to observe which presses start one; an empty handler restores it.
using WindowMoveHandler = std::function<bool(QWidget *)>;
void setWindowMoveHandler(WindowMoveHandler handler);

// A press on a window's own area only arms a move: the move starts once the pointer has travelled
// the platform's drag distance with a button held, so a click never moves the window.
class PressToMove {
public:
    void press(const QPoint &globalPos) { m_pressAt = globalPos; }
    // True once, for the pointer movement that turns the armed press into a drag.
    bool dragStarts(const QPoint &globalPos, Qt::MouseButtons buttons);
    void release() { m_pressAt.reset(); }

private:
    std::optional<QPoint> m_pressAt;
};

} // namespace tarvo::platform
