// The chat area's helpers in the main window: translation mode with a reviewed translation in the
// input, a player's English line with its Chinese translation below it, the language window and
// the picture menu on a player's picture. The translation service and the picture come from a
// loopback stand-in.
#include "support/LoopbackHttpServer.h"
#include "support/MainWindowSetup.h"
#include "support/PageScript.h"
#include "support/ScreenShot.h"

#include "api/QApi.h"
#include "common/Base64.h"
#include "web/PageHost.h"
#include "web/WebEngineSetup.h"
#include "windows/small/SmallWindows.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/WorkstationForm.h"
#include "workstation/core/TranslationController.h"
#include "workstation/core/WorkstationController.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace tarvo;
using namespace tarvo::screens;
using namespace tarvo::workstation;

namespace {

// Builds a 360x220 PNG in memory: a pale fill with a gradient over x 60..299 and y 40..179. Red
// grows with x and blue falls with y. At (60,40) the colour is (40+20, 110, 200-20) =
// (60,110,180), and at (299,179) it is (139,110,111).
QByteArray picturePng()
{
    QImage image(360, 220, QImage::Format_RGB32);
    image.fill(QColor(235, 242, 250));
    for (int y = 40; y < 180; ++y)
        for (int x = 60; x < 300; ++x)
            image.setPixelColor(x, y, QColor(40 + x / 3, 110, 200 - y / 2));
    QByteArray bytes;
    // The buffer writes straight into bytes, so the saved PNG comes back as a byte array that the
    // server can use as a reply body.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    web::prepareWebEngine();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    LoopbackHttpServer server;
    if (!server.start())
        return 1;
    // Whatever text is sent to the translation path, this fixed JSON comes back, so the translated
    // line is always the same dst string.
    server.answer(
        "/api/trans/vip/translate", 200,
        QStringLiteral(R"({"from":"en","to":"zh","trans_result":[{"src":"x","dst":"谢谢，我的月卡还没有到账"}]})")
            .toUtf8());
    // The file path answers with the PNG built above, so the picture message in the history can
    // load.
    server.setAnswer("/apiForFile/getPlayerFiles", {"image/png", picturePng(), 0, 200, {}, false});

    api::DeploymentSettings settings;
    settings.serviceBaseUrl = server.url().toString();
    settings.portalBaseUrl = settings.serviceBaseUrl + QStringLiteral("portal/");
    settings.socketUrl = QStringLiteral("http://127.0.0.1");
    settings.socketPort = QStringLiteral("9");
    // This is the exact path answered above, so translation requests reach the fixed reply.
    settings.translateUrl = server.url(QStringLiteral("api/trans/vip/translate")).toString();
    settings.translateAppId = QStringLiteral("35523172061068381");
    settings.translateSecret = QStringLiteral("screensSecret000000");
    // The data folder and key file sit inside the temporary directory, which QTemporaryDir removes
    // when main returns.
    api::QApi api(settings, api::DataFolder(dir.filePath(QStringLiteral("Data"))),
                  dir.filePath(QStringLiteral("password.key")));

    const api::AgentRecord agent = alice();
    // The agent's system config is written before the window exists, with autoChangeLang and
    // closeSound both set to "1".
    const QString conf = api.dataFolder().systemConfFile(agent.username);
    // mkpath creates the missing parent folders, because the file write needs its folder to exist.
    QDir().mkpath(QFileInfo(conf).path());
    api::QApi::writeTextFile(conf, QStringLiteral(R"({"autoChangeLang":"1","closeSound":"1"})"));

    TarvoDesk_Service window(api);
    // ok starts as whether the list, chat and action centre pages all became ready.
    bool ok = prepareMainWindow(window, agent);
    window.controller().checkAuthSuccess(QStringLiteral("yes"));

    web::PageHost *list = window.userListPage();
    web::PageHost *chat = window.chatPage();
    // The same uid goes to the list page, the chat page and selectSession, so all three refer to
    // one session.
    const QString player = QStringLiteral("dragon___android___90007");
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    base64Call(
        list, QStringLiteral("createPlayer"),
        {QStringLiteral(R"({"userRoleName":"Knight Rider","uid":"%1","productCode":"dragon","isService":false,)"
                        R"("userOnline":true,"deviceName":"","deviceOs":"Android 14","noteName":"","taged":false,)"
                        R"("canPush":false,"isVip":false,"vipLevelName":"","iconUrl":"","noReadNum":0})")
             .arg(player)});
    const QString picture =
        server.url(QStringLiteral("apiForFile/getPlayerFiles")).toString() + QStringLiteral("?key=a1b2c3.png");
    // Each .arg fills the lowest remaining marker everywhere it appears: %1 the player in both
    // messages, %2 now-240, %3 the picture URL, %4 now-120. "100%;" is not a marker because no
    // digit follows. The picture is the later message, which the script below relies on.
    const QString history =
        QStringLiteral(
            R"([{"id":1,"showType":1,"sendUid":"%1","message":"Thank you, my monthly card has still not arrived",)"
            R"("time":%2,"backTime":0,"messageKey":""},)"
            R"({"id":2,"showType":1,"sendUid":"%1","message":"<img class=\"userImage openImage\" )"
            R"(style=\"max-width:100%;\" src=\"%3\">","time":%4,"backTime":0,"messageKey":""}])")
            .arg(player)
            .arg(now - 240)
            .arg(picture)
            .arg(now - 120);
    // The history is base64-encoded because its own quotes would otherwise end the messageList
    // string of the outer JSON.
    base64Call(chat, QStringLiteral("createPlayer"),
               {QStringLiteral(R"({"uid":"%1","userOnline":true,"messageList":"%2"})")
                    .arg(player, base64EncodeText(history))});
    // Selects the player on every page before the chat page is narrowed with hidePlayerDetail.
    selectSession(window, player);
    literalCall(chat, QStringLiteral("hidePlayerDetail"), {QStringLiteral("1")});

    const WorkstationForm &f = window.form();
    window.show();
    // The translation checkbox is shown and checked by hand, then both inputs are filled: the
    // reviewed text goes in fanyiChatInput and the text to send goes in chatInputBox.
    f.openFanyi->show();
    f.openFanyi->setChecked(true);
    f.fanyiChatInput->setPlainText(QStringLiteral("您好，月卡已经为您补发，请重新登录游戏查看"));
    f.chatInputBox->setPlainText(
        QStringLiteral("Hello, the monthly card has been sent to you again, please log in to the game again"));
    ok &= screens::saveScreen(&window, QStringLiteral("translation-mode"), 2500);

    window.translation().selectFyLang();
    // SmallWindows is looked up by type, and its language picker is used only if one exists. When
    // there is none, ok becomes false and no picture is taken.
    if (windows::SetLanguage *languages = window.findChild<windows::SmallWindows *>()
                                              ? window.findChild<windows::SmallWindows *>()->languagePicker()
                                              : nullptr) {
        // The picker's page must be ready before its picture is taken.
        ok &= waitReady(languages->pageHost());
        ok &= screens::saveScreen(languages, QStringLiteral("translation-languages"), 600);
        languages->hide();
    } else
        ok = false;

    // The picture menu, opened on the player's picture as a right click does.
    const QString script =
        QStringLiteral("(function () { var p = document.querySelectorAll('img.userImage');"
                       "  var r = p[p.length - 1].getBoundingClientRect();"
                       "  p[p.length - 1].dispatchEvent(new MouseEvent('contextmenu', {bubbles: true, cancelable: true,"
                       "    clientX: r.left + 40, clientY: r.top + 30})); })()");
    // The script takes the last img.userImage, the picture message, and fires a contextmenu event
    // 40 px right and 30 px down from its top-left corner.
    run(chat, script);
    ok &= screens::saveScreen(&window, QStringLiteral("translation-picture-menu"), 800);
    return ok ? 0 : 1;
}
