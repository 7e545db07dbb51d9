/*
 * Drives the real login window against two servers: the reference back end, and a loopback HTTP
 * server for answers the back end never gives. The back end is started once with a seed that adds
 * agents whose names hold form separators. Before each test, init makes a fresh temporary data
 * folder and QApi. The LoginPanel's setup sends opened links into m_opened and main-window
 * creation into a RecordingMainWindow. The test reads what the login handed over from that window
 * and emits the window's signals to move the login on. Helpers read the panel through its named
 * child widgets and end the run when those widgets contradict each other.
 */
#include "api/QApi.h"
#include "common/Base64.h"
#include "login/LoginPanel.h"
#include "platform/Compositing.h"
#include "support/BackendProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QUrlQuery>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::api;
using namespace tarvo::login;

namespace {

// Stands where the workstation's main window will: records what the login hands over.
class RecordingMainWindow : public MainWindowLink {
public:
    // Each setLoginData call appends, so a second login on the same window shows as a second
    // entry.
    QList<AgentRecord> agents;
    QString socketHost;
    QString socketPort;
    QMap<QString, QString> features;
    // Starting size; setWindowSize adds to it, so after the hand-over it holds the sum of every
    // change the login asked for.
    QSize current{800, 600};
    QPoint position;
    // How many times show was called.
    int shown = 0;

    void setLoginData(const QString &host, const QString &port, const AgentRecord &agent) override
    {
        socketHost = host;
        socketPort = port;
        agents << agent;
    }
    void setFeatureRights(const QMap<QString, QString> &rights) override { features = rights; }
    // Grows by the difference given: from 800×600, a call with (100, -50) leaves 900×550.
    void setWindowSize(int dw, int dh) override { current += QSize(dw, dh); }
    QSize size() const override { return current; }
    void move(int x, int y) override { position = QPoint(x, y); }
    void show() override { ++shown; }
};

// A login answer as the reference back end does not give one: "yes" for mustPutOrder and one
// feature code twice.
QByteArray fixedAnswer()
{
    // Every field value of this answer is Base64 text, as the back end sends them.
    const auto b64 = [](const char *text) { return base64EncodeText(QString::fromUtf8(text)); };
    // vipCodes holds service@vipLevel with 3 and then 5, so a test can see which of the two the
    // login keeps.
    return QStringLiteral(R"({"result":true,"data":{"username":"%1","nickName":"%2","groupId":"%3","groupName":"%4",
        "token":"%5","uid":"%6","avatarUrl":"%7","companyId":"1001","autoGetPlayerNum":"2","isTopUser":"0",
        "rightArray":["tools@clickGetPlayer"],"welcomeSay":"%2","productList":"1,2","mustPutOrder":"yes",
        "socketHost":"%8","socketPort":"%9","vipCodes":[{"code":"service@vipLevel","val":"3"},
        {"code":"service@supportOrder","val":"1"},{"code":"service@vipLevel","val":"5"}]}})")
        .arg(b64("wang"), b64("小王"), b64("g1"), b64("一线客服组"), b64("t0ken"), b64("k1"), b64("http://h/a.png"),
             b64("127.0.0.1"), b64("18424"))
        .toUtf8();
}

// Agents of this test's own back end whose names hold the login form's separators: user name and
// password of each.
const QList<QPair<QString, QString>> kSeparatorAgents{
    {QStringLiteral("a&b=c+%"), QStringLiteral("pw&=+%")},
    {QStringLiteral("100%+客服 小王"), QStringLiteral("密码 1+1")},
};

