#pragma once

#include "workstation/core/TeamShell.h"

#include <QPointer>

#include <functional>

class QWidget;

namespace tarvo::web {
class PageHttp;
}
namespace tarvo::windows {
class ChangeService;
class ServiceWindows;
} // namespace tarvo::windows

namespace tarvo::workstation {

// The main window's side of the team flows: the shared message box and the two transfer windows,
// built on first use (each holds a page, that is a renderer process, which start-up should not pay
// for) and kept for the main window's life. The overview, detail and broadcast windows are reached
// through the same interface.
class TeamWindowShell : public TeamShell {
public:
    // What the transfer windows send: the agent's request, and the answer to a colleague's request.
    struct TransferSinks {
        std::function<void(const QString &request)> requested;
        std::function<void(const QString &answeredMessage)> answered;
    };

    // pageHttp carries the colleague profile's request to the back end.
    TeamWindowShell(QWidget &window, web::PageHttp *pageHttp, TransferSinks sinks);

    // Null until first used.
    windows::ChangeService *requestWindow() const;
    windows::ChangeService *confirmWindow() const;
    // The overview, profile and broadcast windows (built on first use).
    windows::ServiceWindows *serviceWindows() const;
    bool overviewVisible() const;
    void overviewUpdateWaitUserNum(const QString &count);
    // Back at the login window nothing of the working day stays on screen.
    void hideAll();
    // The main window is going: its team windows go first (nothing is shown through this shell after).
    void closeWindows();

    void showNotice(const QString &text) override;
    void showTimedNotice(const QString &text, int shownMs) override;
    void askQuestion(const QString &text, int callbackCode) override;
    bool setTransferPlayer(const QString &playerUid) override;
    void showTransferRequest(const QString &selfUid, const QString &colleaguesBase64) override;
    bool transferRequestShown() const override;
    void hideTransferRequest() override;
    void showTransferConfirm(const QString &requestJson) override;
    void hideTransferConfirm() override;
    bool overviewExists() const override;
    void openOverview(const api::AgentRecord &agent, const QString &productListText) override;
    void overviewSetManageInfo(const QString &base64) override;
    void overviewServiceUserOnWait(const QString &base64) override;
    void overviewUpdateServiceGetUser(const QString &base64) override;
    void openServiceDetail(const api::AgentRecord &agent, const QString &serviceUid) override;
    void openBroadcast(const api::AgentRecord &agent, const QString &productListText) override;

private:
    // The window in that slot, built in the given mode when there is none (and the shell is not closed).
    windows::ChangeService *transferWindow(QPointer<windows::ChangeService> &window, const char *mode);

    QWidget &m_window;
    TransferSinks m_sinks;
    bool m_closed = false;
    QPointer<windows::ChangeService> m_request;
    QPointer<windows::ChangeService> m_confirm;
    QPointer<windows::ServiceWindows> m_service;
};

} // namespace tarvo::workstation
