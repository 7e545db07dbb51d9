/*
 * Tests the workstation chat path: how typed text, pasted pictures and picked faces become
 * outgoing messages, and how service events and page requests reach the page scripts. ChatFixture
 * builds a ChatController over recording pages and a recording input box. Its environment lambdas
 * supply a fixed clock, agent "a1" in group "g7", send-key mode 1, a session lookup and a
 * temporary picture folder. The fixture wires the shell's change callback to inputEnd, so every
 * setPlain runs the controller's end-of-input handling before the test looks at the pages. The
 * free functions for message keys, text escaping, key mapping, face extraction and message-list
 * preparation are checked on their own.
 */
#include "support/workstation/WorkstationFakes.h"

#include "common/Base64.h"
#include "common/Json.h"
#include "workstation/core/ChatController.h"
#include "workstation/core/ChatInputText.h"
#include "workstation/core/ChatKeyFilter.h"
#include "workstation/core/MessageListPreparer.h"
#include "workstation/core/OutgoingMessage.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::workstation;

namespace {

// Fixed clock value returned by secondsNow, so every sendTime and md5Key in these tests is
// reproducible; its decimal form is the prefix of the digest input in the first test.
constexpr qint64 kNow = 1514764800;
// The uid of the session the fixture starts with as the selected one; most sends and page calls
// are expected to carry it.
const QString kPlayer = QStringLiteral("dragon___ios___1");

// Computes the lowercase hex MD5 of the UTF-8 text here in the test, so keys made by the code
// under test are checked against a separate computation.
QString md5Apart(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Decodes Base64 and parses the bytes as a JSON object; on either failure it warns and returns an
// empty object, so the field comparisons that follow fail instead of crashing.
Json::Object objectOfBase64(const QString &base64)
{
    Json::Object object;
    const auto bytes = base64Decode(base64.toLatin1());
    if (!bytes || !object.parse(Json::view(*bytes)))
        qWarning("argument is not the Base64 of a JSON object");
    return object;
}

// Returns a marker string when the argument is not Base64, so a comparison against the expected
// text fails with a readable value.
QString decodedText(const QString &base64)
{
    return base64DecodeText(base64).value_or(QStringLiteral("<not Base64>"));
}

// A chat controller over recording pages and a recording input box, sending as agent "a1" to the
// selected session.
struct ChatFixture {
    WorkstationState state;
    // Each page records the function calls and scripts the controller sends to it; tests read
    // calls for sendMessage and scripts for everything else.
    fakes::RecordedPage protocol, userList, chat, actionCenter;
    fakes::RecordedChatShell shell;
    PlayerRecord current;
    // Per-session input HTML, keyed by uid, as stored through setPendingInput on each change of
    // the input box.
    QMap<QString, QString> pending;
    // What systemConf answers for "autoTips"; "0" leaves canned-reply lookup to the '#' prefix,
    // and a data row sets "1".
    QString autoTips = QStringLiteral("0");
    // Holds pasted pictures; it is removed with the fixture.
    QTemporaryDir folder;
    std::unique_ptr<ChatController> controller;
    // Numbers pasted files; it is incremented before formatting, so the first paste writes
    // pasted1.jpg and the second pasted2.jpg.
    int pictures = 0;

    ChatFixture()
    {
        // Sends go through only while the connection is marked live; one test clears this to check
        // that nothing is sent.
        state.connectionLive = true;
        current.uid = kPlayer;
        ChatController::Environment environment;
        // Only "autoTips" is answered; every other key gets an empty string.
        environment.systemConf = [this](const QString &key) {
            return key == QLatin1String("autoTips") ? autoTips : QString();
        };
        environment.secondsNow = [] { return kNow; };
        environment.agent = [] {
            api::AgentRecord agent;
            agent.uid = QStringLiteral("a1");
            agent.groupId = QStringLiteral("g7");
            return agent;
        };
        // Send-key mode 1, in which plain Return sends (see the key table).
        environment.sendKeyMode = [] { return 1; };
        environment.currentSession = [this] { return current; };
        // A looked-up session is a colleague only when its uid is the selected one and the
        // selected record is flagged, so a test makes the receiver a colleague by changing current
        // alone.
        environment.session = [this](const QString &uid) {
            PlayerRecord record;
            record.uid = uid;
            record.isService = uid == current.uid && current.isService;
            return record;
        };
        environment.setPendingInput = [this](const QString &uid, const QString &html) { pending[uid] = html; };
        environment.newPicturePath = [this] { return folder.filePath(QStringLiteral("pasted%1.jpg").arg(++pictures)); };
        // Reads the file and Base64-encodes it; a file that cannot be opened yields an empty
        // string.
        environment.pictureBase64 = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(base64Encode(file.readAll())) : QString();
        };
        controller = std::make_unique<ChatController>(
            state, WorkstationPages{&protocol, &userList, &chat, &actionCenter}, shell, environment);
        // The callback dereferences controller, so it is assigned only after the controller
        // exists.
        shell.changed = [this] { controller->inputEnd(); };
    }

    // The OutgoingMessage handed to the protocol page by its last "sendMessage".
    Json::Object lastSent() const
    {
        // Walks the calls from newest to oldest so the most recent sendMessage wins; argument 0 is
        // the Base64 JSON of the message, and an empty object comes back if nothing was sent.
        for (qsizetype i = protocol.calls.size() - 1; i >= 0; --i) {
            if (protocol.calls.at(i).functionName() == QLatin1String("sendMessage"))
                return objectOfBase64(protocol.calls.at(i).arguments().value(0));
        }
        return {};
    }
};

// A 3x2 red picture encoded as PNG in memory; its size is checked again after it has been cached
// to disk.
QByteArray pngBytes()
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Wraps one message in a one-entry JSON array with showType 1 and Base64-encodes it, the input
// shape prepareMessageList expects.
QString listOf(const QString &message)
{
    Json::Object entry;
    entry.set("message", Json::Value(message));
    entry.set("showType", Json::Value(1));
    Json::Array list;
    list.push_back(Json::Value(std::move(entry)));
    return base64EncodeText(Json::qstr(list.write()));
}

// Decodes and parses the prepared list and returns the message of its first entry, or a marker
// string when the result is not a Base64 JSON array.
QString firstMessageOf(const QString &preparedBase64)
{
    Json::Array list;
    const auto bytes = base64Decode(preparedBase64.toLatin1());
    if (!bytes || !list.parse(Json::view(*bytes)))
        return QStringLiteral("<not a list>");
    return Json::text(list.at(0).get<Json::Object>(), "message");
}

} // namespace

