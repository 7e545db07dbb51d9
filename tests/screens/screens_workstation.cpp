// The main window online and offline, with its tray and presence menus.
#include "support/ScreenShot.h"

#include "api/QApi.h"
#include "web/PageHost.h"
#include "web/WebEngineSetup.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/WorkstationController.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using namespace tarvo;
using namespace tarvo::workstation;

namespace {

bool ready(web::PageHost *page)
{
    QSignalSpy spy(page, &web::PageHost::ready);
    return page->isReady() || spy.wait(30000);
}

bool saveMenu(QMenu *menu, const QString &name)
{
    menu->popup(QPoint(80, 80));
    const bool saved = screens::saveScreen(menu, name);
    menu->hide();
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    web::prepareWebEngine();
    QApplication app(argc, argv);
    QTemporaryDir dir;

    api::DeploymentSettings settings;
    settings.serviceBaseUrl = QStringLiteral("http://127.0.0.1:9/");
    settings.portalBaseUrl = QStringLiteral("http://127.0.0.1:9/portal/");
    settings.socketUrl = QStringLiteral("http://127.0.0.1");
    settings.socketPort = QStringLiteral("9"); // nothing listens: the page keeps trying
    api::QApi api(settings, api::DataFolder(dir.filePath(QStringLiteral("Data"))),
                  dir.filePath(QStringLiteral("password.key")));

    api::AgentRecord agent;
    agent.username = QStringLiteral("alice");
    agent.nickName = QStringLiteral("小爱");
    agent.uid = QStringLiteral("10002");
    agent.token = QStringLiteral("token");
    agent.companyId = QStringLiteral("1001");
    agent.welcomeSay = QStringLiteral("您好，我是客服小爱，请问有什么可以帮您？");
    agent.rightArray = {QStringLiteral("tools@seeServiceManage")};

    TarvoDesk_Service window(api);
    window.setLoginData(QString(), QString(), agent);
    window.move(0, 0);
    window.resize(1425, 900);
    bool ok = ready(window.userListPage()) && ready(window.chatPage()) && ready(window.actionCenterPage());
    window.controller().checkAuthSuccess(QStringLiteral("yes"));
    window.show();
    ok &= screens::saveScreen(&window, QStringLiteral("workstation-online"), 1200);

    window.controller().disconnected();
    ok &= screens::saveScreen(&window, QStringLiteral("workstation-offline"), 800);

    if (QSystemTrayIcon *tray = window.trayIcon())
        ok &= saveMenu(tray->contextMenu(), QStringLiteral("workstation-traymenu"));
    else
        ok = false;
    ok &= saveMenu(window.presenceMenu(), QStringLiteral("workstation-presencemenu"));

    window.resize(1100, 700);
    ok &= screens::saveScreen(&window, QStringLiteral("workstation-smallest"), 800);
    return ok ? 0 : 1;
}
