// The chat page in the main window with a conversation of every line kind: a player's history
// (notice, player and own lines, rating, form), live lines with recognised numbers and faces,
// delivery marks, a colleague's pane and the group chat.
#include "support/MainWindowSetup.h"
#include "support/PageScript.h"
#include "support/ScreenShot.h"

#include "common/Base64.h"
#include "web/PageHost.h"
#include "web/WebEngineSetup.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/WorkstationForm.h"
#include "workstation/core/ChatController.h"
#include "workstation/core/OutgoingMessage.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <QTextEdit>

using namespace tarvo;
using namespace tarvo::screens;
using namespace tarvo::workstation;

int main(int argc, char **argv)
{
    web::prepareWebEngine();
    QApplication app(argc, argv);
    // Runs without a service. Each saveScreen result is ANDed into ok, so any failed shot gives
    // exit code 1.
    const OfflineDesk desk;
    TarvoDesk_Service &window = desk.window();
    bool ok = desk.ready();

    web::PageHost *list = window.userListPage();
    web::PageHost *chat = window.chatPage();
    const QString player = QStringLiteral("dragon___ios___90001");
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Turns minutes ago into epoch seconds as text: at(40) is now minus 2400.
    const auto at = [now](int minutesAgo) { return QString::number(now - minutesAgo * 60); };

    // The player is added to the user list page first. The chat page then gets the same uid
    // together with its history.
    base64Call(
        list, QStringLiteral("createPlayer"),
        {QStringLiteral(R"({"userRoleName":"傲天战神","uid":"%1","productCode":"dragon","isService":false,)"
                        R"("userOnline":true,"deviceName":"","deviceOs":"iPhone OS 17","noteName":"","taged":false,)"
                        R"("canPush":false,"isVip":false,"vipLevelName":"","iconUrl":"","noReadNum":0})")
             .arg(player)});
    // %1 is the player's uid, and %2 to %6 are 40, 38, 37, 35 and 30 minutes ago. Entries 4 and 5
    // share a time, and so do 6 and 7. Lines sent from 10002, the agent's uid in the sends below,
    // are the agent's own. Entry 2 is the player's line, and entry 7 from the player has showType
    // 3.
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
    // The history travels as a base64-encoded string in messageList, not as a nested array.
    base64Call(chat, QStringLiteral("createPlayer"),
               {QStringLiteral(R"({"uid":"%1","userOnline":true,"messageList":"%2"})")
                    .arg(player, base64EncodeText(history))});
    // The live line carries a face code, a phone number and an email, three minutes ago.
    base64Call(chat, QStringLiteral("pushMessage"),
               {QStringLiteral(R"({"uid":"%1","showType":1,"productCode":"dragon","sendTime":%2,)"
                               R"("message":"还是没到[s:12] 我的电话13812345678，邮箱 wang.li@example.com"})")
                    .arg(player, at(3))});
    // Three own messages keyed s1 to s3. The messageBack calls below mark s1 online and s2
    // offline, and leave s3 without a mark.
    const QString sends[][2] = {{QStringLiteral("s1"), QStringLiteral("已经为您补发，请重新登录游戏查看[s:1]")},
                                {QStringLiteral("s2"), QStringLiteral("如果还有问题\n请随时联系我们")},
                                {QStringLiteral("s3"), QStringLiteral("稍等，正在为您核实")}};
    for (const auto &send : sends)
        base64Call(chat, QStringLiteral("sendMessage"),
                   {QStringLiteral(R"({"type":"1","sendTime":%1,"uid":"10002","toUid":"%2","md5Key":"%3",)"
                                   R"("groupId":"","message":"%4","showType":"1"})")
                        .arg(at(1), player, send[0], base64EncodeText(send[1]))});
    literalCall(
        chat, QStringLiteral("messageBack"),
        {QStringLiteral(R"({"messageKey":"s1","recTime":%1,"status":"online","playerUid":"%2"})").arg(at(1), player)});
    literalCall(
        chat, QStringLiteral("messageBack"),
        {QStringLiteral(R"({"messageKey":"s2","recTime":%1,"status":"offline","playerUid":"%2"})").arg(at(0), player)});

    selectSession(window, player);
    literalCall(chat, QStringLiteral("hidePlayerDetail"), {QStringLiteral("1")});
    window.show();
    ok &= screens::saveScreen(&window, QStringLiteral("chat-player"), 1500);

    // The chat input: a face picked from the panel shows as its picture where the cursor stands;
    // then a picture pasted from the clipboard, and the agent's line once it is sent.
    QTextEdit *input = window.form().chatInputBox;
    // The cursor goes to the end of the text, so the face chosen next lands after it, and " 请稍等"
    // follows the face.
    input->setPlainText(QStringLiteral("好的，马上为您处理"));
    input->moveCursor(QTextCursor::End);
    window.chat().selectFaceString(QStringLiteral("14"));
    input->insertPlainText(QStringLiteral(" 请稍等"));
    ok &= screens::saveScreen(&window, QStringLiteral("chat-input-face"), 300);
    input->clear();
    // A gradient sky, a green ellipse centred below the bottom edge (y 170 in a 140 px image) so
    // only its top arc shows as a hill, and a sun at (190,40).
    QImage pasted(240, 140, QImage::Format_RGB32);
    {
        QPainter painter(&pasted);
        QLinearGradient sky(0, 0, 0, 140);
        sky.setColorAt(0, QColor(120, 180, 240));
        sky.setColorAt(1, QColor(230, 240, 250));
        painter.fillRect(pasted.rect(), sky);
        painter.setBrush(QColor(70, 150, 80));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(80, 170), 140, 70);
        painter.setBrush(QColor(250, 200, 60));
        painter.drawEllipse(QPoint(190, 40), 22, 22);
    }
    QGuiApplication::clipboard()->setImage(pasted);
    input->setFocus();
    input->insertPlainText(QStringLiteral("您看是这个界面吗"));
    // The input has focus, so Ctrl+V pastes the clipboard image after the typed text.
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    ok &= screens::saveScreen(&window, QStringLiteral("chat-input-picture"), 300);
    // The agent's line of that message, as the send button hands it to the chat page (the screens
    // have no service, so the page is called the way the chat controller calls it).
    const OutgoingMessage sent = OutgoingMessage::build(OutgoingMessage::kWithPictures, now, QStringLiteral("10002"),
                                                        QString(), player, window.chat().compose().pendingPictureHtml);
    input->clear();
    // The built message's JSON is passed as the single argument, the same way the hand-written
    // sends above are passed.
    base64Call(chat, QStringLiteral("sendMessage"), {QString::fromStdString(sent.json())});
    ok &= screens::saveScreen(&window, QStringLiteral("chat-picture-sent"), 1200);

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
                    .arg(at(5), base64EncodeText(QStringLiteral("好的，谢谢")))});
    // Two group lines from 10004 at 20 and 19 minutes ago. The agent's reply goes to "system", the
    // uid that the group session is selected by below.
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
                    .arg(at(18), base64EncodeText(QStringLiteral("收到")))});
    selectSession(window, QStringLiteral("10003"), true);
    literalCall(chat, QStringLiteral("hidePlayerDetail"), {QStringLiteral("0")});
    ok &= screens::saveScreen(&window, QStringLiteral("chat-colleague"), 600);

    selectSession(window, QStringLiteral("system"), true);
    ok &= screens::saveScreen(&window, QStringLiteral("chat-group"), 600);
    // ok is true only if the desk was ready and every screenshot was saved.
    return ok ? 0 : 1;
}
