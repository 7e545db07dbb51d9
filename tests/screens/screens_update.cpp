// The update prompt: an optional update on its own, and a forced one over the dimmed main window.
#include "support/MainWindowSetup.h"
#include "support/PageScript.h"
#include "support/ScreenShot.h"

#include "common/Base64.h"
#include "update/UpdateTips.h"
#include "update/core/ForcedShade.h"
#include "web/PageHost.h"
#include "web/WebEngineSetup.h"
#include "workstation/TarvoDesk_Service.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace tarvo;

namespace {

// The wait passed with every prompt's picture, giving the page time to draw.
constexpr int kPageDrawMs = 900;

// Builds the update-check reply. Only isMust, the version, the size and the change list vary, and
// the change HTML is base64-encoded so that no markup can break the JSON string.
QString answer(const QString &isMust, const QString &versionName, const QString &packSize, const QString &changes)
{
    return QStringLiteral("{\"result\":true,\"data\":{\"isMust\":\"%1\",\"updateUrl\":\"http://127.0.0.1:9/p.zip\","
                          "\"versionName\":\"%2\",\"packSize\":\"%3\",\"updateContent\":\"%4\"}}")
        .arg(isMust, versionName, packSize, base64EncodeText(changes));
}

// Built like the workstation builds it, but under a name no running program has: showing the
// prompt here must not end anybody's updater.
update::UpdaterLaunch harmlessLaunch(const QString &folder)
{
    return update::UpdaterLaunch{127, folder, QStringLiteral("screens-no-such-updater")};
}

} // namespace

int main(int argc, char **argv)
{
    web::prepareWebEngine();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bool ok = true;

    // isMust "0" makes this the optional prompt. It is placed, faded in and waited on before its
    // picture.
    update::UpdateTips optional(harmlessLaunch(dir.path()));
    optional.setUpdateData(
        answer(QStringLiteral("0"), QStringLiteral("1.0.128"), QStringLiteral("12.3MB"),
               QStringLiteral("<ul><li>转接客服时可以填写更长的说明</li><li>修复离线玩家的消息回执</li>"
                              "<li>新增一组表情</li></ul>")));
    optional.move(60, 60);
    optional.showFadeIn();
    ok &= screens::waitReady(optional.pageHost());
    ok &= screens::saveScreen(&optional, QStringLiteral("update-optional"), kPageDrawMs);
    // Each prompt is hidden before the next is built, so pictures never overlap.
    optional.hide();

    // Where the package manager brings new builds: the prompt says so and offers no download.
    update::UpdaterLaunch packaged = harmlessLaunch(dir.path());
    // Same reply as the optional prompt. Only bySystemPackage differs, which yields the packaged
    // variant.
    packaged.bySystemPackage = true;
    update::UpdateTips byPackage(packaged);
    byPackage.setUpdateData(answer(QStringLiteral("0"), QStringLiteral("1.0.128"), QStringLiteral("12.3MB"),
                                   QStringLiteral("<ul><li>修复离线玩家的消息回执</li></ul>")));
    byPackage.move(60, 60);
    byPackage.showFadeIn();
    ok &= screens::waitReady(byPackage.pageHost());
    ok &= screens::saveScreen(&byPackage, QStringLiteral("update-by-package"), kPageDrawMs);
    byPackage.hide();

    // accepted is false, so checkAuthSuccess is not called for this desk.
    const screens::OfflineDesk desk(screens::alice(), false);
    workstation::TarvoDesk_Service &window = desk.window();
    ok &= desk.ready();
    window.show();
    // The shade is parented to the window, which as a Qt parent deletes it. showOver lays it
    // across the window.
    auto *shade = new update::ForcedShade(&window);
    shade->showOver();

    QString changes = QStringLiteral("<p>本次为重要的安全更新，请立即升级：</p><ul>");
    // Twelve numbered items, each built with .arg(i) (i=1 gives the first), make a far longer list
    // than the optional prompts' one to three.
    for (int i = 1; i <= 12; ++i)
        changes += QStringLiteral("<li>第%1项：修复并改进会话列表、聊天记录与转接流程中的问题</li>").arg(i);
    changes += QStringLiteral("</ul>");
    update::UpdateTips forced(harmlessLaunch(dir.path()));
    forced.setUpdateData(
        answer(QStringLiteral("1"), QStringLiteral("2.0.0 正式版"), QStringLiteral("48.6MB"), changes));
    // Centres the prompt on the window. For the 1425x900 size that prepareMainWindow sets, x is
    // (1425 - prompt width) / 2.
    forced.move((window.width() - forced.width()) / 2, (window.height() - forced.height()) / 2);
    forced.showFadeIn();
    ok &= screens::waitReady(forced.pageHost());
    ok &= screens::saveScreen(&forced, QStringLiteral("update-forced"), kPageDrawMs);
    // Two pictures of the same moment: the prompt alone, and the window under the shade.
    ok &= screens::saveScreen(&window, QStringLiteral("update-forced-mainwindow"), kPageDrawMs);

    // The shade follows the window to its smallest size.
    window.resize(1100, 700);
    // Recentres for the new 1100x700 size, for example x = (1100 - prompt width) / 2.
    forced.move((window.width() - forced.width()) / 2, (window.height() - forced.height()) / 2);
    ok &= screens::saveScreen(&window, QStringLiteral("update-forced-smallest"), kPageDrawMs);
    return ok ? 0 : 1;
}