class TestWorkstationChat : public QObject {
    Q_OBJECT

private slots:
    // The key is the MD5 of time, receiver and Base64 message joined with no separator:
    // 1514764800, "p1" and "YWJj" give the digest of "1514764800p1YWJj".
    void messageKeyIsTheDigestOfTimeReceiverAndBase64()
    {
        QCOMPARE(OutgoingMessage::keyOf(kNow, QStringLiteral("p1"), QStringLiteral("YWJj")),
                 md5Apart(QStringLiteral("1514764800p1YWJj")));

        // A typed text goes to both pages as one message whose key covers what was sent.
        ChatFixture f;
        // Leading and trailing spaces are dropped and the typed markup is escaped, so "  你好 <b>  "
        // travels as "你好 &lt;b&gt;"; the inner space stays.
        f.shell.setPlain(QStringLiteral("  你好 <b>  "));
        f.controller->sendMessage();
        const Json::Object sent = f.lastSent();
        QCOMPARE(Json::text(sent, "type"), QStringLiteral("1"));
        QCOMPARE(Json::number(sent, "sendTime"), double(kNow));
        QCOMPARE(Json::text(sent, "uid"), QStringLiteral("a1"));
        QCOMPARE(Json::text(sent, "groupId"), QStringLiteral("g7"));
        QCOMPARE(Json::text(sent, "toUid"), kPlayer);
        QCOMPARE(Json::text(sent, "showType"), QStringLiteral("1"));
        // What was typed is text inside the message HTML.
        QCOMPARE(decodedText(Json::text(sent, "message")), QStringLiteral("你好 &lt;b&gt;"));
        // The digest covers the Base64 message field as sent, not the plain text.
        QCOMPARE(Json::text(sent, "md5Key"),
                 md5Apart(QStringLiteral("1514764800") + kPlayer + Json::text(sent, "message")));
        // The second argument of sendMessage is "0" for a player and "1" for a colleague.
        QCOMPARE(f.protocol.calls.last().arguments().value(1), QStringLiteral("0"));
        // The chat page gets the same Base64 payload as the protocol page.
        QCOMPARE(f.chat.calls.last().arguments().value(0), f.protocol.calls.last().arguments().value(0));
        // After a successful send the input box is cleared.
        QVERIFY(f.shell.plain.isEmpty());

        // A colleague gets the colleague flag; an empty input sends nothing and stays as it is.
        f.current.uid = QStringLiteral("a2");
        f.current.isService = true;
        f.shell.setPlain(QStringLiteral("hi"));
        f.controller->sendMessage();
        QCOMPARE(f.protocol.calls.last().arguments().value(1), QStringLiteral("1"));
        const qsizetype calls = f.protocol.calls.size();
        // Input that is only whitespace adds no protocol call and is left in the box unchanged.
        f.shell.setPlain(QStringLiteral(" \n "));
        f.controller->sendMessage();
        QCOMPARE(f.protocol.calls.size(), calls);
        QCOMPARE(f.shell.plain, QStringLiteral(" \n "));
    }

