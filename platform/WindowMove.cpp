#include "platform/WindowMove.h"

namespace tarvo::platform {

bool systemWindowMove(QWidget *window); // one per platform, in linux/ or win/

namespace {
WindowMoveHandler &overrideHandler()
{
    static WindowMoveHandler handler;
    return handler;
}
} // namespace

bool startWindowMove(QWidget *window)
{
    if (!window)
        return false;
    if (overrideHandler())
        return overrideHandler()(window);
    return systemWindowMove(window);
}

void setWindowMoveHandler(WindowMoveHandler handler)
{
    overrideHandler() = std::move(handler);
}

} // namespace tarvo::platform
