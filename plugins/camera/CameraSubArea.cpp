// The library's one entry point. The host loads it for a capture and unloads it right after, so
// nothing created here outlives the call.
#include "CaptureSession.h"

#include <QApplication>

#if defined(_WIN32)
#define TARVO_CAMERA_EXPORT extern "C" __declspec(dllexport)
#define TARVO_CAMERA_CALL __stdcall
#else
#define TARVO_CAMERA_EXPORT extern "C" __attribute__((visibility("default")))
#define TARVO_CAMERA_CALL
#endif

namespace {
bool g_running = false;
}

// Lets the agent choose a screen area and puts its picture on the clipboard. The argument is
// reserved (callers pass 0). Returns 1 when an area was taken, 0 when the agent cancelled, chose
// nothing, or there is no widget application to show the overlay in.
TARVO_CAMERA_EXPORT int TARVO_CAMERA_CALL CameraSubArea(int /*reserved*/)
{
    if (g_running || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return 0;
    g_running = true;
    int taken = 0;
    {
        tarvo::camera::CaptureSession session;
        taken = session.run() ? 1 : 0;
    }
    g_running = false;
    return taken;
}
