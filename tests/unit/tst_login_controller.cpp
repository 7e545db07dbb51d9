/*
 * Tests the login controller with no display and no network, using a fake form, a fake main window
 * and a QApi whose data folder lives in a fresh temporary directory. The controller reports each
 * login attempt through its loginRequested signal, which a spy records. The tests take the attempt
 * number from that signal and call the controller's answer, failure, time-out and main-window
 * slots themselves. They follow the controller's order: submit, then an answer, then
 * mainWindowReady, then reShow before the next agent logs in. Each test starts from init(), so
 * files, form and controller never carry over between tests or data rows.
 */
#include "api/QApi.h"
#include "common/Base64.h"
#include "login/LoginController.h"
#include "support/TestFiles.h"

#include <QtTest>

using namespace tarvo;
using namespace tarvo::api;
using namespace tarvo::login;

namespace {

// The form's fields and the last state and focus the controller gave it.
class FakeForm : public LoginForm {
public:
    // The fields the tests type into; the controller's setters write back into the same members,
    // so after start() they show what it filled in.
    QString user;
    QString pass;
    bool ticked = false;
    // Keeps only the latest state, so a test sees the form as it was left, not the steps on the
    // way.
    FormState shown;
    // Empty until the controller first calls giveFocus, so a comparison with a focus fails when no
    // focus was given.
    std::optional<Focus> focused;

    QString username() const override { return user; }
    QString password() const override { return pass; }
    bool rememberTicked() const override { return ticked; }
    void setUsername(const QString &username) override { user = username; }
    void setPassword(const QString &password) override { pass = password; }
    void setRememberTicked(bool on) override { ticked = on; }
    void giveFocus(Focus focus) override { focused = focus; }
    void showState(const FormState &state) override { shown = state; }
};

class FakeMainWindow : public MainWindowLink {
public:
    // Each hand-over appends one agent, so its size counts the logins passed to this window.
    QList<AgentRecord> agents;
    QMap<QString, QString> features;
    // The starting size that setWindowSize adds to: a window placed at 1200×700 from here receives
    // a change of 400 by 100.
    QSize current{800, 600};
    QPoint position;

    void setLoginData(const QString &, const QString &, const AgentRecord &agent) override { agents << agent; }
    void setFeatureRights(const QMap<QString, QString> &rights) override { features = rights; }
    void setWindowSize(int dw, int dh) override { current += QSize(dw, dh); }
    QSize size() const override { return current; }
    void move(int x, int y) override { position = QPoint(x, y); }
    // Counts calls, so a test can check the window was never shown.
    void show() override { ++shown; }
    int shown = 0;
};

// An acceptance as the service would send it, with its text members in base64. The hand-over test
// reads nickName and token back as plain text, so the controller must decode them.
QByteArray goodAnswer(const QString &username)
{
    const auto b64 = [](const char *text) { return base64EncodeText(QString::fromUtf8(text)); };
    // The multi-argument arg replaces every %3 with the same encoded "x", so all the members the
    // tests do not check share that one value.
    return QStringLiteral(R"({"result":true,"data":{"username":"%1","nickName":"%2","groupId":"%3","groupName":"%3",
        "token":"%4","uid":"%5","avatarUrl":"%3","companyId":"1001","autoGetPlayerNum":"2","isTopUser":"0",
        "rightArray":[],"welcomeSay":"%3","productList":"1","mustPutOrder":"0","socketHost":"%3","socketPort":"%3",
        "vipCodes":[]}})")
        .arg(base64EncodeText(username), b64("小爱"), b64("x"), b64("secret-token"), b64("10002"))
        .toUtf8();
}

} // namespace

// The login form's behaviour without a display: start-up with a remembered account, attempts and
// their time-out, the three failures, remembering, the hand-over and the main window's placing.
constexpr char kUnprotectedPassword[] =
    "the remembered password is not protected with this user's key; it is used as stored";

class LoginControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Built with a fresh data folder and key file in each test's temporary directory, so
    // remembered accounts and saved sizes start out absent.
    std::unique_ptr<QApi> m_api;
    FakeForm m_form;
    int m_created = 0;
    // Set by the factory below; null until the controller first asks for a main window.
    FakeMainWindow *m_mainWindow = nullptr;
    std::unique_ptr<LoginController> m_controller;
    // Argument 0 is the attempt number, 1 the URL and 2 the request body, as the tests read them.
    std::unique_ptr<QSignalSpy> m_requests;

    QString accountFile() const { return m_api->dataFolder().accountFile(); }

    // The default time-out is long enough never to fire during a test; only the time-out test
    // passes a short one and waits for it.
    void makeController(int timeoutMs = 60000)
    {
        // The factory counts its calls, so tests can prove the controller creates the main window
        // at most once.
        m_controller = std::make_unique<LoginController>(*m_api, m_form, [this] {
            ++m_created;
            m_mainWindow = new FakeMainWindow;
            return m_mainWindow;
        });
        m_controller->setTimeoutMs(timeoutMs);
        m_requests = std::make_unique<QSignalSpy>(m_controller.get(), &LoginController::loginRequested);
    }

    // Returns the number of the most recent attempt, or 0 if no request was ever sent; the tests
    // pass it back to answerReceived or requestFailed.
    int submitAs(const QString &username, const QString &password)
    {
        m_form.user = username;
        m_form.pass = password;
        m_controller->submit();
        return m_requests->isEmpty() ? 0 : m_requests->last().at(0).toInt();
    }

