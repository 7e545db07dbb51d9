#include "workstation/core/ScreenCapture.h"

#include "workstation/core/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QPointer>

namespace tarvo::workstation {

namespace {

#if defined(_WIN32)
using CameraSubArea = int(__stdcall *)(int);
#else
using CameraSubArea = int (*)(int);
#endif

const char *const kEntryPoint = "CameraSubArea";

} // namespace

ScreenCapture::ScreenCapture(const QString &pluginFolder, QObject *parent)
    : QObject(parent)
    , m_libraryPath(QDir(QDir(pluginFolder).absolutePath()).filePath(libraryFileName()))
{}

QString ScreenCapture::installedPluginFolder()
{
    // The program's own folder: a library in a "plugins" folder wherever the program was started
    // from would run as part of the workstation.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("plugins"));
}

QString ScreenCapture::libraryFileName()
{
#if defined(_WIN32)
    return QStringLiteral("CameraDll.dll");
#else
    return QStringLiteral("libCameraDll.so");
#endif
}

ScreenCapture::Outcome ScreenCapture::beginCutScreen()
{
    // The library runs its own event loop inside this call, so the button can be pressed again.
    if (m_running)
        return Outcome::Busy;

    QLibrary library(m_libraryPath);
    if (!library.load()) {
        qCWarning(lcWorkstation).noquote() << "screen capture unavailable:" << library.errorString();
        return Outcome::Unavailable;
    }
    const auto capture = reinterpret_cast<CameraSubArea>(library.resolve(kEntryPoint));
    if (!capture) {
        qCWarning(lcWorkstation).noquote() << "screen capture unavailable:" << m_libraryPath << "has no" << kEntryPoint;
        library.unload();
        return Outcome::Unavailable;
    }

    // The host may close this window while the agent is still choosing.
    const QPointer<ScreenCapture> alive(this);
    m_running = true;
    const int taken = capture(0);
    if (alive)
        m_running = false;
    library.unload();
    return taken != 0 ? Outcome::Taken : Outcome::Cancelled;
}

} // namespace tarvo::workstation
