// The supervisor's windows: the session overview with a busy service (loaded, the assignment menu
// with and without the right to assign), a colleague's profile from the reference back end, and
// the online broadcast.
#include "support/PageScript.h"
#include "support/ReferenceBackend.h"
#include "support/ScreenShot.h"

#include "api/AgentRecord.h"
#include "common/Base64.h"
#include "web/PageHost.h"
#include "web/WebEngineSetup.h"
#include "web/base/PageHttp.h"
#include "windows/service/ServiceBroadcast.h"
#include "windows/service/ServiceDetail.h"
#include "windows/service/ServiceManage.h"
#include "windows/service/ServiceWindows.h"

#include <QApplication>
#include <QDateTime>

using namespace tarvo;
using namespace tarvo::screens;
using namespace tarvo::windows;

namespace {

// Four products, all with empty icon fields. The text is base64-encoded in main and given to both
// the overview and the broadcast window; the broadcast's wait for exactly four product entries
// depends on this count.
const char *const kProducts = R"([
 {"id":1,"productCode":"dragon","productName":"龙之谷","icon":"","grayIcon":""},
 {"id":2,"productCode":"stars","productName":"星辰物语","icon":"","grayIcon":""},
 {"id":3,"productCode":"farm","productName":"开心农场","icon":"","grayIcon":""},
 {"id":4,"productCode":"race","productName":"极速赛车","icon":"","grayIcon":""}])";

// A busy afternoon: twelve players waiting over three products, four agents (one away).
QString busyOverview()
{
    // All times are relative to the current time, so the waiting and service ages look the same on
    // every run.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const char *codes[] = {"dragon", "dragon", "stars",  "dragon", "farm",   "stars",
                           "dragon", "farm",   "dragon", "stars",  "dragon", "farm"};
    const char *names[] = {"傲天战神", "小鱼儿",   "星辰大海",
                           "龙骑士",   "种菜达人", "月下独酌",
                           "烈焰",     "胡萝卜",   "一个名字非常长的玩家角色名",
                           "夜雨",     "风行者",   "向日葵"};
    const char *notes[] = {"充值没有到账", "", "账号被盗了怎么办", "", "礼包码无效", "", "", "", "闪退", "", "", ""};
    QStringList waiting;
    // The uid combines the product code and 90100+i; for i=0 that is "dragon___ios___90100".
    // Players 4 and 9 are offline, because i%5==4. Waiting times run from 30 s ago for i=0 to 1097
    // s ago for i=11.
    for (int i = 0; i < 12; ++i)
        waiting
            << QStringLiteral(
                   R"({"uid":"%1___ios___%2","productCode":"%1","userRoleName":"%3","userOnline":%4,"time":%5,"postMessage":"%6"})")
                   .arg(QLatin1String(codes[i]))
                   .arg(90100 + i)
                   .arg(QString::fromUtf8(names[i]))
                   .arg(i % 5 == 4 ? QStringLiteral("false") : QStringLiteral("true"))
                   .arg(now - (i * 97 + 30))
                   .arg(QString::fromUtf8(notes[i]));
    const char *agents[] = {"小爱", "小波", "卡罗", "大卫"};
    QStringList services;
    for (int a = 0; a < 4; ++a) {
        QStringList players;
        // The player count is 3-(a==3?3:a%3), which gives 3, 2, 1 and 0 for agents 0 to 3, so the
        // last agent serves no one.
        for (int p = 0; p < 3 - (a == 3 ? 3 : a % 3); ++p)
            players
                << QStringLiteral(
                       R"({"uid":"stars___android___%1","productCode":"%2","userRoleName":"玩家%1","userOnline":true,"recServiceTime":%3})")
                       .arg(70000 + a * 10 + p)
                       .arg(p == 1 ? QStringLiteral("dragon") : QStringLiteral("stars"))
                       .arg(now - p * 420 - 60);
        // Scores run from 5 down to 2 and today's counts from 12 down to 3. Totals are 340+57a.
        // Only agent 2 gets userStatus 2.
        services
            << QStringLiteral(
                   R"({"uid":"%1","nickName":"%2","avatarUrl":"","avgScore":%3,"userStatus":%4,"todayService":%5,"allService":%6,"playerList":[%7]})")
                   .arg(10002 + a)
                   .arg(QString::fromUtf8(agents[a]))
                   .arg(5 - a)
                   .arg(a == 2 ? 2 : 1)
                   .arg(12 - a * 3)
                   .arg(340 + a * 57)
                   .arg(players.join(QLatin1Char(',')));
    }
    // The group counts match the codes array: dragon six, stars three, farm three. The
    // two-argument arg fills %1 and %2 in one pass, so no '%' inside the joined text is
    // substituted again.
    return QStringLiteral(
               R"({"waitUserList":[%1],"serviceList":[%2],"productGroup":[{"productCode":"dragon","num":6},{"productCode":"stars","num":3},{"productCode":"farm","num":3}]})")
        .arg(waiting.join(QLatin1Char(',')), services.join(QLatin1Char(',')));
}

} // namespace

