#pragma once

#include "workstation/core/WorkstationPages.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tarvo::workstation {

class WorkstationController;
class WorkstationShell;

// The agent's presence as the service confirms it: the icon, the reports of colleagues and of the
// agent's own presence, topping up players while online, and the away state the desk sets by
// itself when nobody touches keyboard or mouse.
class PresenceController : public QObject {
    Q_OBJECT
public:
    enum AgentStatus {
        StatusOnline = 1,
        StatusAway = 2,
        StatusIdleAway = 3,
        StatusMeeting = 4,
        StatusDinner = 5,
        StatusShortRest = 6,
        StatusVipService = 7,
    };

    struct Environment {
        std::function<QString(const QString &key)> systemConf;
        // Milliseconds since the last input on this desktop; nothing when unknown.
        std::function<std::optional<qint64>()> idleMilliseconds;
        // Asks the service for one more player, without the tool right's test (the team's
        // getPlayerNotRight).
        std::function<void()> askForOnePlayer;
    };

    PresenceController(WorkstationController &workstation, WorkstationPages pages, WorkstationShell &shell,
                       Environment environment, QObject *parent = nullptr);

    // The picture of a presence code, empty for a code that has none.
    static QString iconOf(int code);
    // Whether the menu entry that sets presence entryCode marks the agent's confirmed presence
    // status: its own code, and the away entry also for the away that idle detection set.
    static bool entryMarks(int entryCode, int status);

    void pushServiceStatusChange(const QString &base64Json);
    void setStatusIcon(int code);
    void returnNowPlayer(const QString &count);
    void checkIdleAway();
    // A new login starts without the previous agent's idle away.
    void beginLogin() { m_autoAwayActive = false; }
    bool autoAwayActive() const { return m_autoAwayActive; }

private:
    WorkstationController &m_workstation;
    WorkstationPages m_pages;
    WorkstationShell &m_shell;
    Environment m_environment;
    bool m_autoAwayActive = false;
};

} // namespace tarvo::workstation
