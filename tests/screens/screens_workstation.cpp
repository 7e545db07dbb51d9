// The main window online and offline (through an outage, after heartbeats), with its tray and
// presence menus, and the tray while players wait.
#include "support/MainWindowSetup.h"
#include "support/ScreenShot.h"

#include "web/WebEngineSetup.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/core/WorkstationController.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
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

// What the desktop shows of the tray icon: its picture on a dark panel strip at the sizes panels
// use, and its tool tip beside it, as one picture.
bool saveTray(QSystemTrayIcon *tray, const QString &name)
{
    QWidget strip;
    strip.setWindowFlag(Qt::FramelessWindowHint);
    strip.setStyleSheet(QStringLiteral("QWidget#panel { background: #2b2b2b; }"
                                       "QLabel#tip { background: #ffffdc; border: 1px solid #767676; padding: 4px;"
                                       " color: #000000; }"));
    auto *layout = new QHBoxLayout(&strip);
    auto *panel = new QWidget(&strip);
    panel->setObjectName(QStringLiteral("panel"));
    auto *icons = new QHBoxLayout(panel);
    for (int side : {16, 24, 32, 48}) {
        auto *picture = new QLabel(panel);
        picture->setPixmap(tray->icon().pixmap(side, side));
        icons->addWidget(picture);
    }
    layout->addWidget(panel);
    auto *tip = new QLabel(tray->toolTip().replace(QStringLiteral("\r\n"), QStringLiteral("\n")), &strip);
    tip->setObjectName(QStringLiteral("tip"));
    layout->addWidget(tip, 0, Qt::AlignTop);
    strip.move(40, 40);
    strip.show();
    return screens::saveScreen(&strip, name);
}

} // namespace

int main(int argc, char **argv)
{
    web::prepareWebEngine();
    QApplication app(argc, argv);
    api::AgentRecord agent = screens::alice();
    agent.welcomeSay = QStringLiteral("您好，我是客服小爱，请问有什么可以帮您？");
    agent.rightArray = {QStringLiteral("tools@seeServiceManage")};

    const screens::OfflineDesk desk(agent);
    TarvoDesk_Service &window = desk.window();
    bool ok = desk.ready();
    window.show();
    ok &= screens::saveScreen(&window, QStringLiteral("workstation-online"), 1200);

    // The menus mark the presence the service confirmed: away after the sign-in.
    if (QSystemTrayIcon *tray = window.trayIcon())
        ok &= saveMenu(tray->contextMenu(), QStringLiteral("workstation-traymenu"));
    else
        ok = false;
    ok &= saveMenu(window.presenceMenu(), QStringLiteral("workstation-presencemenu"));

    // Players waiting: the tray's waiting picture and the count in its tool tip.
    window.assembly().updateWaitUserNum(QStringLiteral("3"));
    if (QSystemTrayIcon *tray = window.trayIcon())
        ok &= saveTray(tray, QStringLiteral("workstation-traywaiting"));
    else
        ok = false;

    // An outage: two heartbeats and the refreshes of the window later the mark and the list still
    // say offline.
    window.controller().disconnected();
    window.assembly().heartBotFiveSecound();
    window.assembly().heartBotFiveSecound();
    ok &= screens::saveScreen(&window, QStringLiteral("workstation-offline"), 1200);

    window.resize(1100, 700);
    ok &= screens::saveScreen(&window, QStringLiteral("workstation-smallest"), 800);
    return ok ? 0 : 1;
}
