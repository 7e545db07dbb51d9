// The main window online and offline, with its tray and presence menus.
#include "support/MainWindowSetup.h"
#include "support/ScreenShot.h"

#include "api/QApi.h"
#include "web/WebEngineSetup.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/WorkstationController.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

using namespace tarvo;
using namespace tarvo::workstation;

namespace {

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

    api::QApi api(screens::offlineSettings(), api::DataFolder(dir.filePath(QStringLiteral("Data"))),
                  dir.filePath(QStringLiteral("password.key")));

    api::AgentRecord agent = screens::alice();
    agent.welcomeSay = QStringLiteral("您好，我是客服小爱，请问有什么可以帮您？");
    agent.rightArray = {QStringLiteral("tools@seeServiceManage")};

    TarvoDesk_Service window(api);
    bool ok = screens::prepareMainWindow(window, agent);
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
