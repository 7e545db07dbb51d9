#include "support/BackendProcess.h"
#include "support/PlayerConsole.h"
#include "support/SentPicture.h"
#include "support/TestFiles.h"
#include "support/WebTest.h"
#include "support/desk/SignedInDesk.h"
#include "web/PageHost.h"
#include "windows/player/InputTag.h"
#include "windows/small/FacePanel.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/WorkstationForm.h"
#include "workstation/core/ChatInputText.h"
#include "workstation/core/NotificationsController.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/WorkstationController.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QWebEnginePage>

#include <functional>

using namespace tarvo;
using namespace tarvo::workstation;

namespace {

constexpr int kPlayersMs = 60000; // the service offers waiting players every few seconds
constexpr int kReconnectMs = 60000;

// Text nodes of the page (scripts and styles left out) whose trimmed text is exactly the given one;
// the texts of this test hold no quote or backslash.
QString countScript(const QString &text)
{
    return QStringLiteral("(function (want) { var n = 0, w = document.createTreeWalker(document.body, "
                          "NodeFilter.SHOW_TEXT);"
                          "  while (w.nextNode()) { var p = w.currentNode.parentNode.nodeName;"
                          "    if (p !== 'SCRIPT' && p !== 'STYLE' && w.currentNode.data.trim() === want) n++; }"
                          "  return n; })('%1')")
        .arg(text);
}

// One workstation of an account, with its own data folder, and what its agent does in the chat.
struct Desk {
    QString account;
    QString password;
    SignedInDesk signedIn;

    TarvoDesk_Service *window() const { return signedIn.window(); }
    QWebEnginePage *chat() const { return window()->chatPage()->page(); }

    int count(const QString &text) const { return evaluate(chat(), countScript(text)).toInt(); }

    // Types text into the chat input box and presses the send button, as the agent does.
    void write(const QString &text) const
    {
        QTextEdit *input = window()->form().chatInputBox;
        input->setFocus();
        input->setPlainText(text);
        QTest::mouseClick(window()->form().sendButton, Qt::LeftButton);
    }

    // The message key of the agent's own line holding text ("" when there is none).
    QString ownLineKey(const QString &text) const
    {
        return evaluate(chat(), QStringLiteral("(function () { var found = '';"
                                               "  document.querySelectorAll('[id^=userKey_]').forEach(function (e) {"
                                               "    if (e.textContent.indexOf('%1') >= 0) found = e.id.slice(8); });"
                                               "  return found; })()")
                                    .arg(text))
            .toString();
    }

    // The tool tip of the delivery mark of an own line.
    QString deliveryMark(const QString &key) const
    {
        return evaluate(chat(),
                        QStringLiteral("(function () { var e = document.getElementById('messageStatus%1');"
                                       "  return e ? (e.title || e.getAttribute('data-tip') || '') : 'none'; })()")
                            .arg(key))
            .toString();
    }
};

} // namespace

// Conversations through the real pages and the reference back end: a scripted player and the agent
// write to each other (text and pictures), receipts and recalls reach the chat page, two
// workstations talk in the group chat, and a back end that dies and comes back loses no line and
// shows none twice.
class WorkstationChatTest : public QObject {
    Q_OBJECT

    BackendProcess m_backend;
    QTemporaryDir m_dir;
    Desk m_alice{QStringLiteral("alice"), QStringLiteral("alice123"), {}};
    Desk m_bob{QStringLiteral("bob"), QStringLiteral("bob123"), {}};
    PlayerConsole m_player;
    QString m_playerUid;

    void openDesk(Desk &desk)
    {
        desk.signedIn.open(backendSettings(m_backend), m_dir.filePath(desk.account));
        // Online at once, no automatic selection; its own hot key so the two desks do not compete.
        QVERIFY(desk.signedIn.writeSystemConf(desk.account,
                                              QStringLiteral(R"({"autoSelect":"0","autoRelyUsed":"0","autoAfk":"0",)"
                                                             R"("closeSet":"1","restartLastPlayer":"1",)"
                                                             R"("useGetMessageHotKeyVal":"Ctrl + Alt + %1"})")
                                                  .arg(desk.account == QLatin1String("alice") ? u'M' : u'N')));
        QVERIFY(desk.signedIn.signIn(desk.account, desk.password));
    }

