#pragma once

#include <QObject>
#include <QString>

namespace tarvo::workstation {

// Runs the screen-area capture library: loaded from the installation's plug-in folder for each
// capture and unloaded after it, so a new library dropped in by an update is used at once and a
// broken one costs only that capture. The chosen area lands on the clipboard; this class never
// touches the picture.
class ScreenCapture : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        Taken,       // an area is on the clipboard
        Cancelled,   // the agent left, or chose nothing
        Unavailable, // no library, or one without the entry point (logged)
        Busy,        // a capture is already running: this press is ignored
    };

    // pluginFolder is made absolute here, so no library search path can supply another library.
    explicit ScreenCapture(const QString &pluginFolder, QObject *parent = nullptr);

    // "plugins" in the program's own folder (the installation folder), whatever the current one.
    static QString installedPluginFolder();
    // The library's file name on this system.
    static QString libraryFileName();

    QString libraryPath() const { return m_libraryPath; }
    bool isRunning() const { return m_running; }

    // Returns when the agent has finished; the host's event loop keeps running meanwhile.
    Outcome beginCutScreen();

private:
    QString m_libraryPath;
    bool m_running = false;
};

} // namespace tarvo::workstation
