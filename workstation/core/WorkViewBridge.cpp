/*
 * Forwards both page slots to the controller and tags status reports with this bridge's view; the
 * QPointer turns each call into nothing once the controller has been destroyed.
 */
#include "workstation/core/WorkViewBridge.h"

#include "workstation/core/WorkViewsController.h"

namespace tarvo::workstation {

WorkViewBridge::WorkViewBridge(WorkViewsController *views, WorkView view, QObject *parent)
    : QObject(parent)
    , m_views(views)
    , m_view(view)
{}

void WorkViewBridge::showWaitStatus(const QString &status)
{
    if (m_views)
        m_views->showWaitStatus(m_view, status);
}

void WorkViewBridge::concatPlayFromGongdan(const QString &playerUid)
{
    if (m_views)
        m_views->concatPlayFromGongdan(playerUid);
}

} // namespace tarvo::workstation
