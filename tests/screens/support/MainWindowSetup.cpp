#include "support/MainWindowSetup.h"

#include "api/QApi.h"
#include "support/PageScript.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/core/WorkstationController.h"

namespace tarvo::screens {

api::DeploymentSettings offlineSettings()
{
    api::DeploymentSettings settings;
    settings.serviceBaseUrl = QStringLiteral("http://127.0.0.1:9/");
    settings.portalBaseUrl = QStringLiteral("http://127.0.0.1:9/portal/");
    settings.socketUrl = QStringLiteral("http://127.0.0.1");
    // The service and portal addresses above use the same port, so every request from this desk
    // goes to the same empty address.
    settings.socketPort = QStringLiteral("9"); // nothing listens: the page keeps trying
    return settings;
}

api::AgentRecord alice()
{
    api::AgentRecord agent;
    agent.username = QStringLiteral("alice");
    agent.nickName = QStringLiteral("小爱");
    agent.uid = QStringLiteral("10002");
    agent.token = QStringLiteral("token");
    agent.companyId = QStringLiteral("1001");
    return agent;
}

// Returns true only when all three pages report ready. The && stops at the first page that fails,
// so later pages are not waited for.
bool prepareMainWindow(workstation::TarvoDesk_Service &window, const api::AgentRecord &agent)
{
    window.setLoginData(QString(), QString(), agent);
    window.move(0, 0);
    window.resize(1425, 900);
    return waitReady(window.userListPage()) && waitReady(window.chatPage()) && waitReady(window.actionCenterPage());
}

// m_window is given *m_api, and m_api is given paths in m_dir, so these members must be
// initialized in that order. With accepted false, checkAuthSuccess is never called.
OfflineDesk::OfflineDesk(const api::AgentRecord &agent, bool accepted)
    : m_api(std::make_unique<api::QApi>(offlineSettings(), api::DataFolder(m_dir.filePath(QStringLiteral("Data"))),
                                        m_dir.filePath(QStringLiteral("password.key"))))
    , m_window(std::make_unique<workstation::TarvoDesk_Service>(*m_api))
{
    // m_ready keeps the outcome of prepareMainWindow, so callers check it through ready() instead
    // of the constructor failing.
    m_ready = prepareMainWindow(*m_window, agent);
    if (accepted)
        m_window->controller().checkAuthSuccess(QStringLiteral("yes"));
}

OfflineDesk::~OfflineDesk() = default;

// The same selectPlayer call goes to the list, chat and action centre pages with the uid and "1"
// for a colleague or "0" for a player, so all three show the same session.
void selectSession(workstation::TarvoDesk_Service &window, const QString &uid, bool colleague)
{
    for (web::PageHost *page : {window.userListPage(), window.chatPage(), window.actionCenterPage()})
        literalCall(page, QStringLiteral("selectPlayer"), {uid, colleague ? QStringLiteral("1") : QStringLiteral("0")});
}

} // namespace tarvo::screens
