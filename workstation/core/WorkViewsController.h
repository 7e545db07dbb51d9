#pragma once

#include "workstation/core/WorkViewsShell.h"

#include <QObject>
#include <QString>

namespace tarvo::workstation {

class WorkstationController;

// Which views and tools the agent may use, and the switch between the conversations and the
// portal's work views (job orders, quality checks, figures). Tool rights come with the agent record
// (a top user holds them all); feature rights are the company's plan, handed over by the login.
// A feature the plan lacks is refused visibly (the no-rights window); a tool right the agent lacks
// is refused silently.
class WorkViewsController : public QObject {
    Q_OBJECT
public:
    static inline const QString kJobOrders = QStringLiteral("service@supportOrder");
    static inline const QString kChecks = QStringLiteral("service@supportServiceCheck");
    static inline const QString kOverviewFeature = QStringLiteral("service@serviceManageViews");
    static inline const QString kTransfer = QStringLiteral("service@supportChangeService");
    static inline const QString kOverviewTool = QStringLiteral("tools@seeServiceManage");

    WorkViewsController(WorkstationController &workstation, WorkViewsShell &shell, QObject *parent = nullptr);

    bool hasRight(const QString &code) const;
    bool hasFeature(const QString &code) const;

    WorkView currentView() const { return m_current; }

    void changeToChatView();
    void changeToJobOrderView();
    void changeToCheckView();
    void changeToDataView();

    // A work view's page finished loading; ok false: it failed, and nothing will report.
    void workViewLoaded(WorkView view, bool ok);
    // A work view's page connected to the window: it can be told to load its data.
    void workViewReady(WorkView view);
    // A work view's page reports its own loading ("1") or that it is done (anything else).
    void showWaitStatus(WorkView from, const QString &status);
    // The job order page contacts a player: the conversation opens in the chat view.
    void concatPlayFromGongdan(const QString &playerUid);

    // The overview from the header button, the tray or the action centre.
    void openServiceManage();
    // The chat tool "转接客服".
    void transferPressed();

private:
    void openWorkView(WorkView view);
    void refuse();

    WorkstationController &m_workstation;
    WorkViewsShell &m_shell;
    WorkView m_current = WorkView::Chat;
};

} // namespace tarvo::workstation
