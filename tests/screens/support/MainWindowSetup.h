#pragma once

#include "api/AgentRecord.h"
#include "api/DeploymentSettings.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace tarvo::api {
class QApi;
}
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

// The main window on offlineSettings() with a data folder of its own, prepared for agent
// (prepareMainWindow()) and, when accepted, accepted by the service: the opening of the pictures of
// the main window that need no back end.
class OfflineDesk {
public:
    explicit OfflineDesk(const api::AgentRecord &agent = alice(), bool accepted = true);
    ~OfflineDesk();
    OfflineDesk(const OfflineDesk &) = delete;
    OfflineDesk &operator=(const OfflineDesk &) = delete;

    workstation::TarvoDesk_Service &window() const { return *m_window; }
    // Whether the window's pages all became ready.
    bool ready() const { return m_ready; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<api::QApi> m_api;
    std::unique_ptr<workstation::TarvoDesk_Service> m_window;
    bool m_ready = false;
};

// Selects the session of uid in the session list, the chat and the action centre, as a click in
// the list does: a player, or with colleague set a colleague or "system" (the group chat).
void selectSession(workstation::TarvoDesk_Service &window, const QString &uid, bool colleague = false);

} // namespace tarvo::screens
