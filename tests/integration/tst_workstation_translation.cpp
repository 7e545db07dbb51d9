/*
 * Drives the signed-in workstation against a locally started back end and a scripted player
 * console, checking the chat area's picture menu, translation mode, screen capture and a failed
 * picture download from end to end. initTestCase starts the back end, points the translation
 * settings at it, signs in, joins one player and selects that player. The tests then share that
 * single desk, player, clipboard and config. Results arrive asynchronously over the socket and web
 * pages, so checks poll with QTRY macros and inspect the chat and action-centre pages by running
 * JavaScript through evaluate.
 */
#include "api/QApi.h"
#include "common/Json.h"
#include "support/BackendProcess.h"
#include "support/PlayerConsole.h"
#include "support/SentPicture.h"
#include "support/WebTest.h"
#include "support/desk/SignedInDesk.h"
#include "web/PageHost.h"
#include "windows/dialogs/TvMessageBox.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/WorkstationForm.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/TranslationController.h"
#include "workstation/core/WorkstationController.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QWebEnginePage>
#include <QWindow>

using namespace tarvo;
using namespace tarvo::api;
using namespace tarvo::workstation;

namespace {

// Only the wait for the joined player to enter the session list uses this; all other waits use
// kAnswerMs.
constexpr int kPlayersMs = 60000; // the service offers waiting players every few seconds

} // namespace

// The chat area's helpers in the signed-in workstation, with the reference back end and a scripted
// player: the picture menu copies and files the player's full-size picture, and the
// translation mode turns the agent's Chinese into the player's language and the player's lines
// into Chinese.
class WorkstationTranslationTest : public QObject {
    Q_OBJECT

    BackendProcess m_backend;
    // Working folder for the desk's files and the test's picture, removed together with the test
    // object.
    QTemporaryDir m_dir;
    SignedInDesk m_desk;
    PlayerConsole m_player;
    // Id returned by join; an empty id means the join failed, which initTestCase rejects.
    QString m_playerUid;

    TarvoDesk_Service *window() const { return m_desk.window(); }
    // The chat web page where player lines and pictures are rendered and where the scripts below
    // run.
    QWebEnginePage *chat() const { return window()->chatPage()->page(); }

    // Opens the chat page's menu on the player's last picture and picks an entry, as the agent does.
    bool pickPictureMenuEntry(const QString &entry)
    {
        // A synthetic contextmenu event near the top-left corner of the last img.userImage opens
        // the page's own menu. The script then clicks the first visible leaf element whose trimmed
        // text equals the entry. The result is true only when the script returns 'ok'; 'no
        // picture' or 'no entry' give false. The entry is placed by arg into a single-quoted
        // literal, so it must not contain a quote.
        return evaluate(chat(),
                        QStringLiteral("(function (want) {"
                                       "  var pictures = document.querySelectorAll('img.userImage');"
                                       "  if (!pictures.length) return 'no picture';"
                                       "  var picture = pictures[pictures.length - 1];"
                                       "  var r = picture.getBoundingClientRect();"
                                       "  picture.dispatchEvent(new MouseEvent('contextmenu', {bubbles: true,"
                                       "    cancelable: true, clientX: r.left + 2, clientY: r.top + 2}));"
                                       "  var hit = null;"
                                       "  document.querySelectorAll('*').forEach(function (e) {"
                                       "    if (!hit && e.children.length === 0 && e.textContent.trim() === want"
                                       "        && e.offsetParent !== null) hit = e; });"
                                       "  if (!hit) return 'no entry';"
                                       "  hit.click(); return 'ok'; })('%1')")
                            .arg(entry))
                   .toString() == QLatin1String("ok");
    }

