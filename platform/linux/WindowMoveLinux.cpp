#include <QWidget>
#include <QWindow>

namespace tarvo::platform {

// X11 window managers run the move themselves once asked through _NET_WM_MOVERESIZE, which
// is what QWindow::startSystemMove sends; contents are always drawn while moving there.
bool systemWindowMove(QWidget *window)
{
    QWindow *handle = window->window()->windowHandle();
    return handle && handle->startSystemMove();
}

} // namespace tarvo::platform
