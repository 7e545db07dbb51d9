#pragma once

#include <functional>

class QWidget;

namespace tarvo::platform {

// Starts the system's own move loop for a frameless window, as a press on a native caption
// would. Returns false when the window system cannot move the window for us.
bool startWindowMove(QWidget *window);

// Tests replace the system move to observe which presses start one; an empty handler restores it.
using WindowMoveHandler = std::function<bool(QWidget *)>;
void setWindowMoveHandler(WindowMoveHandler handler);

} // namespace tarvo::platform