    // Returns the text of the shared message box while it is shown and an empty string otherwise,
    // so a QTRY_COMPARE on it waits until the notice appears.
    QString noticeText() const
    {
        windows::TvMessageBox *box = windows::TvMessageBox::instance();
        return box->isVisible() ? box->message() : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Relative paths then resolve against the built program's bin folder.
        QVERIFY(QDir::setCurrent(QStringLiteral(TARVO_BINARY_DIR "/bin")));
        // The capture button takes its library from the program's own folder: this test's.
        const QString plugins = QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
        QVERIFY(QDir().mkpath(plugins));
        // Removes a link left by an earlier run, since QFile::link fails when the link name
        // already exists.
        QFile::remove(plugins + QStringLiteral("/libCameraDll.so"));
        QVERIFY(QFile::link(QStringLiteral(TARVO_BINARY_DIR "/bin/plugins/libCameraDll.so"),
                            plugins + QStringLiteral("/libCameraDll.so")));
        const tarvo::Status started = m_backend.start();
        QVERIFY2(started, qPrintable(started.error()));
        DeploymentSettings settings = backendSettings(m_backend);
        // Translation requests go to the reference back end under its base URL, with the app id
        // and secret it expects.
        settings.translateUrl = settings.serviceBaseUrl + QStringLiteral("api/trans/vip/translate");
        settings.translateAppId = m_backend.translateAppId();
        settings.translateSecret = m_backend.translateSecret();
        m_desk.open(settings, m_dir.path());
        // Stored before sign-in so the desk starts with these options; autoChangeLang is 1 while
        // the other auto options are 0.
        QVERIFY(m_desk.writeSystemConf(QStringLiteral("alice"),
                                       QStringLiteral(R"({"autoSelect":"0","autoRelyUsed":"0","autoAfk":"0",)"
                                                      R"("closeSet":"1","autoChangeLang":"1"})")));
        QVERIFY(m_desk.signIn(QStringLiteral("alice"), QStringLiteral("alice123")));

        QVERIFY(m_player.start(m_backend.socketPort()));
        // A time-based name gives each run a distinct player.
        m_playerUid =
            m_player.join(QStringLiteral("t") + QString::number(QDateTime::currentMSecsSinceEpoch()), kAnswerMs);
        QVERIFY2(!m_playerUid.isEmpty(), qPrintable(m_player.errors() + m_player.failures()));
        // The player only appears once the service offers it to the desk, hence the longer wait.
        QTRY_VERIFY_WITH_TIMEOUT(window()->sessions().sessions().contains(m_playerUid), kPlayersMs);
        // Makes this player the chat partner; later tests reselect it before acting.
        window()->sessions().selectPlayer(m_playerUid);
    }

    void cleanupTestCase() { m_desk.close(); }

    void thePictureMenuWorksOnTheFullSizePicture()
    {
        // A solid 300x180 picture: its size and centre colour on the clipboard later prove the
        // full-size image was copied.
        QImage picture(300, 180, QImage::Format_RGB32);
        picture.fill(QColor(30, 120, 200));
        const QString file = m_dir.filePath(QStringLiteral("player.png"));
        QVERIFY(picture.save(file));
        m_player.sendPicture(file);
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(chat(), QStringLiteral("document.querySelectorAll('img.userImage').length")).toInt() > 0,
            kAnswerMs);

