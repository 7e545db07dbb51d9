#pragma once

#include "workstation/core/HotKeyText.h"
#include "workstation/core/WorkstationPages.h"
#include "workstation/core/WorkstationState.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace tarvo::workstation {

class NotificationsShell;

// How the workstation draws attention while the agent looks elsewhere (sounds, the tray, the
// task-bar entry, warnings on players left alone) and what the fetch-next hot key does.
class NotificationsController : public QObject {
    Q_OBJECT
public:
    enum SoundKind { SoundOffline = 1, SoundHasPlayer = 2, SoundMessage = 3 };
    enum SendKeyMode { SendOnEnter = 1, SendOnCtrlEnter = 2 };

    struct Environment {
        std::function<QString(const QString &key)> systemConf;   // a key of the system configuration
        std::function<QString()> systemConfText;                 // the whole configuration text (JSON)
        std::function<QString()> fontConfText;                   // the chat font settings text
        std::function<qint64()> secondsNow;                      // seconds since 1970-01-01 UTC
        std::function<QString()> nickName;                       // the agent's nickname
        std::function<bool(const QString &text)> saveSystemConf; // stores the whole configuration text
        QString soundFolder;                                     // where the three sounds are
    };
    // What the hot key can do beyond this controller.
    struct HotKeyActions {
        std::function<void(const QString &uid, const QString &description)> openColleague;
        std::function<void()> takeNextPlayer;
        std::function<void(const QString &uid)> selectPlayer;
        std::function<void()> hideLoginUi;
    };
    // One open session as the waiting warning sees it.
    struct SessionActivity {
        QString uid;
        qint64 lastActive = 0;
    };

    NotificationsController(WorkstationState &state, WorkstationPages pages, NotificationsShell &shell,
                            Environment environment, HotKeyActions actions, QObject *parent = nullptr);

    void playSound(int kind);
    // Sounds are on unless the agent's configuration says "closeSound" "1" (also its default).
    bool soundOn() const;
    // The tray's sound entry: stores the other choice in the agent's configuration and shows it in
    // the tool tip; false (logged) when the configuration could not be read or written.
    bool toggleSound();
    // Hot key, close action, send key and the chat page's settings, from the system configuration;
    // a text that does not parse changes nothing.
    void applySystemConfig();
    void updateWaitUserNum(const QString &count);
    void checkTaskIcon();
    void playerMessageArrived();
    void checkWaitingWarnings(const QList<SessionActivity> &sessions, const QString &currentUid);
    void hotKeyPressed();

    const QString &closeSet() const { return m_closeSet; }
    int sendKeyMode() const { return m_sendKeyMode; }
    const HotKeyCombination &hotKey() const { return m_hotKey; }

private:
    void showWaitCount(const QString &count);

    WorkstationState &m_state;
    WorkstationPages m_pages;
    NotificationsShell &m_shell;
    Environment m_environment;
    HotKeyActions m_actions;
    HotKeyCombination m_hotKey;
    QString m_closeSet = QStringLiteral("2");
    QString m_shownQueueCount; // the count the visible window shows; empty: show it at the next tick
    int m_sendKeyMode = SendOnEnter;
};

} // namespace tarvo::workstation
