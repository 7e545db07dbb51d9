/*
 * Owns the supervisor's three top-level windows. On first open it builds each window, connects its
 * signals to this object's signals once, and gives it the parent widget as placement owner.
 * Overview events are handed on only when the overview exists and are dropped otherwise. Each open
 * passes the current agent data so the window can decide whether its page needs new values.
 */
#include "windows/service/ServiceWindows.h"

#include "web/base/PageHttp.h"
#include "windows/service/ServiceBroadcast.h"
#include "windows/service/ServiceDetail.h"
#include "windows/service/ServiceManage.h"

#include <QWidget>

namespace tarvo::windows {

ServiceWindows::ServiceWindows(web::PageHttp *pageHttp, QObject *parent)
    : QObject(parent)
    , m_pageHttp(pageHttp)
{}

ServiceWindows::~ServiceWindows()
{
    // The windows are created without a Qt parent, so these deletes are what free them.
    delete m_overview;
    delete m_detail;
    delete m_broadcast;
}

void ServiceWindows::openOverview(const api::AgentRecord &agent, const QString &productListText)
{
    if (!m_overview) {
        m_overview = new ServiceManage;
        // qobject_cast gives null when this object has no parent or its parent is not a widget.
        m_overview->setPlacementOwner(qobject_cast<QWidget *>(parent()));
        connect(m_overview, &ServiceManage::assignServiceGetPlayer, this, &ServiceWindows::assignServiceGetPlayer);
        connect(m_overview, &ServiceManage::needCreateMessage, this, &ServiceWindows::needCreateMessage);
        connect(m_overview, &ServiceManage::openServiceDetail, this, &ServiceWindows::openServiceDetail);
    }
    m_overview->setAgent(agent, productListText);
    // A minimised overview is restored first and a hidden one fades in. In every case it is then
    // raised and activated so it comes to the front.
    if (m_overview->isMinimized())
        m_overview->showNormal();
    if (m_overview->isHidden())
        m_overview->showFadeIn();
    m_overview->raise();
    m_overview->activateWindow();
}

bool ServiceWindows::overviewVisible() const
{
    return m_overview && m_overview->isVisible();
}

void ServiceWindows::setManageInfo(const QString &text)
{
    if (m_overview)
        m_overview->setManageInfo(text);
}

void ServiceWindows::serviceUserOnWait(const QString &text)
{
    if (m_overview)
        m_overview->serviceUserOnWait(text);
}

void ServiceWindows::updateServiceGetUser(const QString &text)
{
    if (m_overview)
        m_overview->updateServiceGetUser(text);
}

void ServiceWindows::updateWaitUserNum(const QString &text)
{
    if (m_overview)
        m_overview->updateWaitUserNum(text);
}

void ServiceWindows::openDetail(const QString &agentUid, const QString &agentToken, const QString &serviceUid)
{
    if (!m_detail) {
        m_detail = new ServiceDetail;
        m_detail->setPlacementOwner(qobject_cast<QWidget *>(parent()));
        // The PageHttp from construction is set only here, once, when the detail window is built.
        m_detail->setPageHttp(m_pageHttp);
    }
    m_detail->open(agentUid, agentToken, serviceUid);
}

void ServiceWindows::openBroadcast(const QString &agentUid, const QString &agentToken, const QString &productListText)
{
    if (!m_broadcast) {
        m_broadcast = new ServiceBroadcast;
        m_broadcast->setPlacementOwner(qobject_cast<QWidget *>(parent()));
        connect(m_broadcast, &ServiceBroadcast::sendServiceSignals, this, &ServiceWindows::sendServiceSignals);
    }
    m_broadcast->open(agentUid, agentToken, productListText);
}

void ServiceWindows::hideAll()
{
    // The casts let one list hold the three window types, and windows never built are null and
    // skipped.
    for (QWidget *window :
         {static_cast<QWidget *>(m_overview), static_cast<QWidget *>(m_detail), static_cast<QWidget *>(m_broadcast)}) {
        if (window)
            window->hide();
    }
}

} // namespace tarvo::windows
