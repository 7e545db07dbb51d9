#pragma once

#include <QString>

namespace tarvo::workstation {

// The small notice that slides in at the corner of the screen when a player is handed to the agent
// while the main window is out of sight; clicking it selects that player.
class ArrivalToast {
public:
    virtual ~ArrivalToast() = default;
    virtual void slideIn(const QString &uid, const QString &text, int shownMs) = 0;
};

} // namespace tarvo::workstation
