#pragma once

#include "api/AgentRecord.h"

#include <QString>

namespace tarvo::workstation {

// The windows the team controller works through: the shared message box, the two transfer windows
// and the overview, detail and broadcast windows. The main window implements it with the real
// windows (TeamWindowShell); unit tests record the requests.
class TeamShell {
public:
    virtual ~TeamShell() = default;

    // The shared message box: a notice that stays, one that closes itself, a question whose answer
    // comes back with callbackCode.
    virtual void showNotice(const QString &text) = 0;
    virtual void showTimedNotice(const QString &text, int shownMs) = 0;
    virtual void askQuestion(const QString &text, int callbackCode) = 0;

    // The transfer request window. setTransferPlayer refuses the group chat and an empty uid.
    virtual bool setTransferPlayer(const QString &playerUid) = 0;
    virtual void showTransferRequest(const QString &selfUid, const QString &colleaguesBase64) = 0;
    virtual bool transferRequestShown() const = 0;
    virtual void hideTransferRequest() = 0;
    // The confirmation window with a colleague's request (its JSON text as received).
    virtual void showTransferConfirm(const QString &requestJson) = 0;
    virtual void hideTransferConfirm() = 0;

    // The overview and its companions. Each opening hands over the agent and the products afresh,
    // so a window never acts for the agent who was signed in before.
    virtual bool overviewExists() const = 0;
    virtual void openOverview(const api::AgentRecord &agent, const QString &productListText) = 0;
    virtual void overviewSetManageInfo(const QString &base64) = 0;
    virtual void overviewServiceUserOnWait(const QString &base64) = 0;
    virtual void overviewUpdateServiceGetUser(const QString &base64) = 0;
    virtual void openServiceDetail(const api::AgentRecord &agent, const QString &serviceUid) = 0;
    virtual void openBroadcast(const api::AgentRecord &agent, const QString &productListText) = 0;
};

} // namespace tarvo::workstation