    void closeDesk(Desk &desk) { desk.signedIn.close(); }

    void selectPlayer() { m_alice.window()->sessions().selectPlayer(m_playerUid); }

    static windows::FacePanel *visibleFacePanel()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *panel = qobject_cast<windows::FacePanel *>(widget); panel && panel->isVisible())
                return panel;
        return nullptr;
    }

    // Sends with `send` a message carrying `picture` (and `text`, when given): the player gets one
    // agent line with one picture tag, uploaded once, whose shown address is the uploaded picture
    // with the picture's pixels; the agent's own line shows the picture; neither carries U+FFFC.
    void checkPictureArrives(const QImage &picture, const QString &text, const std::function<void()> &send)
    {
        const int uploads = m_backend.uploadedPictures();
        const int before = m_player.agentLines().filter(QStringLiteral("<img")).size();
        send();
        QString sent;
        QTRY_VERIFY_WITH_TIMEOUT(m_player.agentLines().filter(QStringLiteral("<img")).size() > before, kAnswerMs);
        sent = m_player.agentLines().filter(QStringLiteral("<img")).constLast();
        QCOMPARE(sent.count(QLatin1String("<img")), 1);
        QVERIFY2(!sent.contains(QChar::ObjectReplacementCharacter) && !sent.contains(QLatin1String("&#65532;")),
                 qPrintable(sent.left(300)));
        if (!text.isEmpty())
            QVERIFY2(sent.startsWith(text), qPrintable(sent.left(300)));
        QCOMPARE(m_backend.uploadedPictures(), uploads + 1);
        const QString shown = sentpicture::shownAddress(sent);
        QVERIFY2(shown.startsWith(m_backend.serviceBaseUrl().toString() + QStringLiteral("apiForFile/getPlayerFiles")),
                 qPrintable(sent.left(300)));
        const QString difference = sentpicture::differs(sentpicture::download(QUrl(shown), kAnswerMs), picture);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // The agent's last own line: the picture loaded at its size, and no stand-in in its text.
        const QString ownLine =
            QStringLiteral("(function () { var lines = document.querySelectorAll('[id^=userKey_]');"
                           "  var line = lines[lines.length - 1], img = line && line.querySelector('.say-bubble img');"
                           "  if (!img || !img.complete) return 'waiting';"
                           "  if (line.textContent.indexOf('\\uFFFC') >= 0) return 'stand-in in the text';"
                           "  if (img.dataset.failed || img.src.indexOf('im_image') >= 0) return 'broken: ' + img.src;"
                           "  return img.naturalWidth + 'x' + img.naturalHeight; })()");
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(m_alice.chat(), ownLine).toString(),
                                  QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height()), kAnswerMs);
        // The pane followed the line to its end: the whole picture is in view.
        const QString paneEnd =
            QStringLiteral("(function () { var pane = [...document.querySelectorAll('.say-pane')].find(function (p) {"
                           "  return !p.hidden; });"
                           "  return pane.scrollHeight - pane.scrollTop - pane.clientHeight; })()");
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(m_alice.chat(), paneEnd).toInt() <= 1, kAnswerMs);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const tarvo::Status started = m_backend.start();
        QVERIFY2(started, qPrintable(started.error()));
        openDesk(m_alice);
    }

    void cleanupTestCase()
    {
        closeDesk(m_bob);
        closeDesk(m_alice);
    }

    void aPlayerLineReachesTheChatPage()
    {
        QVERIFY(m_player.start(m_backend.socketPort()));
        m_playerUid =
            m_player.join(QStringLiteral("c") + QString::number(QDateTime::currentMSecsSinceEpoch()), kAnswerMs);
        QVERIFY2(!m_playerUid.isEmpty(), qPrintable(m_player.errors() + m_player.failures()));
        m_player.say(QStringLiteral("玩家的第一句话"));
        QTRY_VERIFY_WITH_TIMEOUT(m_alice.window()->sessions().sessions().contains(m_playerUid), kPlayersMs);
        selectPlayer();
        QTRY_COMPARE_WITH_TIMEOUT(m_alice.count(QStringLiteral("玩家的第一句话")), 1, kAnswerMs);

        // A line written while the pane is open arrives as it is written.
        m_player.say(QStringLiteral("second line"));
        QTRY_COMPARE_WITH_TIMEOUT(m_alice.count(QStringLiteral("second line")), 1, kAnswerMs);
    }

    // The chat page's look-up links reach the main window through the chat page's own bridge: the
    // agent clicks each recognised text of a player's line (a phone number, an order number, one
    // that begins with "1", an e-mail address) and the look-up window shows what the service knows
    // of it.
    void eachRecognisedTextInALineOpensItsLookUp()
    {
        QVERIFY(!m_playerUid.isEmpty());
        selectPlayer();
        const QString phone = QStringLiteral("13812345678");
        const QString delivered = QStringLiteral("88620151210000000000064801"); // an order of the seed
        const QString unknownOrder = QStringLiteral("13320145678901234567890120");
        const QString mail = QStringLiteral("wang.li@example.com");
        m_player.say(QStringLiteral("电话 %1，订单 %2 和 %3，邮箱 %4").arg(phone, delivered, unknownOrder, mail));
        const QString links =
            QStringLiteral("(function () { var lines = document.querySelectorAll('.say-pane:not([hidden]) .say-line');"
                           "  var last = lines[lines.length - 1]; if (!last) return '';"
                           "  return Array.prototype.map.call(last.querySelectorAll('.say-link'), function (a) {"
                           "    return a.dataset.type + ' ' + a.dataset.value; }).join(','); })()");
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(m_alice.chat(), links).toString(),
                                  QStringList({QStringLiteral("1 ") + phone, QStringLiteral("2 ") + delivered,
                                               QStringLiteral("2 ") + unknownOrder, QStringLiteral("3 ") + mail})
                                      .join(u','),
                                  kAnswerMs);

        const struct {
            const char *type;
            QString value;
            const char *title;
            const char *content; // script over the look-up page
            QString expected;
        } cases[] = {
            {"1", phone, "电话往来显示", "$('#result .lookup-text').text()", QStringLiteral("中国移动 广东")},
            {"2", delivered, "订单小助手",
             "$('#result .is-success').map(function () { return $(this).text(); }).get().join(',')",
             QStringLiteral("成功,成功")},
            {"2", unknownOrder, "订单小助手", "$('#result').text()", QStringLiteral("该游戏下没有此订单")},
            {"3", mail, "快捷小邮箱", "$('#result').text()", QStringLiteral("无邮件往来记录")},
        };
        const auto lookUp = []() -> windows::InputTag * {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *window = qobject_cast<windows::InputTag *>(widget); window && window->isVisible())
                    return window;
            return nullptr;
        };
        for (const auto &lookUpCase : cases) {
            const QString selector = QStringLiteral(".say-pane:not([hidden]) .say-line:last-child "
                                                    ".say-link[data-type=\"%1\"][data-value=\"%2\"]")
                                         .arg(QLatin1String(lookUpCase.type), lookUpCase.value);
            QVERIFY2(clickInPage(m_alice.window()->chatPage(), selector), qPrintable(selector));
            QTRY_VERIFY_WITH_TIMEOUT(lookUp(), kAnswerMs);
            windows::InputTag *window = lookUp();
            QTRY_COMPARE_WITH_TIMEOUT(pageText(window->pageHost(), QStringLiteral("$('#value').text()")),
                                      lookUpCase.value, kAnswerMs);
            QCOMPARE(window->title(), QString::fromUtf8(lookUpCase.title));
            QTRY_COMPARE_WITH_TIMEOUT(pageText(window->pageHost(), QLatin1String(lookUpCase.content)),
                                      lookUpCase.expected, kAnswerMs);
        }
        lookUp()->closeClick();
    }

    void theAgentsTextReachesThePlayerWithItsReceipt()
    {
        QVERIFY(!m_playerUid.isEmpty());
        selectPlayer();
        m_alice.write(QStringLiteral("agent says hello"));
        QTRY_VERIFY_WITH_TIMEOUT(m_player.agentLines().contains(QStringLiteral("agent says hello")), kAnswerMs);
        QVERIFY(m_alice.window()->form().chatInputBox->toPlainText().isEmpty());

        const QString key = m_alice.ownLineKey(QStringLiteral("agent says hello"));
        QCOMPARE(key.size(), 32);
        QTRY_COMPARE_WITH_TIMEOUT(m_alice.deliveryMark(key), QStringLiteral("已在线送达"), kAnswerMs);
    }

    void whatEitherSideTypesArrivesAsTyped()
    {
        QVERIFY(!m_playerUid.isEmpty());
        selectPlayer();
        const QStringList typed{QStringLiteral("a < b & c > d"), QStringLiteral("<b>bold?</b>")};
        for (const QString &text : typed) {
            // The player's characters, never entities and never markup, in the agent's chat page.
            m_player.say(text);
            QTRY_COMPARE_WITH_TIMEOUT(m_alice.count(text), 1, kAnswerMs);
            // The agent's: her own line shows them, and the player gets them as text of the HTML.
            m_alice.write(text);
            QTRY_COMPARE_WITH_TIMEOUT(m_alice.count(text), 2, kAnswerMs);
            QTRY_VERIFY_WITH_TIMEOUT(m_player.agentLines().contains(text.toHtmlEscaped()), kAnswerMs);
        }
        QCOMPARE(evaluate(m_alice.chat(), QStringLiteral("document.querySelectorAll('.say-bubble b').length")).toInt(),
                 0);
    }

    // A picture pasted into the input: uploaded once, the player shown the uploaded address of a
    // picture with the pasted pixels, the agent's own line the same picture, and no editor stand-in
    // on either side.
    void aPastedPictureReachesBothSidesAsThePicture()
    {
        QVERIFY(!m_playerUid.isEmpty());
        selectPlayer();
        const QImage picture = sentpicture::blocks(QSize(300, 200));
        QGuiApplication::clipboard()->setImage(picture);
        QTextEdit *input = m_alice.window()->form().chatInputBox;
        input->clear();
        input->setFocus();
        input->insertPlainText(QStringLiteral("看图")); // typed through the input method
        QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(input->toHtml().contains(QLatin1String("<img")));
        checkPictureArrives(picture, QStringLiteral("看图"),
                            [this] { QTest::mouseClick(m_alice.window()->form().sendButton, Qt::LeftButton); });
    }

    // The picture button sends the chosen file at once, the typed text staying in the input.
    // The main window is a dialog underneath: Escape in the chat input must not close it.
    void anEscapeInTheChatInputKeepsTheWindow()
    {
        QTextEdit *input = m_alice.window()->form().chatInputBox;
        input->setPlainText(QStringLiteral("还没写完"));
        input->setFocus();
        QTest::keyClick(input, Qt::Key_Escape);
        QVERIFY(m_alice.window()->isVisible());
        QCOMPARE(input->toPlainText(), QStringLiteral("还没写完"));
        input->clear();
    }

    void aChosenPictureFileReachesThePlayer()
    {
        QVERIFY(!m_playerUid.isEmpty());
        selectPlayer();
        const QImage picture = sentpicture::blocks(QSize(48, 32));
        const QString file = m_dir.filePath(QStringLiteral("chosen.png"));
        QVERIFY(picture.save(file));
        QTextEdit *input = m_alice.window()->form().chatInputBox;
        input->setPlainText(QStringLiteral("still typing"));
        checkPictureArrives(picture, QString(), [this, file] {
            QTimer chooser;
            // The agent types the file's path and accepts, until the dialog has taken it: a dialog
            // that has focus in its name field while its folder is still being read can let one
            // accept pass without a file.
            QObject::connect(&chooser, &QTimer::timeout, [file] {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
                if (!name || !dialog->isVisible())
                    return;
                name->setText(file);
                static_cast<QDialog *>(dialog)->accept();
            });
            chooser.start(50);
            QTest::mouseClick(m_alice.window()->form().ImageChose, Qt::LeftButton);
        });
        QCOMPARE(input->toPlainText(), QStringLiteral("still typing"));
        input->clear();
    }

    void aPlayersPictureShowsInThePane()
    {
        QVERIFY(!m_playerUid.isEmpty());
        selectPlayer();
        const QString served = m_backend.serviceBaseUrl().toString();
        const QString countPictures =
            QStringLiteral("Array.prototype.filter.call(document.images, function (i) {"
                           "  return i.src.indexOf('%1') === 0 && i.src.indexOf('im_image') < 0; }).length")
                .arg(served);
        const int before = evaluate(m_alice.chat(), countPictures).toInt();
        const QString file = m_dir.filePath(QStringLiteral("player.png"));
        QImage(24, 24, QImage::Format_RGB32).save(file);
        m_player.sendPicture(file);
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(m_alice.chat(), countPictures).toInt() > before, kAnswerMs);
    }

    // Return in both send modes, from real key presses: the keys that break the line give breaks
    // that reach the player as breaks, and so does pasted text of several lines.
    void aLineBreakFromTheKeyboardReachesThePlayerAsABreak()
    {
        QVERIFY(!m_playerUid.isEmpty());
        selectPlayer();
        QTextEdit *input = m_alice.window()->form().chatInputBox;
        const auto type = [input](const QString &text) { QTest::keyClicks(input, text); };
        const auto press = [input](Qt::KeyboardModifiers modifiers) {
            QTest::keyClick(input, Qt::Key_Return, modifiers);
        };
        const auto useSendKey = [this](const char *key) {
            QVERIFY(m_alice.signedIn.writeSystemConf(
                QStringLiteral("alice"),
                QStringLiteral(R"({"autoSelect":"0","autoRelyUsed":"0","autoAfk":"0","closeSet":"1",)"
                               R"("restartLastPlayer":"1","useGetMessageHotKeyVal":"Ctrl + Alt + M",)"
                               R"("useSendMessageHotKeyVal":"%1"})")
                    .arg(QLatin1String(key))));
            m_alice.window()->notifications().applySystemConfig();
        };
        input->clear();
        input->setFocus();

        useSendKey("Enter");
        type(QStringLiteral("enter one"));
        press(Qt::ShiftModifier);
        type(QStringLiteral("two"));
        press(Qt::ControlModifier);
        type(QStringLiteral("three"));
        QVERIFY(m_player.agentLines().filter(QStringLiteral("enter one")).isEmpty());
        press(Qt::NoModifier);
        QTRY_VERIFY_WITH_TIMEOUT(m_player.agentLines().contains(QStringLiteral("enter one<br>two<br>three")),
                                 kAnswerMs);
        QVERIFY(input->toPlainText().isEmpty());

        QGuiApplication::clipboard()->setText(QStringLiteral("pasted one\npasted two"));
        QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
        press(Qt::NoModifier);
        QTRY_VERIFY_WITH_TIMEOUT(m_player.agentLines().contains(QStringLiteral("pasted one<br>pasted two")), kAnswerMs);

        useSendKey("Ctrl + Enter");
        type(QStringLiteral("ctrl one"));
        press(Qt::NoModifier);
        type(QStringLiteral("two"));
        press(Qt::ShiftModifier);
        type(QStringLiteral("three"));
        QVERIFY(m_player.agentLines().filter(QStringLiteral("ctrl one")).isEmpty());
        press(Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(m_player.agentLines().contains(QStringLiteral("ctrl one<br>two<br>three")), kAnswerMs);
        QVERIFY(input->toPlainText().isEmpty());
    }

    // A face picked in the face panel shows as its picture in the input and travels as its code.
    void aPickedFaceShowsInTheInputAndTravelsAsItsCode()
    {
        QVERIFY(!m_playerUid.isEmpty());
        selectPlayer();
        const WorkstationForm &f = m_alice.window()->form();
        f.chatInputBox->clear();
        f.chatInputBox->setFocus();
        f.chatInputBox->insertPlainText(QStringLiteral("好的")); // typed through the input method
        QTest::mouseClick(f.FaceChose, Qt::LeftButton);
        windows::FacePanel *panel = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((panel = visibleFacePanel()) != nullptr, kAnswerMs);
        QVERIFY(waitPageReady(panel->pageHost()));
        QVERIFY(clickInPage(panel->pageHost(), QStringLiteral("[data-face=\"14\"]")));
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), kAnswerMs);

        // The input holds the face's picture, not its code.
        QVERIFY2(!f.chatInputBox->toPlainText().contains(QLatin1String("[s:")),
                 qPrintable(f.chatInputBox->toPlainText()));
        QVERIFY(f.chatInputBox->toHtml().contains(chatinput::faceImageName(14)));
        const QVariant shown =
            f.chatInputBox->document()->resource(QTextDocument::ImageResource, QUrl(chatinput::faceImageName(14)));
        QCOMPARE(shown.value<QImage>().size(), QSize(24, 24));
        // Copied out of the input the face reads as its code; pasted back in, it is a face again.
        f.chatInputBox->selectAll();
        f.chatInputBox->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("好的[s:14]"));
        f.chatInputBox->moveCursor(QTextCursor::End);
        f.chatInputBox->paste();
        QCOMPARE(f.chatInputBox->toHtml().count(chatinput::faceImageName(14)), 2);
        QTest::keyClicks(f.chatInputBox, QStringLiteral("!"));
        QTest::mouseClick(f.sendButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_player.agentLines().contains(QStringLiteral("好的[s:14]好的[s:14]!")), kAnswerMs);
        // The agent's own line shows the face's picture.
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(m_alice.chat(), QStringLiteral("Array.prototype.some.call(document.querySelectorAll("
                                                    "'[id^=userKey_] img.say-face'), function (i) {"
                                                    "  return /face\\/14\\.gif$/.test(i.src); })"))
                .toBool(),
            kAnswerMs);
    }

    void aRecalledLineBecomesANotice()
    {
        QVERIFY(!m_playerUid.isEmpty());
        selectPlayer();
        m_alice.write(QStringLiteral("take this back"));
        QString key;
        QTRY_VERIFY_WITH_TIMEOUT(!(key = m_alice.ownLineKey(QStringLiteral("take this back"))).isEmpty(), kAnswerMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_alice.deliveryMark(key), QStringLiteral("已在线送达"), kAnswerMs);
        const int notices = m_alice.count(QStringLiteral("你撤回了一条消息"));

        // What the chat page's "撤回" does.
        evaluate(m_alice.chat(), QStringLiteral("mainWindowObject.callBackMessage('%1'); true").arg(key));
        QTRY_VERIFY_WITH_TIMEOUT(!m_player.reports(QStringLiteral("PRecall")).empty(), kAnswerMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_alice.count(QStringLiteral("你撤回了一条消息")), notices + 1, kAnswerMs);
        QCOMPARE(m_alice.ownLineKey(QStringLiteral("take this back")), QString());
    }

    void twoWorkstationsTalkInTheGroupChat()
    {
        openDesk(m_bob);
        m_alice.window()->sessions().selectPlayer(QStringLiteral("system"));
        m_bob.window()->sessions().selectPlayer(QStringLiteral("system"));

        m_alice.write(QStringLiteral("hello group from alice"));
        QTRY_COMPARE_WITH_TIMEOUT(m_bob.count(QStringLiteral("hello group from alice")), 1, kAnswerMs);
        QCOMPARE(m_alice.count(QStringLiteral("hello group from alice")), 1);

        m_bob.write(QStringLiteral("bob answers the group"));
        QTRY_COMPARE_WITH_TIMEOUT(m_alice.count(QStringLiteral("bob answers the group")), 1, kAnswerMs);
        QCOMPARE(m_bob.count(QStringLiteral("bob answers the group")), 1);

        // Bob's presence moves his mark in alice's group list: away, then back online.
        const QString bobUid = m_bob.window()->controller().agent().uid;
        const QString bobAway =
            QStringLiteral("(function () { var away = null;"
                           "  document.querySelectorAll('#members .member-entry').forEach(function (e) {"
                           "    if (e.dataset.uid === '%1') away = e.classList.contains('is-away'); });"
                           "  return away === null ? 'absent' : String(away); })()")
                .arg(bobUid);
        QWebEnginePage *aliceCentre = m_alice.window()->actionCenterPage()->page();
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(aliceCentre, bobAway).toString(), QStringLiteral("false"), kAnswerMs);
        m_bob.window()->changeUserStatus_afk(QStringLiteral("午饭"));
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(aliceCentre, bobAway).toString(), QStringLiteral("true"), kAnswerMs);
        m_bob.window()->changeUserStatus_online();
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(aliceCentre, bobAway).toString(), QStringLiteral("false"), kAnswerMs);
        closeDesk(m_bob);
    }

    // The back end is killed while the player keeps writing and comes back on the same store: every
    // line the player wrote is shown exactly once and in order, and every line of the agent the
    // back end acknowledged before the cut reached the player once.
    void noLineLostNoneTwiceAcrossABackEndRestart()
    {
        QVERIFY(!m_playerUid.isEmpty());
        selectPlayer();
        const QStringList agentLines{QStringLiteral("before the cut 1"), QStringLiteral("before the cut 2")};
        for (const QString &line : agentLines) {
            m_alice.write(line);
            QString key;
            QTRY_VERIFY_WITH_TIMEOUT(!(key = m_alice.ownLineKey(line)).isEmpty(), kAnswerMs);
            QTRY_COMPARE_WITH_TIMEOUT(m_alice.deliveryMark(key), QStringLiteral("已在线送达"), kAnswerMs);
        }

        constexpr int kLines = 30;
        m_player.sayMany(QStringLiteral("L"), kLines, 150);
        QTRY_COMPARE_WITH_TIMEOUT(m_alice.count(QStringLiteral("L8")), 1, kAnswerMs);
        m_backend.kill();
        const WorkstationController &controller = m_alice.window()->controller();
        QTRY_VERIFY_WITH_TIMEOUT(!controller.state().connectionLive, kReconnectMs);
        const tarvo::Status restarted = m_backend.restart();
        QVERIFY2(restarted, qPrintable(restarted.error()));
        QTRY_VERIFY_WITH_TIMEOUT(controller.state().connectionLive, kReconnectMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_player.reports(QStringLiteral("saidMany")).empty(), kReconnectMs);

        // Lines written while the agent was away come with the service's catch-up, after newer ones.
        const auto shownLines = [this] {
            return evaluate(m_alice.chat(),
                            QStringLiteral("(function () { var seen = [], w = document.createTreeWalker("
                                           "document.body, NodeFilter.SHOW_TEXT);"
                                           "  while (w.nextNode()) { var t = w.currentNode.data.trim();"
                                           "    if (/^L[0-9]+$/.test(t)) seen.push(t); }"
                                           "  return seen; })()"))
                .toStringList();
        };
        QTRY_VERIFY_WITH_TIMEOUT(shownLines().size() >= kLines, kReconnectMs);
        QStringList expected;
        for (int i = 1; i <= kLines; ++i)
            expected << QStringLiteral("L%1").arg(i);
        QCOMPARE(shownLines().join(u' '), expected.join(u' '));

        const QStringList received = m_player.agentLines();
        for (const QString &line : agentLines)
            QCOMPARE(received.count(line), 1);
    }
};

TARVO_WEB_TEST_MAIN(WorkstationChatTest)
#include "tst_workstation_chat.moc"
