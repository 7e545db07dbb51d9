#include "platform/IdleTime.h"
#include "platform/Logging.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace tarvo::platform {

namespace {

Display *x11Display()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// The X server's screen-saver extension keeps the time since the last input; without it there is
// nothing to read, and saying so on every heartbeat would flood the log.
bool extensionPresent(Display *display)
{
    static int present = -1;
    if (present < 0) {
        int eventBase = 0;
        int errorBase = 0;
        present = display && XScreenSaverQueryExtension(display, &eventBase, &errorBase) ? 1 : 0;
        if (!present)
            qCWarning(lcPlatform) << "idle time unknown: the display has no screen-saver extension;"
                                     " idle detection is off";
    }
    return present == 1;
}

} // namespace

std::optional<qint64> idleMilliseconds()
{
    Display *display = x11Display();
    if (!extensionPresent(display))
        return std::nullopt;
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    if (!info)
        return std::nullopt;
    std::optional<qint64> idle;
    if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info))
        idle = static_cast<qint64>(info->idle);
    XFree(info);
    return idle;
}

} // namespace tarvo::platform
