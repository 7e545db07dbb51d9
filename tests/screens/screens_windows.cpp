// The secondary windows in their typical states: message box, close confirmation, transfer
// request and transfer confirmation.
#include "support/ScreenShot.h"

#include "common/Base64.h"
#include "web/PageHost.h"
#include "web/WebEngineSetup.h"
#include "windows/ChangeService.h"
#include "windows/CloseConfirm.h"
#include "windows/MessageCallbackType.h"
#include "windows/TvMessageBox.h"

#include <QApplication>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

using namespace tarvo;
using namespace tarvo::windows;

namespace {

constexpr int kPageDrawMs = 900;

bool ready(ChangeService &window)
{
    QSignalSpy spy(window.pageHost(), &web::PageHost::ready);
    return window.pageHost()->isReady() || spy.wait(20000);
}

// Runs script in the page and waits until it has run.
void run(ChangeService &window, const QString &script)
{
    QEventLoop loop;
    window.pageHost()->page()->runJavaScript(script, [&loop](const QVariant &) { loop.quit(); });
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    web::prepareWebEngine();
    QApplication app(argc, argv);
    bool ok = true;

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
    confirm->setNeedSign(QStringLiteral("0"));
    confirm->showFadeIn();
    ok &= screens::saveScreen(confirm, QStringLiteral("closeconfirm-ordinary"));
    confirm->setNeedSign(QStringLiteral("1"));
    ok &= screens::saveScreen(confirm, QStringLiteral("closeconfirm-signout"));
    confirm->closeClick();

    ChangeService request(QString::fromLatin1(ChangeService::kRequestMode));
    request.move(60, 60);
    request.setPlayer(QStringLiteral("g1___ch___p1"));
    request.setSelfUid(QStringLiteral("me"));
    request.setServerList(base64EncodeText(QStringLiteral(
        R"([{"uid":"me","nickName":"我自己"},{"uid":"c1","nickName":"小李"},{"uid":"c2","nickName":"小王（夜班）"},)"
        R"({"uid":"c3","nickName":"VIP客服 - 一个很长很长的昵称用来看截断"},{"uid":"c4","nickName":"Bob"}])")));
    request.showFadeIn();
    ok &= ready(request);
    run(request, QStringLiteral("$('#colleagues li[data-uid=\"c1\"]').click();"
                                "$('#note').val('玩家反馈充值未到账，已核对订单号，请财务组跟进。')"));
    ok &= screens::saveScreen(&request, QStringLiteral("changeservice-request"), kPageDrawMs);
    request.hide();

    ChangeService confirmation(QString::fromLatin1(ChangeService::kConfirmMode));
    confirmation.move(60, 60);
    confirmation.setChangeConfirm(QStringLiteral(
        "{\"changeNote\":\"玩家说 \\\"充值没到账\\\"\\n他又说 '已经等了一天'，请跟进\",\n\"serviceNickName\":\"小李\","
        "\"serviceAvatarUrl\":\"\",\"serviceUid\":\"c1\"}"));
    confirmation.showFadeIn();
    ok &= ready(confirmation);
    ok &= screens::saveScreen(&confirmation, QStringLiteral("changeservice-confirm"), kPageDrawMs);

    return ok ? 0 : 1;
}
