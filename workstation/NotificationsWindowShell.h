#pragma once

#include "workstation/core/NotificationsShell.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class QNetworkAccessManager;
class QSoundEffect;
class QSystemTrayIcon;
class QWidget;

namespace tarvo::platform {
class GlobalHotKey;
}

namespace tarvo::workstation {

// The desktop side of drawing attention for the main window: its tray icon, the sound player, the
// task-bar signal and the system-wide key.
class NotificationsWindowShell : public QObject, public NotificationsShell {
    Q_OBJECT
public:
    // tray gives the main window's tray icon, which may not exist yet; headFile gives the cached
    // head picture's path of a colleague uid.
    NotificationsWindowShell(QWidget *window, std::function<QSystemTrayIcon *()> tray,
                             std::function<QString(const QString &uid)> headFile, QObject *parent = nullptr);
    ~NotificationsWindowShell() override;

    void setTrayIcon(const QString &picture) override;
    void setTrayToolTip(const QString &text) override;
    void playSoundFile(const QString &path) override;
    void alertTaskBar() override;
    bool windowVisible() const override;
    void showWindowNormal() override;
    void bringWindowToFront() override;
    void hideWindow() override;
    void showOverviewWaitCount(const QString &count) override;
    bool registerHotKey(int modifiers, int virtualKey) override;
    QString colleagueHeadPicture(const QString &uid, const QString &avatarUrl) override;

    // Where the overview window takes the queue length, once it exists.
    void setOverviewWaitCountSink(std::function<void(const QString &)> sink) { m_overview = std::move(sink); }

signals:
    void hotKeyPressed();

private:
    QPointer<QWidget> m_window;
    std::function<QSystemTrayIcon *()> m_tray;
    std::function<QString(const QString &)> m_headFile;
    std::function<void(const QString &)> m_overview;
    platform::GlobalHotKey *m_hotKey;
    QSoundEffect *m_sound = nullptr;
    QNetworkAccessManager *m_network = nullptr;
    QSet<QString> m_headsAsked; // one fetch per colleague and run, whatever its outcome
    QString m_trayPicture;
};

// Copies the notification sounds shipped with the program into the data folder's sound folder,
// leaving files that are already there (an installation may replace them).
void installSounds(const QString &soundFolder);

} // namespace tarvo::workstation
