// The secondary windows in their typical states: message box, close confirmation, transfer
// request and transfer confirmation, and the small windows (notice loaded and failed, forms
// listed and empty, faces, languages, away, about, no rights, arrival toast, picture viewer).
#include "support/PageScript.h"
#include "support/ScreenShot.h"

#include "common/Base64.h"
#include "platform/Compositing.h"
#include "support/LoopbackHttpServer.h"
#include "web/PageHost.h"
#include "web/WebEngineSetup.h"
#include "web/base/PageHttp.h"
#include "windows/dialogs/CloseConfirm.h"
#include "windows/dialogs/LeaveRequest.h"
#include "windows/dialogs/MessageCallbackType.h"
#include "windows/dialogs/TvMessageBox.h"
#include "windows/small/CenterTips.h"
#include "windows/small/Copyright.h"
#include "windows/small/FacePanel.h"
#include "windows/small/NoRights.h"
#include "windows/small/SelectForm.h"
#include "windows/small/SetLanguage.h"
#include "windows/small/ShowImage.h"
#include "windows/small/TipsPush.h"
#include "windows/transfer/ChangeService.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <QPlainTextEdit>
#include <QRadioButton>

#include <QApplication>

using namespace tarvo;
using namespace tarvo::windows;

namespace {

// Default wait before each page picture. Pages that fetch data or several images get twice this.
constexpr int kPageDrawMs = 900;

// Only uid and token are filled, and the token is derived from the uid: "10002" gives "tok-10002".
api::AgentRecord agent(const char *uid)
{
    api::AgentRecord record;
    record.uid = QLatin1String(uid);
    record.token = QStringLiteral("tok-") + record.uid;
    return record;
}

// Builds each small window in turn, takes its pictures and hides it before the next. ok collects
// every result.
bool smallWindows()
{
    bool ok = true;
    // A link handler that drops every URL, so links in the about and no-rights windows open
    // nothing.
    const OpenUrl nowhere = [](const QUrl &) {};

    // A back end for the form list: the first agent's company has forms, the second's none.
    LoopbackHttpServer server;
    // A failed start only clears ok, and the pictures below are still attempted.
    ok &= server.start();
    // Requests go under svc/ on the loopback server, which is why the answered paths begin with
    // /svc/.
    web::PageHttp http(web::ServiceAddress(server.url(QStringLiteral("svc/"))));
    // Four forms, the last with a long name.
    const QByteArray forms = R"({"result":true,"data":[{"id":1,"formName":"充值问题反馈表"},)"
                             R"({"id":2,"formName":"账号申诉表"},{"id":3,"formName":"满意度调查"},)"
                             R"({"id":4,"formName":"VIP玩家专属回访登记表（长名字看截断效果）"}]})";
    server.answer("/svc/api/getFormList", 200, forms);

    CenterTips notice(
        QStringLiteral("<p><b>客服公告</b></p><p>本周六 02:00-06:00 龙之远征停服维护，请提前告知咨询的玩家。"
                       "</p><p>维护期间充值通道关闭，玩家反馈充值未到账的，请记录订单号并提交工单。</p>"),
        &http);
    notice.move(60, 60);
    // The notice is shown from the text it was built with, so no request is needed for the first
    // picture.
    notice.showCenterTips(notice.noticeText(), agent("10002"), QStringLiteral("1"));
    ok &= screens::waitReady(notice.pageHost());
    ok &= screens::saveScreen(&notice, QStringLiteral("notice-loaded"), kPageDrawMs);
    // No notice service answers: the page offers to load again.
    server.answer("/svc/api/getSystemCast", 200, R"({"result":false,"error":{"message":"busy"}})");
    // The failure answer is set before openSystemNotice, so the reload meets it.
    notice.openSystemNotice(agent("10002"));
    ok &= screens::waitReady(notice.pageHost());
    ok &= screens::saveScreen(&notice, QStringLiteral("notice-failed"), kPageDrawMs * 2);
    notice.hide();

    SelectForm picker(agent("10002"), &http);
    // The form list is served by the four-form answer above.
    picker.toggleAt(agent("10002"), 60, 60);
    ok &= screens::waitReady(picker.pageHost());
    ok &= screens::saveScreen(&picker, QStringLiteral("forms-listed"), kPageDrawMs * 2);
    // Each setAgentRecord below comes after the server's answer changes, so the picker shows the
    // empty list for 10004 and the failure for 10002.
    server.answer("/svc/api/getFormList", 200, R"({"result":true,"data":[]})");
    picker.setAgentRecord(agent("10004"));
    ok &= screens::saveScreen(&picker, QStringLiteral("forms-empty"), kPageDrawMs * 2);
    server.answer("/svc/api/getFormList", 200, R"({"result":false,"error":{"message":"busy"}})");
    picker.setAgentRecord(agent("10002"));
    ok &= screens::saveScreen(&picker, QStringLiteral("forms-failed"), kPageDrawMs * 2);
    picker.hide();

    FacePanel faces;
    faces.toggleAt(60, 60);
    ok &= screens::waitReady(faces.pageHost());
    ok &= screens::saveScreen(&faces, QStringLiteral("faces"), kPageDrawMs * 2);
    faces.hide();

    SetLanguage languages;
    languages.move(60, 60);
    languages.show();
    ok &= screens::waitReady(languages.pageHost());
    ok &= screens::saveScreen(&languages, QStringLiteral("language"), kPageDrawMs);
    languages.hide();

    LeaveRequest away;
    away.move(60, 60);
    // The away dialog is saved without waitReady. Its text goes straight into the editor between
    // the two pictures.
    away.openModal();
    ok &= screens::saveScreen(&away, QStringLiteral("away-start"));
    away.editor()->setPlainText(QStringLiteral("临时开会，大约半小时后回来。"));
    ok &= screens::saveScreen(&away, QStringLiteral("away-typed"));
    away.hide();

    CopyrightTexts texts;
    texts.versionName = QStringLiteral("Standard 1.2.7");
    texts.versionDate = QStringLiteral("201802");
    texts.publisherName = QStringLiteral("TarvoDesk");
    texts.publisherCopyright = QStringLiteral("Copyright © 2026 TarvoDesk. All rights reserved.");
    // nowhere catches the about window's links.
    Copyright about(texts, nowhere);
    about.move(60, 60);
    about.toggle();
    ok &= screens::waitReady(about.pageHost());
    ok &= screens::saveScreen(&about, QStringLiteral("about"), kPageDrawMs);
    about.hide();

    // Both texts are empty, and links go nowhere.
    NoRights noRights(QString(), QString(), nowhere);
    noRights.move(60, 60);
    noRights.showFadeIn();
    ok &= screens::waitReady(noRights.pageHost());
    ok &= screens::saveScreen(&noRights, QStringLiteral("norights"), kPageDrawMs);
    noRights.hide();

    // TipsPush is a shared instance and is dismissed afterwards. The picture waits kSlideMs plus
    // 300 ms, so the slide has ended.
    TipsPush *toast = TipsPush::instance();
    toast->slideIn(QStringLiteral("dragon___ios___90001"), QStringLiteral("为您接入玩家[龙骑士&小明]"), 300000);
    ok &= screens::saveScreen(toast, QStringLiteral("toast"), TipsPush::kSlideMs + 300);
    toast->dismiss();

    ShowImage viewer;
    viewer.move(60, 60);
    const QString first = QStringLiteral("qrc:/Icon/Resources/icon/noRight.png");
    // The list is a base64-encoded JSON array of two qrc images, whose second entry is the picture
    // opened, so the viewer has a neighbour to step to.
    viewer.openImage(first,
                     base64EncodeText(QStringLiteral("[\"qrc:/Icon/Resources/icon/tipsIcon.png\",\"%1\"]").arg(first)));
    ok &= screens::waitReady(viewer.pageHost());
    ok &= screens::saveScreen(&viewer, QStringLiteral("picture-viewer"), kPageDrawMs * 2);
    viewer.hide();
    return ok;
}

// The same dialog where a compositing manager runs: its soft shadow instead of the one-pixel line
// every dialog above shows on this plain X server.
bool withCompositingManager()
{
    // Without xcompmgr on the PATH this picture cannot be made, so the test fails with a warning
    // instead of skipping.
    const QString manager = QStandardPaths::findExecutable(QStringLiteral("xcompmgr"));
    if (manager.isEmpty()) {
        qWarning("screens: xcompmgr is missing (scripts/setup installs it)");
        return false;
    }
    QProcess compositor;
    compositor.start(manager, {});
    // Each wait is bounded to 5 s: first for the process to start, then for compositingActive to
    // report true.
    if (!compositor.waitForStarted(5000) || !QTest::qWaitFor([] { return platform::compositingActive(); }, 5000)) {
        qWarning("screens: the compositing manager did not start");
        return false;
    }
    LeaveRequest away;
    away.move(60, 60);
    away.showFadeIn();
    const bool ok = screens::saveScreen(&away, QStringLiteral("away-composited"), 500);
    away.hide();
    // The compositor is stopped and waited for, so the process does not outlive the test.
    compositor.terminate();
    compositor.waitForFinished(5000);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    web::prepareWebEngine();
    QApplication app(argc, argv);
    bool ok = true;

    // TvMessageBox is a shared instance reused by several pictures below. The long callback text
    // shows how wrapping looks.
    TvMessageBox *box = TvMessageBox::instance();
    box->move(60, 60);
    box->showMessage(QStringLiteral("已向此客服发送指派通知"));
    ok &= screens::saveScreen(box, QStringLiteral("messagebox-plain"));
    box->showCallbackMessage(
        QStringLiteral("您今日尚未进行签到,是否点击签到?请在开始接待玩家之前完成签到，否则本班次的考勤将无法统计。"),
        MessageCallbackType::SignIn);
    ok &= screens::saveScreen(box, QStringLiteral("messagebox-long"));
    box->showMessage(QString());
    box->okClick();

    CloseConfirm *confirm = CloseConfirm::instance();
    confirm->move(60, 60);
    // needSign "0" and "1" give the ordinary and the sign-out confirmation, each pictured.
    confirm->setNeedSign(QStringLiteral("0"));
    confirm->showFadeIn();
    ok &= screens::saveScreen(confirm, QStringLiteral("closeconfirm-ordinary"));
    confirm->setNeedSign(QStringLiteral("1"));
    ok &= screens::saveScreen(confirm, QStringLiteral("closeconfirm-signout"));
    // Players in session: the dialog names them; an option chosen waits for the confirm button.
    confirm->setNeedSign(QStringLiteral("0"));
    confirm->setPlayersInSession(3);
    // The quit option is clicked with three players in session. The count is reset to 0 before the
    // dialog closes.
    confirm->findChild<QRadioButton *>(QStringLiteral("quitRadio"))->click();
    ok &= screens::saveScreen(confirm, QStringLiteral("closeconfirm-players"));
    confirm->setPlayersInSession(0);
    confirm->closeClick();

    // "立即退出" from the tray with players in session asks once.
    box->showCallbackMessage(QStringLiteral("还有3位玩家在会话中，确定退出吗？"), MessageCallbackType::QuitWithPlayers);
    ok &= screens::saveScreen(box, QStringLiteral("messagebox-quit-players"));
    // The timed message lasts 60 s, far longer than the picture takes. okClick closes it.
    box->showTimedMessage(QStringLiteral("上班签到成功,时间:2026-12-16 09:00:12"), 60000, TvMessageBox::Look::Success);
    ok &= screens::saveScreen(box, QStringLiteral("messagebox-attendance-success"));
    box->okClick();

    ChangeService request(QString::fromLatin1(ChangeService::kRequestMode));
    request.move(60, 60);
    request.setPlayer(QStringLiteral("g1___ch___p1"));
    request.setSelfUid(QStringLiteral("me"));
    // Five colleagues in a base64-encoded list. "me" matches setSelfUid, and one nickname is long.
    request.setServerList(base64EncodeText(QStringLiteral(
        R"([{"uid":"me","nickName":"我自己"},{"uid":"c1","nickName":"小李"},{"uid":"c2","nickName":"小王（夜班）"},)"
        R"({"uid":"c3","nickName":"VIP客服 - 一个很长很长的昵称用来看截断"},{"uid":"c4","nickName":"Bob"}])")));
    request.showFadeIn();
    ok &= screens::waitReady(request.pageHost());
    // The page's own $ selects colleague c1 and fills the note, so the picture shows a filled
    // request.
    screens::run(request.pageHost(),
                 QStringLiteral("$('#colleagues li[data-uid=\"c1\"]').click();"
                                "$('#note').val('玩家反馈充值未到账，已核对订单号，请财务组跟进。')"));
    ok &= screens::saveScreen(&request, QStringLiteral("changeservice-request"), kPageDrawMs);
    request.hide();

    ChangeService confirmation(QString::fromLatin1(ChangeService::kConfirmMode));
    confirmation.move(60, 60);
    // After the C++ escapes, the JSON note holds \" pairs and a \n, so the decoded note has double
    // quotes, single quotes and a line break. The raw newline after the note is only whitespace
    // between JSON fields.
    confirmation.setChangeConfirm(QStringLiteral(
        "{\"changeNote\":\"玩家说 \\\"充值没到账\\\"\\n他又说 '已经等了一天'，请跟进\",\n\"serviceNickName\":\"小李\","
        "\"serviceAvatarUrl\":\"\",\"serviceUid\":\"c1\"}"));
    confirmation.showFadeIn();
    ok &= screens::waitReady(confirmation.pageHost());
    ok &= screens::saveScreen(&confirmation, QStringLiteral("changeservice-confirm"), kPageDrawMs);
    // As the service sends it: the player handed over, by role name and game.
    confirmation.setChangeConfirm(QStringLiteral(
        R"({"transferId":7,"playerUid":"dragon___ios___90001","userRoleName":"傲天战神","productCode":"dragon",)"
        R"("productName":"龙之远征","changeNote":"月卡充值后未到账，已核实订单，请帮忙补发",)"
        R"("serviceNickName":"小爱","serviceAvatarUrl":"","serviceUid":"10002"})"));
    ok &= screens::saveScreen(&confirmation, QStringLiteral("changeservice-confirm-player"), kPageDrawMs);
    confirmation.hide();

    // The small windows and the compositing picture run last, each adding its result to ok.
    ok &= smallWindows();
    ok &= withCompositingManager();

    return ok ? 0 : 1;
}
