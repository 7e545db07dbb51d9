/*
 * Sends window-move requests to the handler set by setWindowMoveHandler when one is set, else to
 * the platform's systemWindowMove; PressToMove turns an armed press into a single drag.
 */
#include "platform/WindowMove.h"

#include <QGuiApplication>
#include <QStyleHints>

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

bool PressToMove::dragStarts(const QPoint &globalPos, Qt::MouseButtons buttons)
{
    if (!m_pressAt || buttons == Qt::NoButton)
        return false;
    if ((globalPos - *m_pressAt).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
        return false;
    // Disarming here makes a drag start once per press; later moves return false until press() is
    // called again.
    m_pressAt.reset();
    return true;
}

void setWindowMoveHandler(WindowMoveHandler handler)
{
    overrideHandler() = std::move(handler);
}

} // namespace tarvo::platform