    void typedTextTravelsAsTextInsideTheMessageHtml_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("html");
        QTest::newRow("comparisons") << "a < b & c > d"
                                     << "a &lt; b &amp; c &gt; d";
        QTest::newRow("markup typed") << "<b>bold?</b>"
                                      << "&lt;b&gt;bold?&lt;/b&gt;";
        QTest::newRow("quotes") << "say \"hi\""
                                << "say &quot;hi&quot;";
        QTest::newRow("line breaks") << "one\ntwo\r\nthree"
                                     << "one<br>two<br>three";
        QTest::newRow("editor paragraph") << QStringLiteral("one\u2029two") << "one<br>two";
        QTest::newRow("picture stand-in") << QStringLiteral("x\uFFFCy") << "xy";
        QTest::newRow("a face stays its code") << "[s:3]"
                                               << "[s:3]";
    }

    void typedTextTravelsAsTextInsideTheMessageHtml()
    {
        QFETCH(QString, typed);
        QFETCH(QString, html);
        QCOMPARE(OutgoingMessage::htmlOfTypedText(typed), html);
    }

    // While disconnected a send shows exactly one notice through the shell, runs disconnect() on
    // the user list, calls neither the protocol nor the chat page, and keeps what was typed.
    void sendingWhileDisconnectedKeepsTheInput()
    {
        ChatFixture f;
        f.state.connectionLive = false;
        f.shell.setPlain(QStringLiteral("are you there?"));
        f.controller->sendMessage();
        QCOMPARE(f.shell.done, QStringList{QStringLiteral("message 5000 与服务器断开连接，正在尝试重连")});
        QCOMPARE(f.userList.scripts, QStringList{QStringLiteral("disconnect()")});
        QVERIFY(f.protocol.calls.isEmpty());
        QVERIFY(f.chat.calls.isEmpty());
        QCOMPARE(f.shell.plain, QStringLiteral("are you there?"));

        // The welcome reply is not sent either, and says nothing to the agent.
        f.controller->sendTextToSession(kPlayer, QStringLiteral("welcome"));
        QVERIFY(f.protocol.calls.isEmpty());
        // The done list still holds one entry, so the welcome reply added no second notice.
        QCOMPARE(f.shell.done.size(), 1);
    }

    // sendTextToSession addresses the given uid rather than the selected session, and neither
    // reads nor clears the input box nor asks the shell for anything.
    void welcomeReplyLeavesTheCompositionAlone()
    {
        ChatFixture f;
        f.shell.setPlain(QStringLiteral("half a sentence"));
        f.controller->sendTextToSession(QStringLiteral("dragon___ios___9"),
                                        QStringLiteral("您好，请问有什么可以帮您？"));
        const Json::Object sent = f.lastSent();
        QCOMPARE(Json::text(sent, "toUid"), QStringLiteral("dragon___ios___9"));
        QCOMPARE(decodedText(Json::text(sent, "message")), QStringLiteral("您好，请问有什么可以帮您？"));
        QCOMPARE(f.shell.plain, QStringLiteral("half a sentence"));
        QVERIFY(f.shell.done.isEmpty());
    }

    void pictureMessageIsThePendingHtmlAndTheRemainingText()
    {
        ChatFixture f;
        f.shell.setPlain(QStringLiteral("hi"));
        f.controller->pastePicture();
        f.controller->pastePicture();
        // After two pastes pictureState reads 2; after the send below it reads 1 again.
        QCOMPARE(f.controller->compose().pictureState, 2);
        // Text typed after the pictures stays in the box; only what came before them went into the
        // pending HTML.
        f.shell.setPlain(f.shell.plain + QStringLiteral("ok"));
        const QString first = f.folder.filePath(QStringLiteral("pasted1.jpg"));
        const QString second = f.folder.filePath(QStringLiteral("pasted2.jpg"));
        const auto data = [](const QString &path) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            return QString::fromLatin1(base64Encode(file.readAll()));
        };
        const QString pending = f.controller->compose().pendingPictureHtml;
        // The pending HTML is the text typed before the first paste followed by one tag per
        // picture, in paste order, each built from the file path and that file's Base64.
        QCOMPARE(pending, QStringLiteral("hi") + outgoingPictureTag(first, data(first)) +
                              outgoingPictureTag(second, data(second)));
        // Each tag carries the picture bytes as a data:image/png URL in its truesrc attribute.
        QVERIFY(pending.contains(QStringLiteral("truesrc=\"data:image/png;base64,") + data(second) + u'"'));

        // With pictures pending the message has type "2", and its HTML is the pending HTML plus
        // the text left in the box; afterwards the pending HTML and the box are cleared.
        f.controller->sendMessage();
        const Json::Object sent = f.lastSent();
        QCOMPARE(Json::text(sent, "type"), QStringLiteral("2"));
        // The editor's picture stand-ins and the breaks around them do not travel.
        QCOMPARE(decodedText(Json::text(sent, "message")), pending + QStringLiteral("ok"));
        QCOMPARE(f.controller->compose().pictureState, 1);
        QVERIFY(f.controller->compose().pendingPictureHtml.isEmpty());
        QVERIFY(f.shell.plain.isEmpty());

        // Deleting the last picture before sending makes the rest a plain text message.
        f.shell.setPlain(QStringLiteral("x"));
        f.controller->pastePicture();
        f.shell.setPlain(QStringLiteral("x"));
        QCOMPARE(f.controller->compose().pictureState, 1);
        f.controller->sendMessage();
        QCOMPARE(Json::text(f.lastSent(), "type"), QStringLiteral("1"));
        QCOMPARE(decodedText(Json::text(f.lastSent(), "message")), QStringLiteral("x"));

        // A chosen file goes out at once and the typed text comes back to the box.
        f.shell.chosenFile = first;
        f.shell.setPlain(QStringLiteral("draft"));
        f.controller->selectImageFile();
        QCOMPARE(Json::text(f.lastSent(), "type"), QStringLiteral("2"));
        QCOMPARE(decodedText(Json::text(f.lastSent(), "message")), outgoingPictureTag(first, data(first)));
        QCOMPARE(f.shell.plain, QStringLiteral("draft"));
    }

    // '#' followed by two letters searches for the text after '#'; eleven characters including '#'
    // search nothing; without '#' a search happens only when autoTips is "1", and then it uses the
    // whole text.
    void cannedReplyLookUpWhileTyping_data()
    {
        QTest::addColumn<QString>("autoTips");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("# and two letters") << "0"
                                           << "#ab" << QStringList{"searchHs('ab')"};
        QTest::newRow("eleven characters with #") << "0"
                                                  << "#abcdefghij" << QStringList{};
        QTest::newRow("no # and no automatic tips") << "0"
                                                    << "ab" << QStringList{};
        QTest::newRow("automatic tips") << "1"
                                        << "退款" << QStringList{"searchHs('退款')"};
    }

    void cannedReplyLookUpWhileTyping()
    {
        QFETCH(QString, autoTips);
        QFETCH(QString, typed);
        QFETCH(QStringList, calls);
        ChatFixture f;
        f.autoTips = autoTips;
        f.shell.setPlain(typed);
        QCOMPARE(f.actionCenter.scripts, calls);
        // Every change stores the session's input as its plain text wrapped in one paragraph, for
        // example "<p>#ab</p>".
        QCOMPARE(f.pending.value(kPlayer), QStringLiteral("<p>") + typed + QStringLiteral("</p>"));
    }

    // Rows give the box, key, modifiers, send mode and clipboard-picture flag, then the expected
    // action kind, whether the key is consumed, and the canned-reply code.
    void keyTable_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<int>("code");
        const int input = int(ChatBox::Input);
        const int translation = int(ChatBox::Translation);
        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        const int alt = Qt::AltModifier;
        const int send = ChatKeyAction::Send;
        const int lineBreak = ChatKeyAction::LineBreak;
        const int translate = ChatKeyAction::Translate;
        const int ret = Qt::Key_Return;
        // Return in both send modes: what sends, and every other Return breaks the line.
        QTest::newRow("mode 1 Return") << input << ret << none << 1 << false << send << true << 0;
        QTest::newRow("mode 1 Shift+Return") << input << ret << shift << 1 << false << lineBreak << true << 0;
        QTest::newRow("mode 1 Ctrl+Return") << input << ret << ctrl << 1 << false << lineBreak << true << 0;
        QTest::newRow("mode 1 Ctrl+Shift+Return")
            << input << ret << (ctrl | shift) << 1 << false << lineBreak << true << 0;
        QTest::newRow("mode 1 Alt+Return") << input << ret << alt << 1 << false << send << true << 0;
        QTest::newRow("mode 2 Return") << input << ret << none << 2 << false << lineBreak << true << 0;
        QTest::newRow("mode 2 Shift+Return") << input << ret << shift << 2 << false << lineBreak << true << 0;
        QTest::newRow("mode 2 Ctrl+Return") << input << ret << ctrl << 2 << false << send << true << 0;
        QTest::newRow("mode 2 Ctrl+Shift+Return")
            << input << ret << (ctrl | shift) << 2 << false << lineBreak << true << 0;
        // Keypad Enter is neither mapped nor consumed, so the editor handles it.
        QTest::newRow("keypad Enter") << input << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << false
                                      << int(ChatKeyAction::None) << false << 0;
        QTest::newRow("Tab") << input << int(Qt::Key_Tab) << none << 1 << false << int(ChatKeyAction::FocusTranslation)
                             << true << 0;
        // Ctrl+V is taken over only when the clipboard holds a picture; with text it falls through
        // to the editor.
        QTest::newRow("Ctrl+V with a picture")
            << input << int(Qt::Key_V) << ctrl << 1 << true << int(ChatKeyAction::PastePicture) << true << 0;
        QTest::newRow("Ctrl+V with text")
            << input << int(Qt::Key_V) << ctrl << 1 << false << int(ChatKeyAction::None) << false << 0;
        // F1 to F8 choose canned replies with codes 112 to 119, one per key, and are not consumed;
        // F9 maps to nothing.
        QTest::newRow("F1") << input << int(Qt::Key_F1) << none << 1 << false << int(ChatKeyAction::CannedReply)
                            << false << 112;
        QTest::newRow("F8") << input << int(Qt::Key_F8) << none << 1 << false << int(ChatKeyAction::CannedReply)
                            << false << 119;
        QTest::newRow("F9") << input << int(Qt::Key_F9) << none << 1 << false << int(ChatKeyAction::None) << false << 0;
        // In the translation box Tab returns focus to the chat input, and the key that would send
        // in that mode translates instead.
        QTest::newRow("translation Tab") << translation << int(Qt::Key_Tab) << none << 1 << false
                                         << int(ChatKeyAction::FocusChat) << true << 0;
        QTest::newRow("translation mode 1 Return")
            << translation << ret << none << 1 << false << translate << true << 0;
        QTest::newRow("translation mode 1 Shift+Return")
            << translation << ret << shift << 1 << false << lineBreak << true << 0;
        QTest::newRow("translation mode 2 Return")
            << translation << ret << none << 2 << false << lineBreak << true << 0;
        QTest::newRow("translation mode 2 Ctrl+Return")
            << translation << ret << ctrl << 2 << false << translate << true << 0;
    }

    void keyTable()
    {
        QFETCH(int, box);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, mode);
        QFETCH(bool, picture);
        QFETCH(int, kind);
        QFETCH(bool, consumed);
        QFETCH(int, code);
        // The table stores plain ints, so box and modifiers are cast back to their types before
        // the call.
        const ChatKeyAction action = chatKeyAction(ChatBox(box), key, Qt::KeyboardModifiers(modifiers), mode, picture);
        QCOMPARE(int(action.kind), kind);
        QCOMPARE(action.consumed, consumed);
        QCOMPARE(action.code, code);
    }

    // A face shows as its picture in the input and travels as its code; copy and paste inside the
    // input (and the HTML kept for each session) keep it a face. Other pictures stay stand-ins.
    void facesInTheInputTravelAsTheirCodes()
    {
        // Builds an input with text, two copies of face 3, a no-break space, a line separator, a
        // new block, a pasted picture and face 103.
        QTextDocument typed;
        QTextCursor cursor(&typed);
        cursor.insertText(QStringLiteral("hi "));
        QTextImageFormat face;
        face.setName(chatinput::faceImageName(3));
        cursor.insertImage(face);
        cursor.insertImage(face);
        cursor.insertText(QStringLiteral(" a\u00a0b") + QChar(QChar::LineSeparator) + QStringLiteral("c"));
        cursor.insertBlock();
        QTextImageFormat pasted;
        pasted.setName(QStringLiteral("/tmp/Data/UserFiles/x.jpg"));
        cursor.insertImage(pasted);
        face.setName(chatinput::faceImageName(103));
        cursor.insertImage(face);
        const QString travels = QStringLiteral("hi [s:3][s:3] a b\nc\n\uFFFC[s:103]");
        QCOMPARE(chatinput::text(typed), travels);

        // Round-tripping through HTML keeps the image names, so faces are still recognised after
        // the HTML is restored or pasted as a fragment.
        QTextDocument restored;
        restored.setHtml(typed.toHtml());
        QCOMPARE(chatinput::text(restored), travels);
        QTextDocument pastedInto;
        QTextCursor(&pastedInto).insertFragment(QTextDocumentFragment::fromHtml(typed.toHtml()));
        QCOMPARE(chatinput::text(pastedInto), travels);

        // Face 0's name maps back to 0.
        QCOMPARE(chatinput::faceOfImageName(chatinput::faceImageName(0)), 0);
        // Each of these names maps to -1: number 104, a .gif file, a non-numeric name and a file:
        // URL.
        for (const QString &name : {QStringLiteral("qrc:/Icon/Resources/icon/face/104.jpg"),
                                    QStringLiteral("qrc:/Icon/Resources/icon/face/1.gif"),
                                    QStringLiteral("qrc:/Icon/Resources/icon/face/x.jpg"),
                                    QStringLiteral("file:///Icon/Resources/icon/face/1.jpg")})
            QCOMPARE(chatinput::faceOfImageName(name), -1);
    }

    // A picked face goes in at the cursor after "ok "; the shell records the face being inserted
    // and the face panel being hidden, and the message travels as "ok [s:7]".
    void aPickedFaceGoesToTheCursorAndTravelsAsItsCode()
    {
        ChatFixture f;
        f.shell.setPlain(QStringLiteral("ok "));
        f.controller->selectFaceString(QStringLiteral("7"));
        QVERIFY(f.shell.done.contains(QStringLiteral("face 7")));
        QVERIFY(f.shell.done.contains(QStringLiteral("hide faces")));
        f.controller->sendMessage();
        QCOMPARE(decodedText(Json::text(f.lastSent(), "message")), QStringLiteral("ok [s:7]"));

        // A number that names no face stays the code text the panel gave.
        f.controller->selectFaceString(QStringLiteral("104"));
        QCOMPARE(f.shell.plain, QStringLiteral("[s:104]"));
        QVERIFY(!f.shell.done.contains(QStringLiteral("face 104")));
    }

    // F3 is 112 + 2, so the action center gets selectHsFast('114'), the code the key table gives.
    void functionKeyChoosesACannedReply()
    {
        ChatFixture f;
        f.controller->keyPressed(ChatBox::Input, Qt::Key_F3, Qt::NoModifier, false);
        QCOMPARE(f.actionCenter.scripts, QStringList{QStringLiteral("selectHsFast('114')")});
    }

    void serviceEventsAndPageRequestsReachTheirPages()
    {
        // A second controller over the fixture's pages with only currentSession and
        // playerMessageArrived set, enough for forwarding requests.
        ChatFixture f;
        QStringList log;
        // Drains each page's scripts in a fixed order, protocol, userList, chat, actionCenter, so
        // the log is grouped by page whatever order the calls were made in.
        const auto record = [&] {
            const QList<QPair<QString, fakes::RecordedPage *>> pages{{"protocol", &f.protocol},
                                                                     {"userList", &f.userList},
                                                                     {"chat", &f.chat},
                                                                     {"actionCenter", &f.actionCenter}};
            for (const auto &page : pages) {
                for (const QString &script : page.second->scripts)
                    log << page.first + u' ' + script;
                page.second->scripts.clear();
            }
        };
        bool flashed = false;
        ChatController::Environment environment;
        environment.currentSession = [&] { return f.current; };
        environment.playerMessageArrived = [&] { flashed = true; };
        ChatController chat(f.state, WorkstationPages{&f.protocol, &f.userList, &f.chat, &f.actionCenter}, f.shell,
                            environment);

        chat.pushMessage(QStringLiteral("eyJhIjoxfQ=="));
        // A player's message also triggers the playerMessageArrived callback.
        QVERIFY(flashed);
        chat.pushServiceMessage(QStringLiteral("c2VydmljZQ=="));
        chat.systemGroupMessage(QStringLiteral("Z3JvdXA="));
        chat.loadGroupHistoryMessage(QStringLiteral("2"));
        chat.recGroupMessageList(QStringLiteral("{\"page\":1,\"list\":[]}"));
        chat.messageRecback(QStringLiteral("{\"md5Key\":\"k1\",\"status\":1}"));
        chat.callBackMessage(QStringLiteral("k1"));
        chat.callbackMessageStatus(QStringLiteral("c3RhdHVz"));
        // Single quotes inside arguments reach the page scripts escaped with a backslash, as in
        // 'it\'s urged'.
        chat.putMessageToChat(kPlayer, QStringLiteral("it's urged"), QStringLiteral("1514764800"),
                              QStringLiteral("k2"));
        chat.reminderOrder(kPlayer, QStringLiteral("g9"));
        chat.recSendFormSlot(QStringLiteral("f1"), QStringLiteral("退款'表"));
        chat.showSendFormRec(kPlayer, QStringLiteral("表单已发送"));
        // sendSCore and recSendFormSlot take no uid; the expected scripts show them using the
        // selected session.
        chat.sendSCore();
        chat.searchProblem(QStringLiteral("充值"));
        chat.getUserImage(QStringLiteral("aW1hZ2U="));
        chat.joinConcatToOrder(kPlayer, QStringLiteral("13800000000"));
        record();
        // Grouped by page, each page's calls in the order they were made.
        QCOMPARE(log, QStringList({
                          "protocol loadGroupMessage('2')",
                          "protocol callbackMessage('k1','dragon___ios___1')",
                          "protocol reminderOrder('dragon___ios___1','g9')",
                          "protocol sendForm('dragon___ios___1','f1','退款\\'表')",
                          "protocol sendGetScore('dragon___ios___1')",
                          "userList pushMessage('eyJhIjoxfQ==')",
                          "userList pushServiceMessage('c2VydmljZQ==')",
                          "userList pushGroupMessage('Z3JvdXA=')",
                          "chat pushMessage('eyJhIjoxfQ==')",
                          "chat pushServiceMessage('c2VydmljZQ==')",
                          "chat pushGroupMessage('Z3JvdXA=')",
                          R"(chat setGroupMessage('{\"page\":1,\"list\":[]}'))",
                          R"(chat messageBack('{\"md5Key\":\"k1\",\"status\":1}'))",
                          "chat callbackMessageStatus('c3RhdHVz')",
                          "chat appendMessage('dragon___ios___1','it\\'s urged','1514764800','k2')",
                          "chat sendForm('dragon___ios___1','表单已发送')",
                          "actionCenter searchProblem('充值')",
                          "actionCenter getUserImage('aW1hZ2U=')",
                          "actionCenter setConcat('dragon___ios___1','13800000000')",
                      }));
    }

    // The font file's JSON goes to setFont unchanged, while its name and size fields are also
    // handed to the shell's selectors.
    void chatSettingsFollowTheFontFile()
    {
        ChatFixture f;
        ChatController::Environment environment;
        environment.agent = [] {
            api::AgentRecord agent;
            agent.uid = QStringLiteral("a1");
            agent.token = QStringLiteral("t1");
            agent.avatarUrl = QStringLiteral("http://127.0.0.1/a.png");
            return agent;
        };
        environment.systemConf = [](const QString &key) {
            // waringKeepTime from the system configuration becomes the setWaringTime argument.
            return key == QLatin1String("waringKeepTime") ? QStringLiteral("120") : QString();
        };
        QString font = QStringLiteral("{\"name\":\"宋体\",\"size\":\"12px\"}");
        environment.readFontConf = [&] { return font; };
        environment.serviceBaseUrl = QStringLiteral("http://127.0.0.1:9/");
        ChatController chat(f.state, WorkstationPages{&f.protocol, &f.userList, &f.chat, &f.actionCenter}, f.shell,
                            environment);
        chat.pushChatSettings();
        QCOMPARE(f.chat.scripts, QStringList({R"(setFont('{\"name\":\"宋体\",\"size\":\"12px\"}'))",
                                              "setUserData('a1','t1','http://127.0.0.1/a.png')", "setWaringTime('120')",
                                              "setServiceBaseUrl('http://127.0.0.1:9/')"}));
        QCOMPARE(f.shell.done, QStringList({"font 宋体", "size 12px"}));

        // Without a font file the page keeps its own font and the selectors stay.
        font.clear();
        f.shell.done.clear();
        chat.pushChatSettings();
        // With no font name or size, the shell's selectors are left alone.
        QVERIFY(f.shell.done.isEmpty());
        QCOMPARE(f.chat.scripts.at(4), QStringLiteral("setFont('')"));
    }

    void inlineHistoryPictureIsCachedOnce()
    {
        QTemporaryDir data;
        const QString folder = data.filePath(QStringLiteral("UserImage"));
        const QString message = QStringLiteral("see <img class=\"openImage\" src=\"data:image/png;base64,") +
                                QString::fromLatin1(pngBytes().toBase64()) + QStringLiteral("\"> here");
        // The picture is cached under the MD5 of the whole message text with a .png suffix, and
        // the message then points at it through a file URL.
        const QString file = QDir(folder).absoluteFilePath(md5Apart(message) + QStringLiteral(".png"));
        const QString address = QUrl::fromLocalFile(file).toString();

        // The first preparation decodes the data URL, writes the file and replaces the src; the
        // decoded list contains no tab or newline bytes.
        const QString first = prepareMessageList(listOf(message), folder);
        QCOMPARE(firstMessageOf(first),
                 QStringLiteral("<img  class=\"openImage\"  src=\"") + address + QStringLiteral("\"> "));
        QImage saved(file);
        QCOMPARE(saved.size(), QSize(3, 2));
        const auto prepared = base64Decode(first.toLatin1());
        QVERIFY(prepared && !prepared->contains('\t') && !prepared->contains('\n'));

        // The file is there now: it is used as it is, not decoded and written again.
        QFile marker(file);
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write("kept");
        marker.close();
        QCOMPARE(firstMessageOf(prepareMessageList(listOf(message), folder)),
                 QStringLiteral("<img class=\"openImage\"  src=\"") + address + QStringLiteral("\">"));
        QVERIFY(marker.open(QIODevice::ReadOnly));
        QCOMPARE(marker.readAll(), QByteArray("kept"));
    }

    // Rows that are not a Base64 JSON array: empty text, an object, Base64 of non-JSON, and a JSON
    // array that is not Base64.
    void messageListThatIsNoArrayPassesUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("object") << base64EncodeText(QStringLiteral("{\"message\":\"<img src=x>\"}"));
        QTest::newRow("not JSON") << base64EncodeText(QStringLiteral("<img src=\"data:image/png;base64,AAAA\">"));
        QTest::newRow("not Base64") << QStringLiteral("[{\"message\":1}]");
    }

    void messageListThatIsNoArrayPassesUnchanged()
    {
        QFETCH(QString, text);
        QTemporaryDir data;
        // Each row comes back unchanged, and the picture folder is never created.
        QCOMPARE(prepareMessageList(text, data.filePath(QStringLiteral("UserImage"))), text);
        QVERIFY(!QDir(data.filePath(QStringLiteral("UserImage"))).exists());
    }

    // Base64 that decodes to bytes which are no picture logs a warning and leaves the message
    // exactly as it was.
    void undecodablePictureLeavesTheMessage()
    {
        QTemporaryDir data;
        const QString message = QStringLiteral("<img src=\"data:image/png;base64,bm90IGEgcGljdHVyZQ==\">");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not readable or not saved")));
        QCOMPARE(firstMessageOf(prepareMessageList(listOf(message), data.path())), message);
    }
};

// Runs the tests under a core application without a GUI application object.
QTEST_GUILESS_MAIN(TestWorkstationChat)
#include "tst_workstation_chat.moc"
