#pragma once

#include <QString>

namespace tarvo::workstation {

// What drawing attention needs of the desktop: the tray icon, sounds, the task-bar entry, the
// window itself and the system-wide key. The main window implements it; unit tests record.
class NotificationsShell {
public:
    virtual ~NotificationsShell() = default;

    // A resource path of the tray picture, or a file path; empty: the blank picture of blinking.
    virtual void setTrayIcon(const QString &picture) = 0;
    virtual void setTrayToolTip(const QString &text) = 0;
    // Plays the file without waiting for it (or for a sound already playing).
    virtual void playSoundFile(const QString &path) = 0;
    virtual void alertTaskBar() = 0;
    // Shown on the desktop, whether or not minimised.
    virtual bool windowVisible() const = 0;
    virtual void showWindowNormal() = 0;
    // Shows a hidden or minimised window in front, keeping a maximised one maximised.
    virtual void bringWindowToFront() = 0;
    virtual void hideWindow() = 0;
    // The queue length for the agents' overview, when that window exists.
    virtual void showOverviewWaitCount(const QString &count) = 0;
    // Replaces the fetch-next key; false when the desktop refused it (logged there).
    virtual bool registerHotKey(int modifiers, int virtualKey) = 0;
    // The cached head picture of a colleague: its file when it is there, else empty, starting at
    // most one background fetch per colleague (never blocking, never retried after a failure).
    virtual QString colleagueHeadPicture(const QString &uid, const QString &avatarUrl) = 0;
};

} // namespace tarvo::workstation
