// The chat page in the main window with a conversation of every line kind: a player's history
// (notice, player and own lines, rating, form), live lines with recognised numbers and faces,
// delivery marks, a colleague's pane and the group chat.
#include "support/ScreenShot.h"

#include "api/QApi.h"
#include "web/PageCall.h"
#include "web/PageHost.h"
#include "web/WebEngineSetup.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/WorkstationController.h"

#include <QApplication>
#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::workstation;

namespace {

bool ready(web::PageHost *page)
{
    QSignalSpy spy(page, &web::PageHost::ready);
    return page->isReady() || spy.wait(30000);
}

// A page function whose arguments are Base64 texts (JSON members written by hand below).
void base64Call(web::PageHost *page, const QString &name, const QStringList &args)
{
    web::PageCall call(name);
    for (const QString &arg : args)
        call.base64(arg);
    page->call(call);
}

void literalCall(web::PageHost *page, const QString &name, const QStringList &args)
{
    web::PageCall call(name);
    for (const QString &arg : args)
        call.literal(arg);
    page->call(call);
}

QString b64(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

} // namespace

int main(int argc, char **argv)
{
    web::prepareWebEngine();
    QApplication app(argc, argv);
    QTemporaryDir dir;

    api::DeploymentSettings settings;
    settings.serviceBaseUrl = QStringLiteral("http://127.0.0.1:9/");
    settings.portalBaseUrl = QStringLiteral("http://127.0.0.1:9/portal/");
    settings.socketUrl = QStringLiteral("http://127.0.0.1");
    settings.socketPort = QStringLiteral("9");
    api::QApi api(settings, api::DataFolder(dir.filePath(QStringLiteral("Data"))),
                  dir.filePath(QStringLiteral("password.key")));

    api::AgentRecord agent;
    agent.username = QStringLiteral("alice");
    agent.nickName = QStringLiteral("小爱");
    agent.uid = QStringLiteral("10002");
    agent.token = QStringLiteral("token");
    agent.companyId = QStringLiteral("1001");

    TarvoDesk_Service window(api);
    window.setLoginData(QString(), QString(), agent);
    window.move(0, 0);
    window.resize(1425, 900);
    bool ok = ready(window.userListPage()) && ready(window.chatPage()) && ready(window.actionCenterPage());
    window.controller().checkAuthSuccess(QStringLiteral("yes"));

    web::PageHost *list = window.userListPage();
    web::PageHost *chat = window.chatPage();
    const QString player = QStringLiteral("dragon___ios___90001");
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const auto at = [now](int minutesAgo) { return QString::number(now - minutesAgo * 60); };

    base64Call(
        list, QStringLiteral("createPlayer"),
        {QStringLiteral(R"({"userRoleName":"傲天战神","uid":"%1","productCode":"dragon","isService":false,)"
                        R"("userOnline":true,"deviceName":"","deviceOs":"iPhone OS 17","noteName":"","taged":false,)"
                        R"("canPush":false,"isVip":false,"vipLevelName":"","iconUrl":"","noReadNum":0})")
             .arg(player)});
    const QString history =
        QStringLiteral(
            R"([{"id":1,"showType":2,"sendUid":"","message":"您好，您已接入客服，请描述您的问题","time":%2,"backTime":0,"messageKey":""},)"
            R"({"id":2,"showType":1,"sendUid":"%1","message":"你好，我昨天充值的月卡一直没到账[s:5]","time":%3,"backTime":0,"messageKey":""},)"
            R"({"id":3,"showType":1,"sendUid":"10002","message":"您好，麻烦提供一下订单号，我帮您查询","time":%4,"backTime":0,"messageKey":"h3"},)"
            R"({"id":4,"showType":1,"sendUid":"%1","message":"订单号是98720151234567890123456783","time":%5,"backTime":0,"messageKey":""},)"
            R"({"id":5,"showType":1,"sendUid":"10002","message":"这条消息已撤回","time":%5,"backTime":%5,"messageKey":"h5"},)"
            R"({"id":6,"showType":4,"sendUid":"10002","message":"<div><b>充值问题反馈表</b><p>角色名：傲天战神　区服：一区 烈焰</p><img src=\"/static/im_image/saveForm.png\"> 已保存</div>","time":%6,"backTime":0,"messageKey":""},)"
            R"({"id":7,"showType":3,"sendUid":"%1","message":"5","time":%6,"backTime":0,"messageKey":""}])")
            .arg(player, at(40), at(38), at(37), at(35), at(30));
    base64Call(chat, QStringLiteral("createPlayer"),
               {QStringLiteral(R"({"uid":"%1","userOnline":true,"messageList":"%2"})").arg(player, b64(history))});
    base64Call(chat, QStringLiteral("pushMessage"),
               {QStringLiteral(R"({"uid":"%1","showType":1,"productCode":"dragon","sendTime":%2,)"
                               R"("message":"还是没到[s:12] 我的电话13812345678，邮箱 wang.li@example.com"})")
                    .arg(player, at(3))});
    const QString sends[][2] = {{QStringLiteral("s1"), QStringLiteral("已经为您补发，请重新登录游戏查看[s:1]")},
                                {QStringLiteral("s2"), QStringLiteral("如果还有问题\n请随时联系我们")},
                                {QStringLiteral("s3"), QStringLiteral("稍等，正在为您核实")}};
    for (const auto &send : sends)
        base64Call(chat, QStringLiteral("sendMessage"),
                   {QStringLiteral(R"({"type":"1","sendTime":%1,"uid":"10002","toUid":"%2","md5Key":"%3",)"
                                   R"("groupId":"","message":"%4","showType":"1"})")
                        .arg(at(1), player, send[0], b64(send[1]))});
    literalCall(
        chat, QStringLiteral("messageBack"),
        {QStringLiteral(R"({"messageKey":"s1","recTime":%1,"status":"online","playerUid":"%2"})").arg(at(1), player)});
    literalCall(
        chat, QStringLiteral("messageBack"),
        {QStringLiteral(R"({"messageKey":"s2","recTime":%1,"status":"offline","playerUid":"%2"})").arg(at(0), player)});

    for (web::PageHost *page : {list, chat, window.actionCenterPage()})
        literalCall(page, QStringLiteral("selectPlayer"), {player, QStringLiteral("0")});
    literalCall(chat, QStringLiteral("hidePlayerDetail"), {QStringLiteral("1")});
    window.show();
    ok &= screens::saveScreen(&window, QStringLiteral("chat-player"), 1500);

    // A colleague and the group chat.
    base64Call(list, QStringLiteral("createService"),
               {QStringLiteral(R"({"userRoleName":"小波","uid":"10003","avatarUrl":"","isService":true})")});
    base64Call(chat, QStringLiteral("createService"), {QStringLiteral(R"({"uid":"10003"})")});
    base64Call(
        chat, QStringLiteral("pushServiceMessage"),
        {QStringLiteral(R"({"sendUid":"10003","sendNickName":"小波","sendUsername":"bob","sendAvatarUrl":"",)"
                        R"("showType":1,"message":"这个玩家的补单我已经提交了[s:20]","sendTime":%1,"productCode":""})")
             .arg(at(6))});
    base64Call(chat, QStringLiteral("sendMessage"),
               {QStringLiteral(R"({"type":"1","sendTime":%1,"uid":"10002","toUid":"10003","md5Key":"c1",)"
                               R"("groupId":"","message":"%2","showType":"1"})")
                    .arg(at(5), b64(QStringLiteral("好的，谢谢")))});
    base64Call(
        chat, QStringLiteral("pushGroupMessage"),
        {QStringLiteral(
             R"({"uid":"10004","nickName":"老板","avatarUrl":"","showType":2,"message":"今晚维护延长一小时","sendTime":%1})")
             .arg(at(20))});
    base64Call(chat, QStringLiteral("pushGroupMessage"),
               {QStringLiteral(R"({"uid":"10004","nickName":"老板","avatarUrl":"","showType":1,)"
                               R"("message":"大家注意：\n维护公告已经发出","sendTime":%1})")
                    .arg(at(19))});
    base64Call(chat, QStringLiteral("sendMessage"),
               {QStringLiteral(R"({"type":"1","sendTime":%1,"uid":"10002","toUid":"system","md5Key":"g1",)"
                               R"("groupId":"","message":"%2","showType":"1"})")
                    .arg(at(18), b64(QStringLiteral("收到")))});
    for (web::PageHost *page : {list, chat, window.actionCenterPage()})
        literalCall(page, QStringLiteral("selectPlayer"), {QStringLiteral("10003"), QStringLiteral("1")});
    literalCall(chat, QStringLiteral("hidePlayerDetail"), {QStringLiteral("0")});
    ok &= screens::saveScreen(&window, QStringLiteral("chat-colleague"), 600);

    for (web::PageHost *page : {list, chat, window.actionCenterPage()})
        literalCall(page, QStringLiteral("selectPlayer"), {QStringLiteral("system"), QStringLiteral("1")});
    ok &= screens::saveScreen(&window, QStringLiteral("chat-group"), 600);
    return ok ? 0 : 1;
}
