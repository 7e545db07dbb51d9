// The player windows against the reference back end and its seed: the player detail on its tabs and
// following the selection to another player, the note dialog, and the look-up window in each of its views.
#include "support/PageScript.h"
#include "support/ReferenceBackend.h"
#include "support/ScreenShot.h"

#include "web/PageHost.h"
#include "web/WebEngineSetup.h"
#include "web/base/PageHttp.h"
#include "windows/player/InputTag.h"
#include "windows/player/PlayerDetail.h"
#include "windows/player/PlayerWindows.h"
#include "windows/player/SetPlayerNote.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

using namespace tarvo;
using namespace tarvo::screens;
using namespace tarvo::windows;

// Signs alice in and opens the player detail on three tabs. It then reopens the detail for an
// unknown player and follows the selection to another player. Next it shows the note dialog
// accepting and refusing input, and finally runs the look-up window through five queries. Every
// wait and picture feeds ok.
int main(int argc, char **argv)
{
    web::prepareWebEngine();
    QApplication app(argc, argv);

    SignedInAgent signedIn;
    if (!startSignedIn(signedIn, QStringLiteral("alice"), QStringLiteral("alice123")))
        return 1;
    const api::AgentRecord &agent = signedIn.agent();
    const QString &uid = agent.uid;
    const QString &token = agent.token;
    bool ok = !uid.isEmpty();
    web::PageHttp &http = *signedIn.http();

    // A plain 1000×700 widget is handed to PlayerWindows as the main window the player windows
    // belong to.
    QWidget mainWindow;
    mainWindow.setGeometry(0, 0, 1000, 700);
    PlayerWindows windows(api::DataFolder(signedIn.filePath(QStringLiteral("Data"))), &http, &mainWindow);

    PlayerDetailData data;
    data.uid = uid;
    data.token = token;
    data.playerUid = QStringLiteral("dragon___ios___90001");
    data.playerProductCode = QStringLiteral("dragon");
    data.userChannel = QStringLiteral("App Store");
    data.roleName = QStringLiteral("傲天战神");
    data.roleServer = QStringLiteral("一区 烈焰");
    data.roleBalance = QStringLiteral("1280");
    data.deviceId = QStringLiteral("A1B2C3D4E5F60718293A");
    data.deviceName = QStringLiteral("iPhone 14");
    data.deviceOs = QStringLiteral("iOS 17.2");
    data.username = QStringLiteral("long_aotian");
    windows.openPlayerDetail(data);
    // The same detail window and page host are used for every later step, including the reopen and
    // the follow.
    PlayerDetail *detail = windows.playerDetail();
    detail->move(60, 60);
    web::PageHost *host = detail->pageHost();
    // Waiting until the loading mark is gone and the account table has cells ensures the first
    // picture shows loaded data.
    ok &= waitFor(host, QStringLiteral("$('.detail-loading').length === 0 && $('#accountDiv td').length > 0"));
    ok &= screens::saveScreen(detail, QStringLiteral("playerdetail-account"), 900);
    // The tab switches that follow have no wait of their own before their pictures.
    run(host, QStringLiteral("$('.detail-tab[data-content=askServiceDiv]').click(); true"));
    ok &= screens::saveScreen(detail, QStringLiteral("playerdetail-visits"), 900);
    run(host, QStringLiteral("$('.detail-tab[data-content=payDiv]').click(); true"));
    ok &= screens::saveScreen(detail, QStringLiteral("playerdetail-payments"), 900);
    // A player the back end does not know: what the workstation knows, and empty lists.
    data.playerUid = QStringLiteral("dragon___ios___99999");
    data.roleName = QStringLiteral("一个名字非常非常长的玩家角色用来看截断效果");
    windows.openPlayerDetail(data);
    // For the unknown player, the empty mark in the payments list shows the lists have come back
    // empty before the view goes back to the account tab.
    ok &= waitFor(host, QStringLiteral("$('.detail-loading').length === 0 && $('#payDiv .tv-empty').length > 0"));
    run(host, QStringLiteral("$('.detail-tab[data-content=accountDiv]').click(); true"));
    ok &= screens::saveScreen(detail, QStringLiteral("playerdetail-unknown"), 900);
    // Open on the roles tab, the detail follows the agent to another player's session.
    run(host, QStringLiteral("$('.detail-tab[data-content=roleDiv]').click(); true"));
    // next starts as a copy, so it keeps the token, device id and username, while the fields below
    // are replaced.
    PlayerDetailData next = data;
    next.playerUid = QStringLiteral("dragon___android___90002");
    next.userChannel = QStringLiteral("官方安卓");
    next.roleName = QStringLiteral("小雨点");
    next.roleServer = QStringLiteral("二区 寒霜");
    next.deviceName = QStringLiteral("Redmi K60");
    next.deviceOs = QStringLiteral("Android 13");
    windows.followSelection(next);
    // The roles tab was left open before following, so the wait checks that its table refills for
    // the new player.
    ok &= waitFor(host, QStringLiteral("$('.detail-loading').length === 0 && $('#roleDiv td').length > 0"));
    ok &= screens::saveScreen(detail, QStringLiteral("playerdetail-follows-selection"), 900);
    detail->hide();

    // The argument joins the player uid and the note text with "|@|".
    windows.changePlayerNote(QStringLiteral("dragon___ios___90001|@|月卡补发-傲天"));
    ok &= screens::saveScreen(windows.noteDialog(), QStringLiteral("setplayernote"));
    // The typed note itself contains the "|@|" separator; the next picture records the dialog's
    // refusal.
    windows.noteDialog()->input()->setText(QStringLiteral("a|@|b"));
    windows.noteDialog()->okClick();
    ok &= screens::saveScreen(windows.noteDialog(), QStringLiteral("setplayernote-refused"));
    windows.noteDialog()->closeClick();

    InputTag *lookUp = windows.createLookUp();
    lookUp->move(60, 60);
    // A look-up counts as settled when no loading mark is left and no result text still reads
    // '正在查询'.
    const QString settled =
        QStringLiteral("$('#result .lookup-loading').length === 0 && $('#result .lookup-text').filter(function () {"
                       " return this.textContent === '正在查询'; }).length === 0");
    // Each case gives the look-up type code, the text looked up and the picture name.
    const struct {
        const char *type;
        const char *text;
        const char *picture;
    } lookUps[] = {{"1", "13812345678", "inputtag-phone"},
                   {"2", "88620151210000000000064801", "inputtag-order-delivered"},
                   {"2", "88620151214000000000003002", "inputtag-order-paid"},
                   {"2", "11120100000000000000000000", "inputtag-order-missing"}};
    for (const auto &lookUpCase : lookUps) {
        windows.showTipTag(QLatin1String(lookUpCase.type), QLatin1String(lookUpCase.text), uid, token,
                           data.playerProductCode);
        // Each case reuses the same look-up window and waits for its own result to settle before
        // the picture.
        ok &= waitFor(lookUp->pageHost(), settled);
        ok &= screens::saveScreen(lookUp, QLatin1String(lookUpCase.picture), 900);
    }
    // The email case is photographed without the settled wait.
    windows.showTipTag(QStringLiteral("3"), QStringLiteral("long.aotian.player@example.com"), uid, token,
                       data.playerProductCode);
    ok &= screens::saveScreen(lookUp, QStringLiteral("inputtag-email"), 900);

    return ok ? 0 : 1;
}
