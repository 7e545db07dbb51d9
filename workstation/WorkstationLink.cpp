/*
 * Forwards each call the login makes to the one TarvoDesk_Service window created in the
 * constructor, and relays that window's loadFail, hideLoginUi and showLoginUi signals as this
 * link's own. The link owns the window: it is made with the link and deleted with it. Every setter
 * and query other than window() passes straight through to the window unchanged.
 */
#include "workstation/WorkstationLink.h"

#include "workstation/TarvoDesk_Service.h"
#include "workstation/core/Logging.h"

namespace tarvo::workstation {

WorkstationLink::WorkstationLink(api::QApi &api, QObject *parent)
    : login::MainWindowLink(parent)
    , m_window(new TarvoDesk_Service(api))
{
    // Signal-to-signal connections: the login hears the window's signals without ever seeing the
    // window's own type.
    connect(m_window, &TarvoDesk_Service::loadFail, this, &WorkstationLink::loadFail);
    connect(m_window, &TarvoDesk_Service::hideLoginUi, this, &WorkstationLink::hideLoginUi);
    connect(m_window, &TarvoDesk_Service::showLoginUi, this, &WorkstationLink::showLoginUi);
}

WorkstationLink::~WorkstationLink()
{
    // The window has no parent (it is a top-level window of its own); it goes with its link.
    delete m_window;
}

TarvoDesk_Service *WorkstationLink::window() const
{
    return m_window;
}

void WorkstationLink::setLoginData(const QString &socketHost, const QString &socketPort, const api::AgentRecord &agent)
{
    m_window->setLoginData(socketHost, socketPort, agent);
}

void WorkstationLink::setFeatureRights(const QMap<QString, QString> &featureRights)
{
    m_window->setFeatureRights(featureRights);
}

void WorkstationLink::setWindowSize(int widthDelta, int heightDelta)
{
    m_window->setWindowSize(widthDelta, heightDelta);
}

QSize WorkstationLink::size() const
{
    return m_window->size();
}

void WorkstationLink::move(int x, int y)
{
    m_window->move(x, y);
}

void WorkstationLink::show()
{
    qCDebug(lcWorkstation) << "showing the main window";
    m_window->show();
}

} // namespace tarvo::workstation