// Signs the supervisor in and pictures the overview three times: while loading, once loaded, and
// with the assignment menu under each right set. It then pictures it maximised, followed by a
// colleague's profile and log, a failed profile, and the broadcast before and after an empty send.
int main(int argc, char **argv)
{
    web::prepareWebEngine();
    QApplication app(argc, argv);

    SignedInAgent signedIn;
    if (!startSignedIn(signedIn, QStringLiteral("boss"), QStringLiteral("boss123")))
        return 1;
    const api::AgentRecord &agent = signedIn.agent();
    bool ok = !agent.uid.isEmpty();
    web::PageHttp &http = *signedIn.http();
    ServiceWindows windows(&http);

    api::AgentRecord boss;
    boss.uid = agent.uid;
    boss.token = agent.token;
    // isTopUser "1" gives this record the right to assign, in contrast with the watcher below.
    boss.isTopUser = QStringLiteral("1");
    const QString products = base64EncodeText(QString::fromUtf8(kProducts));
    windows.openOverview(boss, products);
    ServiceManage *overview = windows.overview();
    overview->move(20, 20);
    web::PageHost *host = overview->pageHost();
    // The picture waits only for the page object and the loading element, so it is taken before
    // any data is sent.
    ok &= waitFor(host, QStringLiteral("typeof window.__serviceManage === 'object' && document.getElementById('"
                                       "loading') !== null"));
    ok &= screens::saveScreen(overview, QStringLiteral("servicemanage-loading"), 600);
    ok &= waitReady(host);
    // Data is sent only after the page reports ready; the overview text is base64-encoded like the
    // product list.
    windows.setManageInfo(base64EncodeText(busyOverview()));
    ok &= waitFor(host, QStringLiteral("window.__serviceManage.isLoaded()"));
    ok &= screens::saveScreen(overview, QStringLiteral("servicemanage-loaded"), 900);

    // Dispatches a context-menu event 60 px right and 10 px down inside the fourth waiting row. It
    // returns whether the assignment menu is now visible, and run's result is compared with
    // "true". The script needs at least four rows; the data has twelve.
    const QString rightClick = QStringLiteral(
        "(function () { var row = document.querySelectorAll('#waitList .sm-wait')[3];"
        " var r = row.getBoundingClientRect();"
        " row.dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true, clientX: r.left + 60,"
        " clientY: r.top + 10})); return !document.getElementById('assignMenu').hidden; })()");
    ok &= run(host, rightClick) == QLatin1String("true");
    ok &= screens::saveScreen(overview, QStringLiteral("servicemanage-menu"), 600);

    // The same supervisor without the right to assign: the menu opens, its entries are locked.
    api::AgentRecord watcher = boss;
    watcher.isTopUser = QStringLiteral("0");
    watcher.rightArray = QStringList{QStringLiteral("tools@seeServiceManage")};
    windows.openOverview(watcher, products);
    // No new overview data is sent for the watcher, so the right-click reaches rows already on the
    // same page host.
    ok &= run(host, rightClick) == QLatin1String("true");
    ok &= screens::saveScreen(overview, QStringLiteral("servicemanage-menu-no-right"), 600);
    overview->maxSlef();
    run(host, QStringLiteral("document.getElementById('rightColumn').click(); true"));
    ok &= screens::saveScreen(overview, QStringLiteral("servicemanage-maximised"), 900);
    // The second call comes after the maximised picture and before the window is hidden.
    overview->maxSlef();
    overview->hide();

    windows.openDetail(agent.uid, agent.token, QStringLiteral("10002"));
    ServiceDetail *detail = windows.detail();
    detail->move(60, 60);
    ok &= waitFor(detail->pageHost(), shownScript(QStringLiteral("detailBody")));
    ok &= screens::saveScreen(detail, QStringLiteral("servicedetail-profile"), 600);
    run(detail->pageHost(), QStringLiteral("document.querySelector('.sd-tab[data-tab=log]').click(); true"));
    ok &= screens::saveScreen(detail, QStringLiteral("servicedetail-log"), 600);
    // An agent uid the back end does not know; the wait is for the failure element rather than the
    // profile body.
    windows.openDetail(agent.uid, agent.token, QStringLiteral("no-such-agent"));
    ok &= waitFor(detail->pageHost(), shownScript(QStringLiteral("detailFailed")));
    ok &= screens::saveScreen(detail, QStringLiteral("servicedetail-failed"), 600);
    detail->hide();

    windows.openBroadcast(agent.uid, agent.token, products);
    ServiceBroadcast *broadcast = windows.broadcast();
    broadcast->move(60, 60);
    ok &= waitFor(broadcast->pageHost(), QStringLiteral("document.querySelectorAll('.sb-product').length === 4"));
    ok &= screens::saveScreen(broadcast, QStringLiteral("servicebroadcast"), 600);
    // Two of the four products are chosen and send is pressed with no text entered.
    run(broadcast->pageHost(),
        QStringLiteral(
            "document.querySelectorAll('.sb-product')[0].click(); document.querySelectorAll('.sb-product')[2]"
            ".click(); document.getElementById('sendButton').click(); true"));
    ok &= screens::saveScreen(broadcast, QStringLiteral("servicebroadcast-empty-text"), 600);

    return ok ? 0 : 1;
}
