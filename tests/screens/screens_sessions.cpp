// The main window with a few sessions open: the session list with its marks, badges, waiting
// warning and context menu, the job-order form of the selected player and the contacts tab.
#include "support/MainWindowSetup.h"
#include "support/PageScript.h"
#include "support/ScreenShot.h"

#include "web/PageHost.h"
#include "web/WebEngineSetup.h"
#include "workstation/TarvoDesk_Service.h"

#include <QApplication>

using namespace tarvo;
using namespace tarvo::screens;
using namespace tarvo::workstation;

namespace {

// One row of the session list. An empty vip string marks a player without VIP status, and unread
// becomes the badge count.
struct Player {
    const char *uid;
    const char *roleName;
    const char *note;
    const char *deviceOs;
    bool online;
    bool tagged;
    bool push;
    const char *vip;
    int unread;
};

} // namespace

// Builds an offline desk and feeds its pages from fixed JSON. Rights and contacts go to the action
// centre; four players go to both the session list and the centre, alongside one colleague. It
// then pictures the selected player's order form, the contacts tab and the group session.
int main(int argc, char **argv)
{
    web::prepareWebEngine();
    QApplication app(argc, argv);
    const OfflineDesk desk;
    TarvoDesk_Service &window = desk.window();
    // ok starts as the desk's readiness, so a desk that failed to start fails the run.
    bool ok = desk.ready();

    web::PageHost *list = window.userListPage();
    web::PageHost *centre = window.actionCenterPage();
    base64Call(centre, QStringLiteral("setRightList"), {QStringLiteral(R"({"seeServiceManage":true,"useOrder":"1"})")});
    literalCall(
        centre, QStringLiteral("loadFriendList"),
        {QStringLiteral(R"([{"uid":"10003","nickName":"小波","productCode":"","createTime":"2026-12-14 09:05:00"},)"
                        R"({"uid":"dragon___ios___90001","nickName":"傲天战神","productCode":"dragon",)"
                        R"("createTime":"2026-12-13 18:30:12"}])")});

    // Four sessions cover online and offline players, a tagged one with a note, push on and off,
    // VIP and not, and unread counts of 0, 1, 3 and 12.
    const Player players[] = {
        {"dragon___ios___90001", "傲天战神", "月卡补发-傲天", "iPhone OS 17", true, true, true, "VIP5", 3},
        {"dragon___android___90002", "小雨点", "", "Android 13", false, false, false, "", 0},
        {"stars___official___70001", "Star Walker", "", "Windows 11", true, false, false, "VIP1", 12},
        {"dragon___wx___5", "微信来的玩家", "", "wx", true, false, true, "", 1},
    };
    for (const Player &p : players) {
        const QString uid = QString::fromUtf8(p.uid);
        const QString role = QString::fromUtf8(p.roleName);
        // The product is the part of the uid before the first "___": "stars___official___70001"
        // gives "stars".
        const QString product = uid.section(QStringLiteral("___"), 0, 0);
        // The nine-argument arg fills %1 to %9. The two chained calls then fill the lowest
        // placeholders left, %10 with the VIP level and %11 with the unread count. isVip is true
        // exactly when the VIP string is non-empty, so "VIP5" gives true and "" gives false.
        base64Call(
            list, QStringLiteral("createPlayer"),
            {QStringLiteral(R"({"userRoleName":"%1","uid":"%2","productCode":"%3","isService":false,"userOnline":%4,)"
                            R"("deviceName":"","deviceOs":"%5","noteName":"%6","taged":%7,"canPush":%8,"isVip":%9,)"
                            R"("vipLevelName":"%10","iconUrl":"","noReadNum":%11})")
                 .arg(role, uid, product, p.online ? QStringLiteral("true") : QStringLiteral("false"),
                      QString::fromUtf8(p.deviceOs), QString::fromUtf8(p.note),
                      p.tagged ? QStringLiteral("true") : QStringLiteral("false"),
                      p.push ? QStringLiteral("true") : QStringLiteral("false"),
                      *p.vip ? QStringLiteral("true") : QStringLiteral("false"))
                 .arg(QString::fromUtf8(p.vip))
                 .arg(p.unread)});
        // The action centre gets the same uid, product and role, with the other fields fixed for
        // every player.
        base64Call(
            centre, QStringLiteral("createPlayer"),
            {QStringLiteral(R"({"uid":"%1","productCode":"%2","productName":"龙之远征","channelName":"App Store",)"
                            R"("userRoleServer":"一区 烈焰","userRoleName":"%3","deviceId":"A1B2C3D4E5F60718293A",)"
                            R"("deviceName":"iPhone 14","token":"token","serviceUid":"10002"})")
                 .arg(uid, product, role)});
    }
    base64Call(list, QStringLiteral("createService"),
               {QStringLiteral(R"({"userRoleName":"小波","uid":"10003","avatarUrl":"","isService":true})")});
    literalCall(list, QStringLiteral("showTips"), {QStringLiteral("dragon___android___90002")});
    // Selecting the first player makes its order form the one shown in the first picture.
    selectSession(window, QStringLiteral("dragon___ios___90001"));
    literalCall(window.chatPage(), QStringLiteral("hidePlayerDetail"), {QStringLiteral("1")});
    window.show();
    ok &= screens::saveScreen(&window, QStringLiteral("sessions-order"), 1500);

    literalCall(centre, QStringLiteral("selectPage"), {QStringLiteral("[data-page=contacts]")});
    ok &= screens::saveScreen(&window, QStringLiteral("sessions-recent"), 600);

    // The last picture selects the "system" session, with the extra argument set to true.
    selectSession(window, QStringLiteral("system"), true);
    ok &= screens::saveScreen(&window, QStringLiteral("sessions-group"), 600);
    return ok ? 0 : 1;
}