        // Copy: the full-size pixels on the clipboard, and the notice.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // The clipboard was set to text first, so any image found there can only come from this
        // copy.
        QVERIFY(pickPictureMenuEntry(QStringLiteral("复制图片")));
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->image().size(), QSize(300, 180), kAnswerMs);
        // The centre pixel (150, 90) of the 300x180 picture must keep the fill colour.
        QCOMPARE(QGuiApplication::clipboard()->image().pixelColor(150, 90), QColor(30, 120, 200));
        QTRY_COMPARE(noticeText(), QStringLiteral("图片已添加到剪贴板"));

        // Job order: the address joins the pictures of the player's form.
        const QString inForm = QStringLiteral("document.querySelectorAll('.order-picture img').length");
        // Counted first so the check below expects exactly one more picture, whatever earlier
        // forms held.
        const int before = evaluate(window()->actionCenterPage()->page(), inForm).toInt();
        QVERIFY(pickPictureMenuEntry(QStringLiteral("加入工单")));
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(window()->actionCenterPage()->page(), inForm).toInt(), before + 1,
                                  kAnswerMs);
    }

    void theAgentsChineseReachesThePlayerTranslated()
    {
        const WorkstationForm &f = window()->form();
        window()->sessions().selectPlayer(m_playerUid);
        // Translation mode starts closed; the click below opens it.
        QVERIFY(!f.fanyiChatInput->isVisible());
        // The click lands 6 pixels from the button's left edge, vertically centred.
        QTest::mouseClick(f.openFanyi, Qt::LeftButton, {}, QPoint(6, f.openFanyi->height() / 2));
        QTRY_VERIFY(f.fanyiChatInput->isVisible());
        QVERIFY(f.fanyiButton->isVisible());
        QVERIFY(f.setLangButton->isVisible());
        QCOMPARE(f.setLangButton->text(), QStringLiteral("en"));
        // The translation box on the left, the larger half; the chat input keeps the rest.
        const int width = f.fanyiChatInput->width() + f.chatInputBox->width();
        // Worked example: with a combined width of 501, the translation box gets 501 - 250 = 251,
        // the larger half.
        QCOMPARE(f.fanyiChatInput->width(), width - width / 2);
        QVERIFY(f.fanyiChatInput->x() < f.chatInputBox->x());
        // Opening the mode is also saved in the system config as openFanyiMode = 1.
        QCOMPARE(m_desk.api().getSystemConf(QStringLiteral("openFanyiMode")), QStringLiteral("1"));

        f.fanyiChatInput->setPlainText(QStringLiteral("你好"));
        QTest::mouseClick(f.fanyiButton, Qt::LeftButton);
        // The button text changes at once while the request runs and is restored once the answer
        // arrives.
        QCOMPARE(f.fanyiButton->text(), QStringLiteral("正在翻译"));
        // Compared in lower case, so a capitalised answer also passes.
        QTRY_COMPARE_WITH_TIMEOUT(f.chatInputBox->toPlainText().toLower(), QStringLiteral("hello"), kAnswerMs);
        QCOMPARE(f.fanyiButton->text(), QStringLiteral("立即翻译"));
        QVERIFY(!f.fanyiLoading->isVisible());
        // The translated text is what gets sent, and the player must receive exactly it.
        const QString reviewed = f.chatInputBox->toPlainText();
        QTest::mouseClick(f.sendButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_player.agentLines().contains(reviewed), kAnswerMs);
    }

    void aForeignPlayerLineIsTranslatedOnArrival()
    {
        window()->sessions().selectPlayer(m_playerUid);
        m_player.say(QStringLiteral("thank you"));
        // Every .say-translation text is joined with | and split back, so any one of them may hold
        // the expected rendering.
        const QString translated =
            QStringLiteral("Array.prototype.map.call(document.querySelectorAll('.say-translation'),"
                           "  function (p) { return p.textContent.trim(); }).join('|')");
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(chat(), translated).toString().split(u'|').contains(QStringLiteral("谢谢")),
                                 kAnswerMs);
    }

    void wrongOwnCredentialsShowTheServicesError()
    {
        // Relies on the translation mode left open by the earlier test, since test slots run in
        // declaration order.
        const WorkstationForm &f = window()->form();
        Json::Object config;
        QVERIFY(config.parse(Json::utf8(m_desk.api().readSystemConf())));
        // The back end rejects this app id and secret, so its error text is expected in the chat
        // input.
        config.set("baiduFanyiAppId", Json::Value("20180000000000000"));
        config.set("baiduFanyiAppSecret", Json::Value("notTheSecret"));
        QVERIFY(m_desk.api().saveSystemConf(Json::qstr(config.write())));
        // Reloads the system config so the new credentials apply to the next request.
        window()->assembly().reLoadInitSystemConf();
        f.fanyiChatInput->setPlainText(QStringLiteral("谢谢"));
        QTest::mouseClick(f.fanyiButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f.chatInputBox->toPlainText(), QStringLiteral("翻译工具参数错误 : UNAUTHORIZED USER"),
                                  kAnswerMs);
        // The button text is restored after a failed request just as after a success.
        QCOMPARE(f.fanyiButton->text(), QStringLiteral("立即翻译"));
    }

    // The capture button: the overlay is taken with a drag and Return while a player line arrives;
    // the area pastes into the chat input and reaches the player as a picture of the area's pixels.
    void aCaptureThroughTheButtonReachesThePlayer()
    {
        window()->sessions().selectPlayer(m_playerUid);
        const WorkstationForm &f = window()->form();
        f.chatInputBox->clear();
        // What the drag below takes: blocks of colour, above every other window.
        const QImage area = sentpicture::blocks(QSize(120, 80));
        // A frameless window that bypasses the window manager, placed at (300, 300). The drag from
        // (300, 300) to (420, 380) then covers exactly its 120x80 pixels.
        QLabel shown(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        shown.setPixmap(QPixmap::fromImage(area));
        shown.setGeometry(300, 300, 120, 80);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        // The watch timer polls every 20 ms for the visible, exposed capture overlay, found by its
        // title. When found, it stops itself, has the player speak and launches xdotool, which
        // waits, drags over the label and presses Return.
        QProcess agent;
        QTimer watch;
        bool overlaySeen = false;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (!widget->isVisible() || widget->windowTitle() != QStringLiteral("截取屏幕") ||
                    !widget->windowHandle() || !widget->windowHandle()->isExposed())
                    continue;
                watch.stop();
                overlaySeen = true;
                m_player.say(QStringLiteral("written during the capture"));
                // A moment for the line to arrive while the overlay is up, then the agent's drag.
                agent.start(QStringLiteral("xdotool"),
                            {"sleep", "1.5", "mousemove", "--sync", "300", "300", "mousedown", "1", "mousemove",
                             "--sync", "420", "380", "mouseup", "1", "key", "Return"});
                return;
            }
        });
        watch.start(20);
        QTimer rescue;
        rescue.setSingleShot(true);
        // If the capture never ends, Escape is sent after 30 s so the overlay does not block the
        // remaining tests.
        QObject::connect(&rescue, &QTimer::timeout, [] { QProcess::execute("xdotool", {"key", "Escape"}); });
        rescue.start(30000);
        QTest::mouseClick(f.cutScreen, Qt::LeftButton);
        // Passes only when the overlay was seen and the xdotool run has finished.
        QTRY_VERIFY_WITH_TIMEOUT(overlaySeen && agent.state() == QProcess::NotRunning, 30000);
        rescue.stop();
        shown.hide();
        // Text nodes: the line may carry its translation mark or result beside the text.
        const QString counted = QStringLiteral(
            "(function () { var n = 0, w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);"
            "  while (w.nextNode()) if (w.currentNode.data.trim() === 'written during the capture') n++;"
            "  return n; })()");
        // The line that arrived during the capture must be shown in exactly one text node, neither
        // lost nor duplicated.
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(chat(), counted).toInt(), 1, kAnswerMs);

        // The captured 120x80 area lands on the clipboard.
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->image().size(), QSize(120, 80), kAnswerMs);
        QTRY_VERIFY(f.chatInputBox->hasFocus());
        // Ctrl+V pastes the clipboard picture into the chat input as an img element.
        QTest::keyClick(f.chatInputBox, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(f.chatInputBox->toHtml().contains(QLatin1String("<img")));
        // Picture lines are counted before sending so the wait below spots the new one.
        const int before = m_player.agentLines().filter(QStringLiteral("<img")).size();
        QTest::mouseClick(f.sendButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_player.agentLines().filter(QStringLiteral("<img")).size() > before, kAnswerMs);
        const QString sent = m_player.agentLines().filter(QStringLiteral("<img")).constLast();
        // The sent HTML must carry no object replacement character, so the picture was turned into
        // markup and not left as an embedded object.
        QVERIFY2(!sent.contains(QChar::ObjectReplacementCharacter), qPrintable(sent.left(300)));
        // The picture at the sent address is downloaded and compared with the label's pixels;
        // differs gives an empty string on a match.
        const QString difference =
            sentpicture::differs(sentpicture::download(QUrl(sentpicture::shownAddress(sent)), kAnswerMs), area);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Calls the page's rightClickImage directly with a key the service lacks. The download then
    // fails, the notice appears and the clipboard keeps its text.
    void aFailedDownloadChangesNothing()
    {
        // A picture the service does not have, asked for the way the menu does.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        const QString missing =
            m_backend.serviceBaseUrl().toString() + QStringLiteral("apiForFile/getPlayerFiles?key=nothere");
        // Besides silencing the warning, ignoreMessage makes the test fail if that warning is
        // never logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("picture download failed")));
        evaluate(chat(), QStringLiteral("mainWindowObject.rightClickImage('%1', '1'); true").arg(missing));
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(), QStringLiteral("图片下载失败"), kAnswerMs);
        // The failure leaves the clipboard's earlier text untouched.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    }
};

// Generates main for the test class; the moc include below supplies the Q_OBJECT code for a class
// defined in this .cpp file.
TARVO_WEB_TEST_MAIN(WorkstationTranslationTest)
#include "tst_workstation_translation.moc"
