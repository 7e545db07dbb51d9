// The message box against the reference back end and its seed: the record of a player with a
// searched word marked, the results of a search of the service, and the time-range panel.
#include "support/PageScript.h"
#include "support/ReferenceBackend.h"
#include "support/ScreenShot.h"

#include "api/RecentPlayerStore.h"
#include "common/Base64.h"
#include "common/Json.h"
#include "web/PageHost.h"
#include "web/WebEngineSetup.h"
#include "web/base/PageHttp.h"
#include "windows/history/MessageManage.h"
#include "windows/history/MessageManageOpener.h"

#include <QApplication>
#include <QTest>

using namespace tarvo;
using namespace tarvo::screens;
using namespace tarvo::windows;

// Signs alice in against the back end, puts four contacts into her recent-player store, and opens
// the message window on one of them. It then drives the page through four states and takes a
// picture of each. The exit code is 0 only when sign-in gave a uid and every wait and picture
// succeeded.
int main(int argc, char **argv)
{
    web::prepareWebEngine();
    QApplication app(argc, argv);

    SignedInAgent signedIn;
    if (!startSignedIn(signedIn, QStringLiteral("alice"), QStringLiteral("alice123")))
        return 1;
    const api::AgentRecord &agent = signedIn.agent();
    // ok starts false when sign-in gave no uid, so the run fails even though every picture below
    // is still attempted.
    bool ok = !agent.uid.isEmpty();
    web::PageHttp &http = *signedIn.http();

    const api::DataFolder folder(signedIn.filePath(QStringLiteral("Data")));
    api::RecentPlayerStore store(folder, 127);
    const struct {
        const char *uid;
        const char *product;
        const char *name;
    } served[] = {{"farm___android___50001", "farm", "开心农夫"},
                  {"dragon___android___90002", "dragon", "小雨点"},
                  {"dragon___ios___90001", "dragon", "傲天战神"},
                  {"10003", "", "小博"}};
    // Three uids start with their product code and carry it in the product field; "10003" is the
    // one contact with an empty product code.
    for (const auto &contact : served) {
        api::RecentContact c;
        c.uid = QString::fromUtf8(contact.uid);
        c.productCode = QString::fromUtf8(contact.product);
        c.userRoleName = QString::fromUtf8(contact.name);
        store.addRecentPlayer(agent.uid, c, QStringLiteral("0"));
        store.addRecentPlayer(agent.uid, c, QStringLiteral("0"));
    }
    Json::Array products;
    // The list names three products, one of them ("stars") with no contact in the store. Each icon
    // sits under the back end's service URL, so "dragon" becomes the base URL followed by
    // "static/product/dragon.png".
    for (const char *code : {"dragon", "stars", "farm"}) {
        Json::Object p;
        p.set("productCode", code);
        p.set("icon", signedIn.backend().serviceBaseUrl().toString() +
                          QStringLiteral("static/product/%1.png").arg(QLatin1String(code)));
        products.push_back(std::move(p));
    }
    // The array is written compactly and then base64-encoded, because the opener takes the product
    // list as encoded text.
    const QString productList = base64EncodeText(Json::qstr(Json::compact(products.write())));

    MessageManageOpener opener(store, &http);
    // The player opened here, dragon___ios___90001, is one of the contacts added to the store
    // above.
    opener.openMessageManageForUid(agent, QStringLiteral("dragon___ios___90001"), QStringLiteral("傲天战神"),
                                   QStringLiteral("qrc:/Icon/Resources/icon/defaultChannel.png"), productList);
    MessageManage *window = opener.window();
    window->move(40, 40);
    web::PageHost *host = window->pageHost();
    // The record counts as settled when the message list has at least one entry and no loading
    // mark is left. The same test is reused after the search is cleared.
    const QString settled = QStringLiteral("$('#messageList .entry').length > 0 && $('.loading').length === 0");
    ok &= waitFor(host, settled);
    ok &= screens::saveScreen(window, QStringLiteral("messagemanage-record"), 900);

    // A word searched in the messages: the record of the player with it marked.
    run(host, QStringLiteral("$('#searchType').val('2'); $('#searchKey').val('充值'); "
                             "$('#userList .contact').first().click(); true"));
    // The keyword picture waits for a highlight mark, so it shows the searched word marked rather
    // than the unfiltered record.
    ok &= waitFor(host, QStringLiteral("$('.highlight').length > 0"));
    ok &= screens::saveScreen(window, QStringLiteral("messagemanage-keyword"), 900);

    run(host, QStringLiteral("$('#searchType').val('1'); $('#searchKey').val('a'); $('#searchGo').click(); true"));
    ok &=
        waitFor(host, QStringLiteral("$('#resultList .loading').length === 0 && $('#resultList .contact').length > 0"));
    ok &= screens::saveScreen(window, QStringLiteral("messagemanage-results"), 900);

    // Clearing the key alone would not reach the page's handlers; the 'input' event makes the page
    // react before the first contact is clicked.
    run(host,
        QStringLiteral("$('#searchKey').val('').trigger('input'); $('#userList .contact').first().click(); true"));
    ok &= waitFor(host, settled);
    run(host, QStringLiteral("$('#recordKey').val('订单'); $('#dateButton').click(); true"));
    // No page condition is checked for the date panel, so a fixed half-second wait lets it open
    // before the picture.
    QTest::qWait(500);
    ok &= screens::saveScreen(window, QStringLiteral("messagemanage-datepanel"), 900);
    return ok ? 0 : 1;
}
