/*
 * Switches the main window between the chat view and the portal's work views, and gates tools on
 * the plan's features and the agent's rights. m_current holds the view last switched to, and
 * reports about any other view are dropped, so a view left behind cannot touch the loading frame.
 * Opening a work view reloads its page and shows the loading frame. The frame hides again on a
 * failed load, on the data view's load, or when the page reports it is done.
 */
#include "workstation/core/WorkViewsController.h"

#include "api/AgentRecord.h"
#include "web/base/PageCall.h"
#include "web/base/PageSink.h"
#include "workstation/core/Logging.h"
#include "workstation/core/PlayerRecord.h"
#include "workstation/core/WorkstationController.h"

namespace tarvo::workstation {

namespace {

// Names a view for log lines; the trailing return covers a value outside the four enumerators.
const char *nameOf(WorkView view)
{
    switch (view) {
    case WorkView::Chat:
        return "chat";
    case WorkView::JobOrder:
        return "job order";
    case WorkView::Check:
        return "check";
    case WorkView::Data:
        return "data";
    }
    return "unknown";
}

} // namespace

WorkViewsController::WorkViewsController(WorkstationController &workstation, WorkViewsShell &shell, QObject *parent)
    : QObject(parent)
    , m_workstation(workstation)
    , m_shell(shell)
{}

bool WorkViewsController::hasRight(const QString &code) const
{
    return m_workstation.agent().hasRight(code);
}

bool WorkViewsController::hasFeature(const QString &code) const
{
    return api::hasFeature(m_workstation.featureRights(), code);
}

void WorkViewsController::changeToChatView()
{
    m_current = WorkView::Chat;
    m_shell.showView(WorkView::Chat);
    m_shell.showLoading(false);
}

void WorkViewsController::refuse()
{
    // A refusal always lands on the chat view, so the refused view is never left showing.
    changeToChatView();
    m_shell.showNoRights();
}

void WorkViewsController::openWorkView(WorkView view)
{
    m_current = view;
    m_shell.showView(view);
    // Every call reloads the page, so returning to a work view fetches its data again.
    m_shell.loadWorkView(view, m_shell.workViewUrl(view));
    m_shell.showLoading(true);
}

void WorkViewsController::changeToJobOrderView()
{
    if (!hasFeature(kJobOrders))
        return refuse();
    openWorkView(WorkView::JobOrder);
}

void WorkViewsController::changeToCheckView()
{
    if (!hasFeature(kChecks))
        return refuse();
    openWorkView(WorkView::Check);
}

void WorkViewsController::changeToDataView()
{
    // No feature right gates the data view.
    openWorkView(WorkView::Data);
}

void WorkViewsController::workViewLoaded(WorkView view, bool ok)
{
    if (view != m_current)
        return; // a view left behind: its frame is hidden, and so must the loading frame stay
    if (!ok) {
        // A page that failed will never report; the frame would hide the error for good.
        qCWarning(lcWorkstation) << "the" << nameOf(view) << "view did not load";
        m_shell.showLoading(false);
        return;
    }
    // The data view says nothing when it is done; the other two report through showWaitStatus.
    if (view == WorkView::Data)
        m_shell.showLoading(false);
}

void WorkViewsController::workViewReady(WorkView view)
{
    if (view == WorkView::JobOrder || view == WorkView::Check) {
        // Only these two pages are asked to load; a null page skips the call.
        if (web::PageSink *page = m_shell.workViewPage(view))
            page->callPage(web::PageCall(QStringLiteral("beginLoadData")));
    }
}

void WorkViewsController::showWaitStatus(WorkView from, const QString &status)
{
    // Only the view on screen decides: a page left loading behind another view must not cover it.
    if (from != m_current || from == WorkView::Chat)
        return;
    // E.g. status "1" shows the frame, while "0" or an empty string hides it.
    m_shell.showLoading(status == QLatin1String("1"));
}

void WorkViewsController::concatPlayFromGongdan(const QString &playerUid)
{
    if (!PlayerRecord::isPlayerUid(playerUid)) {
        qCWarning(lcWorkstation) << "a work view asked to contact something that is not a player uid; ignored";
        return;
    }
    changeToChatView();
    m_shell.openPlayerConversation(playerUid);
}

void WorkViewsController::openServiceManage()
{
    // A plan lacking the feature shows the no-rights window; an agent lacking only the tool right
    // just gets a debug line.
    if (!hasFeature(kOverviewFeature))
        return refuse();
    if (!hasRight(kOverviewTool)) {
        qCDebug(lcWorkstation) << "the overview was asked for by an agent without the right to see it";
        return;
    }
    m_shell.openServiceOverview();
}

void WorkViewsController::transferPressed()
{
    // The view stays as it is here: only the no-rights window shows.
    if (!hasFeature(kTransfer)) {
        m_shell.showNoRights();
        return;
    }
    m_shell.openTransferWindow();
}

} // namespace tarvo::workstation