// The demo seed with those agents added (as copies of alice with their own uid, name and password).
bool writeSeedWithSeparatorAgents(const QString &path)
{
    // The seed starts from the demo seed of the source tree.
    QJsonObject seed = QJsonDocument::fromJson(fileBytes(TARVO_SOURCE_DIR "/backend/seed/seed.json")).object();
    QJsonObject tables = seed.value(QStringLiteral("tables")).toObject();
    QJsonArray agents = tables.value(QStringLiteral("agents")).toArray();
    QJsonObject alice;
    // The last agent named alice serves as the template; without one the seed cannot be extended,
    // and initTestCase fails.
    for (const QJsonValue &agent : std::as_const(agents)) {
        if (agent.toObject().value(QStringLiteral("username")).toString() == QStringLiteral("alice"))
            alice = agent.toObject();
    }
    if (alice.isEmpty())
        return false;
    // The added agents get uids in list order: 10090 for the first, 10091 for the second.
    int uid = 10090;
    for (const auto &[username, password] : kSeparatorAgents) {
        QJsonObject agent = alice;
        agent.insert(QStringLiteral("uid"), QString::number(uid++));
        agent.insert(QStringLiteral("username"), username);
        agent.insert(QStringLiteral("password"), password);
        agents.append(agent);
    }
    tables.insert(QStringLiteral("agents"), agents);
    seed.insert(QStringLiteral("tables"), tables);
    // The whole seed is written back, with every other table unchanged.
    return writeFileBytes(path, QJsonDocument(seed).toJson());
}

} // namespace

// The login window against the reference back end (and, for answers it does not give, a loopback
// server with a fixed answer), on a real display.
class LoginTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_seedDir;
    BackendProcess m_backend;
    // Replaced in each init, so every test starts with an empty data folder and no remembered
    // account.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Recreated in each init; a test may replace it with one aimed at a loopback server.
    std::unique_ptr<QApi> m_api;
    // The links the panel asked to open, in order.
    QList<QUrl> m_opened;
    // How many main windows the panel created.
    int m_created = 0;
    // The last main window created; reset to null in init, so a test can wait for the first
    // hand-over.
    RecordingMainWindow *m_mainWindow = nullptr;

    std::unique_ptr<QApi> apiFor(const QString &serviceBaseUrl, const QString &signKey)
    {
        DeploymentSettings settings;
        settings.serviceBaseUrl = serviceBaseUrl;
        settings.portalBaseUrl = serviceBaseUrl + QStringLiteral("portal/");
        settings.signKey = signKey;
        return std::make_unique<QApi>(settings, DataFolder(m_dir->filePath(QStringLiteral("Data"))),
                                      m_dir->filePath(QStringLiteral("password.key")));
    }

    // The default time-out is the controller's own; a test passes a shorter one to force a
    // time-out. The panel is shown and activated so key presses reach it.
    std::unique_ptr<LoginPanel> openPanel(int timeoutMs = LoginController::kTimeoutMs)
    {
        LoginPanelSetup setup;
        setup.api = m_api.get();
        setup.timeoutMs = timeoutMs;
        setup.openUrl = [this](const QUrl &url) { m_opened << url; };
        setup.createMainWindow = [this] {
            ++m_created;
            m_mainWindow = new RecordingMainWindow;
            return m_mainWindow;
        };
        auto panel = std::make_unique<LoginPanel>(std::move(setup));
        panel->show();
        panel->activateWindow();
        return panel;
    }

    // A missing child widget ends the whole run at once, since every later step would otherwise
    // use a null pointer.
    template <class T>
    static T *child(LoginPanel &panel, const char *name)
    {
        T *widget = panel.findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("the login window has no %s", name);
        return widget;
    }

    // The message line shown, or "" for none; every other line is hidden.
    static QString message(LoginPanel &panel)
    {
        // The visible lines are joined. The error icon must show exactly when some text shows;
        // when they disagree, a marker text is returned, so any comparison fails.
        QString shown;
        for (const char *name : {"tipsText", "tipsText_2", "tipsText_3"}) {
            QLabel *line = child<QLabel>(panel, name);
            if (line->isVisible())
                shown += line->text();
        }
        if (shown.isEmpty() == child<QLabel>(panel, "loginErrIcon")->isVisible())
            return QStringLiteral("<icon and message disagree>");
        return shown;
    }

    static bool loggingIn(LoginPanel &panel)
    {
        // The busy look has parts that must move together. Busy text and spinner show, and the
        // spinner's movie runs. The loginWord button hides, submit is disabled, and the password
        // is read-only. Any part out of step ends the run; otherwise the result is whether the
        // panel is busy.
        const bool busy = child<QLabel>(panel, "loginWord_2")->isVisible();
        QLabel *spinner = child<QLabel>(panel, "loginLoading");
        if (spinner->isVisible() != busy || (spinner->movie()->state() == QMovie::Running) != busy ||
            child<QPushButton>(panel, "loginWord")->isVisible() == busy ||
            child<QPushButton>(panel, "submit")->isEnabled() == busy ||
            child<QLineEdit>(panel, "password")->isReadOnly() != busy)
            qFatal("the parts of the logging-in look disagree");
        return busy;
    }

    static void typeIn(LoginPanel &panel, const QString &username, const QString &password)
    {
        child<QLineEdit>(panel, "username")->setText(username);
        QLineEdit *field = child<QLineEdit>(panel, "password");
        field->setText(password);
        // Focus ends in the password field, so a following Enter or Return goes there.
        field->setFocus();
    }

    QString accountFile() const { return m_api->dataFolder().accountFile(); }