private slots:
    // Qt Test runs this before every test function and every data row, so each starts with an
    // empty folder and a new controller.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        DeploymentSettings settings;
        settings.serviceBaseUrl = QStringLiteral("http://127.0.0.1:9/");
        settings.portalBaseUrl = QStringLiteral("http://127.0.0.1:9/portal/");
        settings.signKey = QStringLiteral("unit-test-key");
        m_api = std::make_unique<QApi>(settings, DataFolder(m_dir->filePath(QStringLiteral("Data"))),
                                       m_dir->filePath(QStringLiteral("password.key")));
        // The form is reset in place rather than replaced, because each controller holds a
        // reference to this member.
        m_form = FakeForm();
        m_created = 0;
        m_mainWindow = nullptr;
        makeController();
    }

    // In the rows, "rember" and every value are strings: a number where a string belongs, or a
    // missing autoLogin, makes the file unusable.
    void startUpOffersTheRememberedAccount_data()
    {
        QTest::addColumn<QString>("accountFile"); // "" for none; PROTECTED stands for the sealed password
        QTest::addColumn<QString>("autoLogin");   // the agent's configuration; "" for no file
        QTest::addColumn<bool>("usable");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<bool>("logsIn");
        // PROTECTED is replaced at run time with a password really sealed by
        // saveRememberedAccount, so these rows need no sealed text written out.
        const QString remembered =
            QStringLiteral(R"({"rember":"1","autoLogin":"0","username":"alice","password":"PROTECTED"})");
        const QString clear =
            QStringLiteral(R"({"rember":"1","autoLogin":"0","username":"alice","password":"alice123"})");
        const QString notRemembered =
            QStringLiteral(R"({"rember":"0","autoLogin":"0","username":"alice","password":"PROTECTED"})");
        QTest::newRow("no file") << QString() << QString() << true << false << false;
        QTest::newRow("remembered") << remembered << "0" << true << true << false;
        QTest::newRow("remembered, no configuration") << remembered << QString() << true << true << false;
        QTest::newRow("remembered, automatic login") << remembered << "1" << true << true << true;
        QTest::newRow("password in clear") << clear << "1" << true << true << true;
        // The password is still read (savedPassword is set), but with rember "0" the form stays
        // empty and no login starts.
        QTest::newRow("not remembered, automatic login") << notRemembered << "1" << true << false << false;
        QTest::newRow("not JSON") << "rember=1;username=alice"
                                  << "1" << false << false << false;
        QTest::newRow("member missing") << R"({"rember":"1","username":"alice","password":"x"})"
                                        << "1" << false << false << false;
        QTest::newRow("member of another kind") << R"({"rember":1,"autoLogin":"0","username":"alice","password":"x"})"
                                                << "1" << false << false << false;
    }

    void startUpOffersTheRememberedAccount()
    {
        QFETCH(QString, accountFile);
        QFETCH(QString, autoLogin);
        QFETCH(bool, usable);
        QFETCH(bool, filled);
        QFETCH(bool, logsIn);

        if (!accountFile.isEmpty()) {
            // Saving through the API is the only way the test obtains a sealed password; reading
            // it back gives the stored form to put in the row.
            QVERIFY(m_api->saveRememberedAccount(QStringLiteral("alice"), QStringLiteral("alice123")));
            const QString sealed = parseAccountLine(QString::fromUtf8(fileBytes(this->accountFile())))->password;
            QVERIFY(!sealed.isEmpty() && sealed != QStringLiteral("alice123"));
            // The replacement works on a copy, so the local accountFile keeps PROTECTED for the
            // clear-password check below. The member function is reached through this because the
            // fetched local shadows it.
            QVERIFY(QApi::writeTextFile(this->accountFile(), QString(accountFile).replace("PROTECTED", sealed)));
        }
        // Automatic login is read from the agent's own configuration file; with no such file the
        // remembered account only fills the form.
        if (!autoLogin.isEmpty())
            QVERIFY(QApi::writeTextFile(m_api->dataFolder().systemConfFile(QStringLiteral("alice")),
                                        QStringLiteral("{\"autoLogin\":\"%1\"}").arg(autoLogin)));
        if (!usable)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("remembered account file is not a usable"));
        // A password stored in clear (by an older version) is used, and said to be unprotected.
        if (usable && !accountFile.isEmpty() && !accountFile.contains(QLatin1String("PROTECTED")))
            QTest::ignoreMessage(QtWarningMsg, kUnprotectedPassword);

        m_controller->start();

        QCOMPARE(m_form.ticked, filled);
        QCOMPARE(m_form.user, filled ? QStringLiteral("alice") : QString());
        QCOMPARE(m_form.pass, filled ? QStringLiteral("alice123") : QString());
        // A filled form that does not log in by itself waits for the password, so focus goes
        // there.
        if (filled && !logsIn)
            QCOMPARE(m_form.focused, std::optional(LoginForm::Focus::Password));
        QCOMPARE(m_requests->size(), logsIn ? 1 : 0);
        QCOMPARE(m_form.shown.busy, logsIn);
        // Any usable file yields the saved password, even when it is not remembered or not shown.
        QCOMPARE(m_controller->savedPassword(),
                 usable && !accountFile.isEmpty() ? QStringLiteral("alice123") : QString());
    }

    // Each empty field takes the focus in turn. Neither submit starts an attempt or marks the form
    // busy.
    void emptyFieldsGetTheFocusAndNoRequest()
    {
        submitAs(QString(), QStringLiteral("pw"));
        QCOMPARE(m_form.focused, std::optional(LoginForm::Focus::Username));
        submitAs(QStringLiteral("alice"), QString());
        QCOMPARE(m_form.focused, std::optional(LoginForm::Focus::Password));
        QCOMPARE(m_requests->size(), 0);
        QVERIFY(!m_controller->attemptPending());
        QVERIFY(!m_form.shown.busy);
    }

    // latin1 tells whether the body is expected as Latin-1 or as UTF-8. "zoë" fits Latin-1; the
    // Chinese name does not.
    void submitSendsTheSignedBodyOnce_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<bool>("latin1");
        QTest::newRow("ascii") << "alice" << true;
        QTest::newRow("latin-1") << "zoë" << true;
        // Latin-1 cannot hold it; question marks would never match the signature.
        QTest::newRow("chinese") << "客服小王" << false;
    }

    void submitSendsTheSignedBodyOnce()
    {
        QFETCH(QString, username);
        QFETCH(bool, latin1);
        QVERIFY(submitAs(username, QStringLiteral("pw")) > 0);
        QCOMPARE(m_requests->size(), 1);
        // The service URL is the deployment's base URL with api/checkLogin appended.
        QCOMPARE(m_requests->at(0).at(1).toUrl(), QUrl(QStringLiteral("http://127.0.0.1:9/api/checkLogin")));
        const QString body = m_api->buildLoginBody(username, QStringLiteral("pw"));
        QCOMPARE(m_requests->at(0).at(2).toByteArray(), latin1 ? body.toLatin1() : body.toUtf8());
        // While the attempt runs, the form is busy with no error and the focus sits on the submit
        // button.
        QCOMPARE(m_form.shown, (FormState{true, LoginError::None}));
        QCOMPARE(m_form.focused, std::optional(LoginForm::Focus::Submit));

        // A second submit while the first is pending (Enter in the read-only field) sends nothing.
        m_controller->submit();
        QCOMPARE(m_requests->size(), 1);
    }

    // Each way an attempt ends stops its time-out; only an attempt left alone times out.
    void timeOutFiresOnlyWithinAnAttempt_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<FormState>("after");
        // Only the row that leaves the attempt alone should see Timeout. A network failure reports
        // the same Password error as a refusal, and a main window that is ready leaves the form
        // busy.
        QTest::newRow("left alone") << "none" << FormState{false, LoginError::Timeout};
        QTest::newRow("wrong password") << "refused" << FormState{false, LoginError::Password};
        QTest::newRow("network failure") << "network" << FormState{false, LoginError::Password};
        QTest::newRow("service refused the agent") << "connectFail" << FormState{false, LoginError::Seats};
        QTest::newRow("main window ready") << "ready" << FormState{true, LoginError::None};
        QTest::newRow("back for another agent") << "reShow" << FormState{false, LoginError::None};
    }

    void timeOutFiresOnlyWithinAnAttempt()
    {
        QFETCH(QString, end);
        QFETCH(FormState, after);
        // A 50 ms time-out with 200 ms of waiting below gives the timer room to fire in every row;
        // any row but "left alone" must have stopped it.
        makeController(50);
        const int attempt = submitAs(QStringLiteral("alice"), QStringLiteral("alice123"));
        if (end == "refused") {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("login not accepted"));
            m_controller->answerReceived(attempt, R"({"result":false})");
        } else if (end == "network") {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("login request failed: Connection refused"));
            m_controller->requestFailed(attempt, QStringLiteral("Connection refused"));
        } else if (end == "connectFail") {
            // connectFailed and mainWindowReady are only meaningful after an accepted answer, so
            // those rows hand an agent over first.
            m_controller->answerReceived(attempt, goodAnswer(QStringLiteral("alice")));
            m_controller->connectFailed();
        } else if (end == "ready") {
            m_controller->answerReceived(attempt, goodAnswer(QStringLiteral("alice")));
            m_controller->mainWindowReady();
        } else if (end == "reShow") {
            m_controller->answerReceived(attempt, goodAnswer(QStringLiteral("alice")));
            m_controller->mainWindowReady();
            // reShow after ready returns the form to idle with no error and no attempt pending.
            m_controller->reShow();
        }
        QTest::qWait(200);
        QCOMPARE(m_form.shown, after);
        QCOMPARE(m_controller->attemptPending(), false);
    }

    void aFailureEmptiesThePasswordUntilFourCharactersClearIt()
    {
        const int attempt = submitAs(QStringLiteral("boss"), QStringLiteral("wrong"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("login not accepted"));
        // An answer that is not JSON counts as a refusal and shows the same Password error.
        m_controller->answerReceived(attempt, "<html>502</html>");
        QCOMPARE(m_form.shown, (FormState{false, LoginError::Password}));
        QCOMPARE(m_form.pass, QString());
        QCOMPARE(m_form.focused, std::optional(LoginForm::Focus::Password));

        // One to three typed characters leave the error shown; the fourth clears the state back to
        // FormState's defaults.
        for (const char *typed : {"b", "bo", "bos"}) {
            m_controller->passwordChanged(QString::fromLatin1(typed));
            QCOMPARE(m_form.shown.error, LoginError::Password);
        }
        m_controller->passwordChanged(QStringLiteral("boss"));
        QCOMPARE(m_form.shown, FormState());

        // Straight from a failure a new attempt keeps the message until the attempt ends.
        m_controller->timedOut();
        submitAs(QStringLiteral("boss"), QStringLiteral("bo"));
        QCOMPARE(m_form.shown, (FormState{true, LoginError::Timeout}));
    }

    void remembersOnlyWhenTicked()
    {
        // A different account is saved first, so an unticked login must leave that file byte for
        // byte, neither rewriting nor erasing it.
        QVERIFY(m_api->saveRememberedAccount(QStringLiteral("bob"), QStringLiteral("bob123")));
        const QByteArray earlier = fileBytes(accountFile());

        m_form.ticked = false;
        m_controller->answerReceived(submitAs(QStringLiteral("alice"), QStringLiteral("alice123")),
                                     goodAnswer(QStringLiteral("alice")));
        QCOMPARE(fileBytes(accountFile()), earlier);

        // Ending the first attempt and returning to the form is needed before a second submit is
        // accepted.
        m_controller->mainWindowReady();
        m_controller->reShow();
        m_form.ticked = true;
        m_controller->answerReceived(submitAs(QStringLiteral("alice"), QStringLiteral("alice123")),
                                     goodAnswer(QStringLiteral("alice")));
        const auto account = m_api->readRememberedAccount();
        QVERIFY(account);
        QCOMPARE(account->username, QStringLiteral("alice"));
        QCOMPARE(account->password, QStringLiteral("alice123"));
        // The file holds the password only sealed; readRememberedAccount is what turns it back
        // into clear text.
        QVERIFY(!fileBytes(accountFile()).contains("alice123"));
    }

    void lateAnswerAfterTheTimeOutStillHandsOverWhatWasSubmitted()
    {
        m_form.ticked = true;
        const int attempt = submitAs(QStringLiteral("alice"), QStringLiteral("alice123"));
        // The time-out failure empties the password field. The late acceptance must therefore take
        // its password from the attempt, not from the form.
        m_controller->timedOut();
        QCOMPARE(m_form.shown, (FormState{false, LoginError::Timeout}));
        QCOMPARE(m_form.pass, QString()); // the failure emptied the field

        m_controller->answerReceived(attempt, goodAnswer(QStringLiteral("alice")));
        // The factory runs on acceptance, even after a time-out.
        QVERIFY(m_mainWindow);
        QCOMPARE(m_mainWindow->agents.size(), 1);
        QCOMPARE(m_mainWindow->agents[0].nickName, QStringLiteral("小爱"));
        QCOMPARE(m_mainWindow->agents[0].token, QStringLiteral("secret-token"));
        // Remembered with the password the attempt was made with, not the emptied field's.
        QCOMPARE(m_api->readRememberedAccount()->password, QStringLiteral("alice123"));
    }

    void theMainWindowIsCreatedOnceAndKeptForLaterLogins()
    {
        QSignalSpy created(m_controller.get(), &LoginController::mainWindowCreated);
        m_controller->answerReceived(submitAs(QStringLiteral("alice"), QStringLiteral("alice123")),
                                     goodAnswer(QStringLiteral("alice")));
        m_controller->mainWindowReady();
        m_controller->reShow();
        m_controller->answerReceived(submitAs(QStringLiteral("bob"), QStringLiteral("bob123")),
                                     goodAnswer(QStringLiteral("bob")));
        // The second login reuses the first window: one factory call, one mainWindowCreated
        // signal, two agents handed over.
        QCOMPARE(m_created, 1);
        QCOMPARE(created.size(), 1);
        QCOMPARE(m_mainWindow->agents.size(), 2);
        QCOMPARE(m_mainWindow->agents[1].username, QStringLiteral("bob"));
        QCOMPARE(m_controller->mainWindow(), m_mainWindow);
        // The form stays logging in until the main window says it is ready.
        QCOMPARE(m_form.shown, (FormState{true, LoginError::None}));
    }

    // The program prepares the main window while the login runs: the acceptance hands the agent to
    // that window, and nothing is shown or handed over before it.
    void aPreparedMainWindowTakesTheAcceptedAgent()
    {
        QSignalSpy created(m_controller.get(), &LoginController::mainWindowCreated);
        // Preparing twice succeeds both times but calls the factory only once. The acceptance
        // below must then use that window rather than make another.
        QVERIFY(m_controller->prepareMainWindow());
        QVERIFY(m_controller->prepareMainWindow());
        QCOMPARE(m_created, 1);
        QCOMPARE(created.size(), 1);
        QVERIFY(m_mainWindow->agents.isEmpty());
        QCOMPARE(m_mainWindow->shown, 0);

        m_controller->answerReceived(submitAs(QStringLiteral("alice"), QStringLiteral("alice123")),
                                     goodAnswer(QStringLiteral("alice")));
        QCOMPARE(m_created, 1);
        QCOMPARE(m_mainWindow->agents.size(), 1);
        QCOMPARE(m_mainWindow->shown, 0); // shown only once its pages are ready
    }

    void mainWindowTakesTheSavedSizeOrAShareOfTheScreen_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("placed");
        // Saved sizes are centred: (1600 − 1200) / 2 = 200 and (1000 − 700) / 2 = 150. With the
        // odd size, 399 / 2 and 299 / 2 truncate to 199 and 149.
        const QRect screen(0, 0, 1600, 1000);
        QTest::newRow("saved size") << R"({"width":1200,"height":700})" << screen << QRect(200, 150, 1200, 700);
        QTest::newRow("odd difference") << R"({"width":1201,"height":701})" << screen << QRect(199, 149, 1201, 701);
        // With no usable saved size the window gets 988×618, centred at (1600 − 988) / 2 = 306 and
        // (1000 − 618) / 2 = 191. A width beyond the screen or a zero height falls back the same
        // way.
        QTest::newRow("nothing saved") << QString() << screen << QRect(306, 191, 988, 618);
        QTest::newRow("wider than the screen")
            << R"({"width":1700,"height":700})" << screen << QRect(306, 191, 988, 618);
        QTest::newRow("height zero") << R"({"width":1200,"height":0})" << screen << QRect(306, 191, 988, 618);
        // The screen's origin is added, so the same saved size on a screen starting at x 1600
        // lands at 1600 + 200 = 1800.
        QTest::newRow("second screen on the right")
            << R"({"width":1200,"height":700})" << QRect(1600, 0, 1600, 1000) << QRect(1800, 150, 1200, 700);
    }

    void mainWindowTakesTheSavedSizeOrAShareOfTheScreen()
    {
        QFETCH(QString, saved);
        QFETCH(QRect, screen);
        QFETCH(QRect, placed);
        if (!saved.isEmpty())
            QVERIFY(QApi::writeTextFile(m_api->dataFolder().toolsSizeFile(), saved));

        m_controller->placeMainWindow(screen); // no main window yet: nothing to place
        m_controller->answerReceived(submitAs(QStringLiteral("alice"), QStringLiteral("alice123")),
                                     goodAnswer(QStringLiteral("alice")));
        m_controller->placeMainWindow(screen);
        // The fake adds each change to 800×600, so the size comes out right only if the controller
        // passes the difference from size().
        QCOMPARE(QRect(m_mainWindow->position, m_mainWindow->current), placed);
    }
};

// Runs with a core application only, so the tests need no display.
QTEST_GUILESS_MAIN(LoginControllerTest)
#include "tst_login_controller.moc"
