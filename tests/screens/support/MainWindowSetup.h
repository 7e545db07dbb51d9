#pragma once

#include "api/AgentRecord.h"
#include "api/DeploymentSettings.h"

#include <QString>

namespace tarvo::workstation {
class TarvoDesk_Service;
}

namespace tarvo::screens {

// Settings whose service, portal and real-time socket all point at loopback port 9, where nothing
// listens: the main window shows its pages with no back end behind them.
api::DeploymentSettings offlineSettings();

// Alice of the seed as the main window knows her after a login (uid 10002, company 1001).
api::AgentRecord alice();

// Hands the agent to the main window, puts it in the screen's corner at the size the pictures
// show, and waits until its session list, chat and action centre pages are ready; false when one
// of them never was.
bool prepareMainWindow(workstation::TarvoDesk_Service &window, const api::AgentRecord &agent);

// Selects the session of uid in the session list, the chat and the action centre, as a click in
// the list does: a player, or with colleague set a colleague or "system" (the group chat).
void selectSession(workstation::TarvoDesk_Service &window, const QString &uid, bool colleague = false);

} // namespace tarvo::screens