private slots:
    void initTestCase()
    {
        // The seed file is written first and given to the back end as its seedFile setting before
        // it starts, so the separator agents exist from the first test on.
        QVERIFY(m_seedDir.isValid());
        const QString seed = m_seedDir.filePath(QStringLiteral("seed.json"));
        QVERIFY(writeSeedWithSeparatorAgents(seed));
        m_backend.setSetting("seedFile", Json::utf8(seed));
        const tarvo::Status started = m_backend.start();
        QVERIFY2(started, qPrintable(started.error()));
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_api = apiFor(m_backend.serviceBaseUrl().toString(), m_backend.signKey());
        m_opened.clear();
        m_created = 0;
        m_mainWindow = nullptr;
    }

    // From the keyboard to the folded login and the shown main window, through a refusal by the
    // real-time service, and back for another agent.
    void loginHandsTheAgentOverAndComesBackForAnother()
    {
        auto panel = openPanel();
        QVERIFY(QTest::qWaitForWindowActive(panel.get()));
        QCOMPARE(panel->windowTitle(), QStringLiteral("Tarvo云客服 - 请登录"));
        QCOMPARE(panel->size(), QSize(333, 487));
        QVERIFY(!loggingIn(*panel));
        QCOMPARE(message(*panel), QString());

        typeIn(*panel, QStringLiteral("alice"), QStringLiteral("alice123"));
        // Escape does not close the window; Enter in the user name field does nothing.
        QTest::keyClick(panel.get(), Qt::Key_Escape);
        child<QLineEdit>(*panel, "username")->setFocus();
        QTest::keyClick(child<QLineEdit>(*panel, "username"), Qt::Key_Return);
        QVERIFY(panel->isVisible());
        QVERIFY(!loggingIn(*panel));

        child<QLineEdit>(*panel, "password")->setFocus();
        // Enter in the password field starts the login, and the busy look shows at once, before
        // any answer arrives.
        QTest::keyClick(child<QLineEdit>(*panel, "password"), Qt::Key_Enter);
        QVERIFY(loggingIn(*panel));
        // Waits until the first hand-over reaches the recording window.
        QTRY_VERIFY_WITH_TIMEOUT(m_mainWindow && !m_mainWindow->agents.isEmpty(), 15000);

        const AgentRecord &agent = m_mainWindow->agents[0];
        QCOMPARE(agent.username, QStringLiteral("alice"));
        QCOMPARE(agent.nickName, QStringLiteral("小爱"));
        QCOMPARE(agent.uid, QStringLiteral("10002"));
        QCOMPARE(agent.groupName, QStringLiteral("一线客服组"));
        QCOMPARE(agent.welcomeSay, QStringLiteral("您好，我是客服小爱，请问有什么可以帮您？"));
        QVERIFY(!agent.token.isEmpty());
        QVERIFY(agent.avatarUrl.endsWith(QStringLiteral("static/avatar/alice.png")));
        QCOMPARE(agent.companyId, QStringLiteral("1001"));
        QCOMPARE(agent.rightArray.size(), 5);
        QCOMPARE(agent.rightArray.first(), QStringLiteral("tools@clickGetPlayer"));
        QCOMPARE(agent.mustPutOrder, 1);
        QCOMPARE(agent.status, 2);
        QCOMPARE(m_mainWindow->socketPort, QString::number(m_backend.socketPort()));
        QCOMPARE(m_mainWindow->features.value(QStringLiteral("service@supportOrder")), QStringLiteral("1"));
        QCOMPARE(m_mainWindow->features.size(), 4);
        // Not ticked: nothing remembered.
        QVERIFY(!QFile::exists(accountFile()));
        // Logging in until the main window is ready.
        QVERIFY(loggingIn(*panel));

        // The main window reporting a failed load undoes the hand-over on the panel: the message
        // shows, the busy look goes, and the password is cleared.
        emit m_mainWindow->loadFail();
        QCOMPARE(message(*panel), QStringLiteral("登录失败或客服席位已满"));
        QVERIFY(!loggingIn(*panel));
        QCOMPARE(child<QLineEdit>(*panel, "password")->text(), QString());

        // Typing into the password field clears the message.
        QTest::keyClicks(child<QLineEdit>(*panel, "password"), QStringLiteral("alice123"));
        QCOMPARE(message(*panel), QString());
        // A second login reuses the main window already made: it receives a second agent and no
        // new window is created.
        QTest::mouseClick(child<QPushButton>(*panel, "loginWord"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_mainWindow->agents.size(), 2, 15000);
        QCOMPARE(m_created, 1);

        // The spy exists before hideLoginUi, because endMyHide comes later, within three seconds.
        QSignalSpy ended(panel.get(), &LoginPanel::endMyHide);
        emit m_mainWindow->hideLoginUi();
        QVERIFY(!panel->isVisible());
        // The hidden window's spinner rests, or it would wake the program every 30 ms all day.
        QCOMPARE(child<QLabel>(*panel, "loginLoading")->movie()->state(), QMovie::NotRunning);
        QVERIFY(ended.wait(3000));
        QCOMPARE(m_mainWindow->shown, 1);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The main window ends at 0.618 of the screen in each direction, centred: on a 1920×1080
        // screen that is 1186×667 at 367,206.
        const QSize share(int(screen.width() * 0.618), int(screen.height() * 0.618));
        QCOMPARE(m_mainWindow->current, share);
        QCOMPARE(m_mainWindow->position,
                 QPoint((screen.width() - share.width()) / 2, (screen.height() - share.height()) / 2));

        // Showing the login again brings it back idle and without a message.
        emit m_mainWindow->showLoginUi();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->size(), QSize(333, 485));
        QVERIFY(!loggingIn(*panel));
        QCOMPARE(message(*panel), QString());
        // No account was remembered at start-up, so there is no saved password to offer.
        QCOMPARE(child<QLineEdit>(*panel, "password")->text(), QString());
    }

    // Names holding "&", "=", "+" or "%" sign in: the body is a percent-encoded form (any form reader
    // gets the name back whole) whose signature covers the plain values.
    void namesWithFormSeparatorsSignIn_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        for (const auto &[username, password] : kSeparatorAgents)
            QTest::newRow(qPrintable(username)) << username << password;
    }

    void namesWithFormSeparatorsSignIn()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        // The body is read as a URL query to check its field names and that the user name decodes
        // back whole.
        const QUrlQuery form(m_api->buildLoginBody(username, password));
        QStringList names;
        for (const auto &[name, value] : form.queryItems()) {
            if (!name.isEmpty()) // the empty field before "sign" the signed text ends with
                names << name;
        }
        // The names come in alphabetical order, with sign last.
        QCOMPARE(names, (QStringList{"password", "platform", "username", "version", "sign"}));
        // FullyDecoded turns percent escapes back, so "a&b=c+%" must come out unchanged.
        QCOMPARE(form.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded), username);

        // A real login through the window with the same name must then reach the back end and hand
        // that agent over.
        auto panel = openPanel();
        QVERIFY(QTest::qWaitForWindowActive(panel.get()));
        typeIn(*panel, username, password);
        QTest::keyClick(child<QLineEdit>(*panel, "password"), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(m_mainWindow && !m_mainWindow->agents.isEmpty(), 15000);
        QCOMPARE(m_mainWindow->agents[0].username, username);
        QCOMPARE(message(*panel), QString());
    }

    void refusedOrUnreadableAnswersShowTheWrongPasswordState_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status"); // 0: the reference back end; else a loopback server's HTML page
        QTest::addColumn<QString>("warning");
        QTest::newRow("wrong password") << "boss"
                                        << "boss124" << 0 << "login not accepted";
        QTest::newRow("locked account") << "dave"
                                        << "dave123" << 0 << "login not accepted";
        // An HTML page with an error status warns of a failed request, and the same page with 200
        // warns of an answer not accepted; both end in the same message.
        QTest::newRow("html error page") << "boss"
                                         << "boss123" << 502 << "login request failed";
        QTest::newRow("html page with 200") << "boss"
                                            << "boss123" << 200 << "login not accepted";
    }

    void refusedOrUnreadableAnswersShowTheWrongPasswordState()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, warning);

        // The server is started only for the HTML rows, and those rows replace m_api with one
        // aimed at it.
        LoopbackHttpServer server;
        if (status) {
            QVERIFY(server.start());
            LoopbackHttpServer::Answer page;
            page.status = status;
            page.contentType = "text/html";
            page.body = "<html><body><h1>Bad Gateway</h1></body></html>";
            server.setAnswer("/api/checkLogin", page);
            m_api = apiFor(server.url().toString(), QStringLiteral("any"));
        }
        auto panel = openPanel();
        QVERIFY(QTest::qWaitForWindowActive(panel.get()));
        typeIn(*panel, username, password);
        // The expected warning is declared before the click, so the test neither fails on it nor
        // passes if it never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        QTest::mouseClick(child<QPushButton>(*panel, "loginWord"), Qt::LeftButton);
        QVERIFY(loggingIn(*panel));
        QTRY_COMPARE_WITH_TIMEOUT(message(*panel), QStringLiteral("密码有误或已被锁定"), 15000);
        QVERIFY(!loggingIn(*panel));
        // After a refusal the password is cleared and keeps focus, and no main window has been
        // made.
        QCOMPARE(child<QLineEdit>(*panel, "password")->text(), QString());
        QVERIFY(child<QLineEdit>(*panel, "password")->hasFocus());
        QCOMPARE(m_created, 0);
        // Exactly one request reached the server for this login.
        if (status)
            QCOMPARE(server.requestsFor("/api/checkLogin").size(), 1);

        // The button stands below the message line until four characters are typed.
        QPushButton *submit = child<QPushButton>(*panel, "submit");
        // The button's position while the message shows; three typed characters keep the message,
        // the fourth clears it and lifts the button 13 pixels.
        const int droppedY = submit->y();
        QTest::keyClicks(child<QLineEdit>(*panel, "password"), QStringLiteral("abc"));
        QCOMPARE(message(*panel), QStringLiteral("密码有误或已被锁定"));
        QTest::keyClicks(child<QLineEdit>(*panel, "password"), QStringLiteral("d"));
        QCOMPARE(message(*panel), QString());
        QCOMPARE(submit->y(), droppedY - 13);
        QVERIFY(!loggingIn(*panel));
    }

    // A server that keeps the answer back longer than the time-out: the time-out shows, and the
    // late answer still hands over (with "yes" read as 0 and the later of two equal codes kept).
    void slowServerTimesOutAndItsLateAnswerStillHandsOver()
    {
        LoopbackHttpServer server;
        QVERIFY(server.start());
        LoopbackHttpServer::Answer late;
        late.contentType = "application/json; charset=utf-8";
        late.body = fixedAnswer();
        // The answer comes 1500 ms after the request while the panel gives up after 300 ms. So the
        // time-out message must show within 1200 ms, and the late answer still arrives inside the
        // next 5000 ms.
        late.delayMs = 1500;
        server.setAnswer("/api/checkLogin", late);
        m_api = apiFor(server.url().toString(), QStringLiteral("any"));

        auto panel = openPanel(300);
        QVERIFY(QTest::qWaitForWindowActive(panel.get()));
        typeIn(*panel, QStringLiteral("wang"), QStringLiteral("secret"));
        QTest::keyClick(child<QLineEdit>(*panel, "password"), Qt::Key_Return);
        QVERIFY(loggingIn(*panel));
        QTRY_COMPARE_WITH_TIMEOUT(message(*panel), QStringLiteral("请求超时请重新登录"), 1200);
        // No main window yet: the time-out handed nothing over.
        QVERIFY(!m_mainWindow);

        QTRY_VERIFY_WITH_TIMEOUT(m_mainWindow && m_mainWindow->agents.size() == 1, 5000);
        const AgentRecord &agent = m_mainWindow->agents[0];
        QCOMPARE(agent.nickName, QStringLiteral("小王"));
        QCOMPARE(agent.mustPutOrder, 0);
        // Of service@vipLevel with 3 and then 5, only 5 remains, leaving two features in all.
        const QMap<QString, QString> features{{QStringLiteral("service@supportOrder"), QStringLiteral("1")},
                                              {QStringLiteral("service@vipLevel"), QStringLiteral("5")}};
        QCOMPARE(m_mainWindow->features, features);

        // The body went out as a signed form.
        const auto requests = server.requestsFor("/api/checkLogin");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("POST"));
        QCOMPARE(requests[0].headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        // The bytes the server received equal a fresh build for the same name and password, so
        // building the body twice gives the same bytes.
        QCOMPARE(requests[0].body, m_api->buildLoginBody(QStringLiteral("wang"), QStringLiteral("secret")).toLatin1());
    }

    void rememberedAccountLogsInAtStartWhenItsAgentAskedForIt()
    {
        // A ticked login remembers the account, its password sealed.
        {
            auto panel = openPanel();
            typeIn(*panel, QStringLiteral("alice"), QStringLiteral("alice123"));
            child<QCheckBox>(*panel, "rember")->setChecked(true);
            // loginSubmit is called directly, with no key press.
            panel->loginSubmit();
            QTRY_VERIFY_WITH_TIMEOUT(m_mainWindow && !m_mainWindow->agents.isEmpty(), 15000);
        }
        QVERIFY(QFile::exists(accountFile()));
        QVERIFY(!fileBytes(accountFile()).contains("alice123"));
        // The agent's own system configuration asks for automatic login, and the next panel reads
        // it when it is constructed.
        QVERIFY(QApi::writeTextFile(m_api->dataFolder().systemConfFile(QStringLiteral("alice")),
                                    QStringLiteral("{\"autoLogin\":\"1\"}")));

        // Cleared so the wait below sees only the window made for the second panel.
        m_mainWindow = nullptr;
        auto panel = openPanel();
        // Logging in straight from the construction, without a key press.
        QVERIFY(loggingIn(*panel));
        QCOMPARE(child<QLineEdit>(*panel, "username")->text(), QStringLiteral("alice"));
        QVERIFY(child<QCheckBox>(*panel, "rember")->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(m_mainWindow && !m_mainWindow->agents.isEmpty(), 15000);
        QCOMPARE(m_mainWindow->agents[0].username, QStringLiteral("alice"));

        // Back for another agent: the password remembered at start-up is offered again.
        emit m_mainWindow->hideLoginUi();
        emit m_mainWindow->showLoginUi();
        // Showing the login again fills in the password that was remembered when the panel
        // started.
        QCOMPARE(child<QLineEdit>(*panel, "password")->text(), QStringLiteral("alice123"));
        QVERIFY(!loggingIn(*panel));
    }

    void untickedLoginLeavesTheEarlierAccountRemembered()
    {
        // An account saved through the API is what the next panel fills in when it opens.
        QVERIFY(m_api->saveRememberedAccount(QStringLiteral("bob"), QStringLiteral("bob123")));
        const QByteArray earlier = fileBytes(accountFile());

        auto panel = openPanel();
        QCOMPARE(child<QLineEdit>(*panel, "username")->text(), QStringLiteral("bob"));
        QCOMPARE(child<QLineEdit>(*panel, "password")->text(), QStringLiteral("bob123"));
        QVERIFY(!loggingIn(*panel)); // bob has no automatic login
        // Unticking before the login means the account file must keep bob's account byte for byte.
        child<QCheckBox>(*panel, "rember")->setChecked(false);
        typeIn(*panel, QStringLiteral("boss"), QStringLiteral("boss123"));
        panel->loginSubmit();
        QTRY_VERIFY_WITH_TIMEOUT(m_mainWindow && !m_mainWindow->agents.isEmpty(), 15000);
        // The hand-over is boss's, whose isTopUser is "1".
        QCOMPARE(m_mainWindow->agents[0].isTopUser, QStringLiteral("1"));
        QCOMPARE(fileBytes(accountFile()), earlier);
    }

    // No compositing manager on this display: the background picture's shadow margin, which
    // would show black, is cut away; the window is its rounded card.
    void onAPlainXServerTheWindowIsCutToItsCard()
    {
        // The test needs a display without an active compositing manager; elsewhere it fails at
        // this first check.
        QVERIFY(!tarvo::platform::compositingActive());
        auto panel = openPanel();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        // The mask is the window's shape. The points inside lie on the card, from x 8 to 324 and
        // down to y 478. The points outside lie in the shadow margin or in the corner at 8,8 that
        // the rounding cuts off.
        const QRegion shape = panel->mask();
        QVERIFY(shape.contains(QPoint(166, 240)));
        QVERIFY(shape.contains(QPoint(8, 240)));
        QVERIFY(shape.contains(QPoint(324, 400)));
        QVERIFY(shape.contains(QPoint(166, 478)));
        for (const QPoint margin : {QPoint(3, 240), QPoint(166, 2), QPoint(329, 240), QPoint(166, 484), QPoint(8, 8)})
            QVERIFY2(!shape.contains(margin), qPrintable(QStringLiteral("%1,%2").arg(margin.x()).arg(margin.y())));
    }

    void linksOpenThePortalInTheBrowser()
    {
        auto panel = openPanel();
        QTest::mouseClick(child<QPushButton>(*panel, "concant"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(*panel, "registerButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(*panel, "forgetPassword"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(*panel, "tryTarvo_2"), Qt::LeftButton);
        // Four buttons are clicked and three openings are expected, in order: the register page
        // twice, then the find-password page, all under the portal address.
        const QString portal = m_api->getPortalBaseUrl();
        QCOMPARE(m_opened, QList<QUrl>({QUrl(portal + QStringLiteral("register.html")),
                                        QUrl(portal + QStringLiteral("register.html")),
                                        QUrl(portal + QStringLiteral("base/findPwd"))}));
    }
};

// Plain QTEST_MAIN, since this test loads no web page and the engine needs no preparing.
QTEST_MAIN(LoginTest)
#include "tst_login.moc"
