#pragma once

#include "api/DeploymentSettings.h"
#include "common/Result.h"
// The settings for the reference back end (backendSettings) come with the desk.
#include "support/login/ReferenceLogin.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace tarvo::api {
class QApi;
}
namespace tarvo::login {
class LoginPanel;
}
namespace tarvo::workstation {
class TarvoDesk_Service;
class WorkstationLink;
} // namespace tarvo::workstation

// How long, on a busy machine, a sign-in may take to reach the ready main window: the login, four
// pages and the announcement, while a second workstation may be starting beside it.
constexpr int kDeskReadyMs = 60000;

// One workstation as the program puts it together: the API on a data folder of its own, the login
// window, and the main window the login creates (one for the life of the login window, reused on
// every sign-in after the first).
class SignedInDesk {
public:
    SignedInDesk();
    ~SignedInDesk();
    SignedInDesk(const SignedInDesk &) = delete;
    SignedInDesk &operator=(const SignedInDesk &) = delete;

    // Opens the API on folder as an installation lays it out: the data folder "Data" and the key of
    // the saved password "password.key". Nothing is shown yet, so the agent's files can be written
    // before the login window reads them.
    void open(const tarvo::api::DeploymentSettings &settings, const QString &folder);
    // The opening the main window's tests and screens share: the reference back end started with its
    // seed, then open() on folder with backendSettings(); the reason when the back end did not start.
    tarvo::Status startOn(BackendProcess &backend, const QString &folder);
    // Writes the agent's own settings file (JSON text), as an earlier run on this machine left it.
    bool writeSystemConf(const QString &username, const QString &text) const;
    // Shows the login window (made the first time).
    void showLogin();
    // Types the account and password into the login window and presses its login button.
    void logIn(const QString &username, const QString &password);
    // logIn() on the login window (shown first when it is not there yet), then waits until
    // readyAndShown(); false after kDeskReadyMs.
    bool signIn(const QString &username, const QString &password);
    // The main window shown, the login window folded away, the list, chat and action centre pages
    // ready and the real-time service's acceptance received.
    bool readyAndShown() const;
    // The login window first, then the main window, as the program ends.
    void close();

    tarvo::api::QApi &api() const { return *m_api; }
    tarvo::login::LoginPanel &panel() const { return *m_panel; }
    // The main window, or nullptr before the first login created it.
    tarvo::workstation::TarvoDesk_Service *window() const;
    // How many main windows the login created.
    int created() const { return m_created; }

private:
    std::unique_ptr<tarvo::api::QApi> m_api;
    std::unique_ptr<tarvo::login::LoginPanel> m_panel;
    QPointer<tarvo::workstation::WorkstationLink> m_link;
    int m_created = 0;
};
