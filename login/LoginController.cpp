#include "login/LoginController.h"

#include "api/QApi.h"
#include "login/Logging.h"

#include <QFileInfo>

namespace tarvo::login {

namespace {

// The window may only be sized from a saved size that fits the screen; otherwise it takes this
// share of the screen.
constexpr double kScreenShare = 0.618;

// The body goes out as Latin-1, which the service expects; a text that Latin-1 cannot hold (a
// user name in Chinese) would reach it as question marks and never match its signature, so it
// goes out as UTF-8, the text's own bytes.
QByteArray bodyBytes(const QString &body)
{
    for (const QChar c : body) {
        if (c.unicode() > 0xff)
            return body.toUtf8();
    }
    return body.toLatin1();
}

} // namespace

LoginController::LoginController(api::QApi &api, LoginForm &form, MainWindowFactory createMainWindow, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_form(form)
    , m_createMainWindow(std::move(createMainWindow))
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, &LoginController::timedOut);
}

void LoginController::start()
{
    setState(FormState());
    const std::optional<api::RememberedAccount> account = m_api.readRememberedAccount();
    if (!account) {
        if (QFileInfo::exists(m_api.dataFolder().accountFile()))
            qCWarning(lcLogin) << "the remembered account file is not a usable account; it is ignored";
        return;
    }
    m_savedPassword = account->password;
    if (account->rember == QLatin1String("1")) {
        m_form.setRememberTicked(true);
        m_form.setUsername(account->username);
        m_form.setPassword(account->password);
        m_form.giveFocus(LoginForm::Focus::Password);
    }
    if (m_api.getUserSystemConf(account->username, QStringLiteral("autoLogin")) == QLatin1String("1") &&
        !m_form.username().isEmpty() && !m_form.password().isEmpty())
        submit();
}

void LoginController::submit()
{
    // The form cannot start a second attempt while one is pending; a key press must not either.
    if (m_state.busy)
        return;
    const Credentials credentials{m_form.username(), m_form.password()};
    if (credentials.username.isEmpty()) {
        m_form.giveFocus(LoginForm::Focus::Username);
        return;
    }
    if (credentials.password.isEmpty()) {
        m_form.giveFocus(LoginForm::Focus::Password);
        return;
    }
    m_timeout.start(m_timeoutMs);
    setState(FormState{true, m_state.error});
    m_form.giveFocus(LoginForm::Focus::Submit);

    const int attempt = ++m_lastAttempt;
    m_pending.insert(attempt, credentials);
    emit loginRequested(attempt, QUrl(m_api.getCheckLoginUrl()),
                        bodyBytes(m_api.buildLoginBody(credentials.username, credentials.password)));
}

void LoginController::answerReceived(int attempt, const QByteArray &body)
{
    const std::optional<Credentials> credentials =
        m_pending.contains(attempt) ? std::optional<Credentials>(m_pending.take(attempt)) : std::nullopt;
    const Result<api::LoginAnswer> answer = api::readLoginAnswer(body);
    if (!answer) {
        qCWarning(lcLogin).noquote() << "login not accepted:" << answer.error();
        fail(LoginError::Password);
        return;
    }
    if (!credentials) {
        // Every attempt is answered once; a second answer to it has nothing to hand over.
        qCWarning(lcLogin) << "a login answer for an attempt that was already answered is ignored";
        return;
    }
    handOver(*credentials, *answer);
}

void LoginController::requestFailed(int attempt, const QString &why)
{
    m_pending.remove(attempt);
    qCWarning(lcLogin).noquote() << "the login request failed:" << why;
    fail(LoginError::Password);
}

void LoginController::timedOut()
{
    fail(LoginError::Timeout);
}

void LoginController::connectFailed()
{
    fail(LoginError::Seats);
}

void LoginController::passwordChanged(const QString &password)
{
    // Four characters typed after a failure clear its message. While an attempt is pending the
    // field is read-only and only the program changes it; that must not end the attempt's look.
    if (password.size() >= 4 && !m_state.busy)
        setState(FormState());
}

void LoginController::mainWindowReady()
{
    m_timeout.stop();
}

void LoginController::placeMainWindow(const QRect &screen)
{
    if (!m_mainWindow)
        return;
    int width = m_api.getToolsWidth();
    int height = m_api.getToolsHeight();
    if (width <= 0 || height <= 0 || width > screen.width() || height > screen.height()) {
        width = int(screen.width() * kScreenShare);
        height = int(screen.height() * kScreenShare);
    }
    if (width <= 0 || height <= 0)
        return;
    const QSize current = m_mainWindow->size();
    m_mainWindow->setWindowSize(width - current.width(), height - current.height());
    m_mainWindow->move(screen.x() + (screen.width() - width) / 2, screen.y() + (screen.height() - height) / 2);
}

void LoginController::reShow()
{
    m_timeout.stop();
    m_form.setPassword(m_savedPassword);
    setState(FormState());
}

void LoginController::fail(LoginError error)
{
    m_timeout.stop();
    setState(FormState{false, error});
    m_form.giveFocus(LoginForm::Focus::Password);
    m_form.setPassword(QString());
}

void LoginController::setState(const FormState &state)
{
    m_state = state;
    m_form.showState(state);
}

void LoginController::handOver(const Credentials &credentials, const api::LoginAnswer &answer)
{
    // The form is left as it is: logging in until the main window is ready, or showing the message
    // of an attempt that ended before this late answer came.
    if (m_form.rememberTicked())
        remember(credentials);

    if (!prepareMainWindow()) {
        qCWarning(lcLogin) << "there is no main window to hand the agent over to";
        fail(LoginError::Seats);
        return;
    }
    m_mainWindow->setLoginData(answer.socketHost, answer.socketPort, answer.agent);
    m_mainWindow->setFeatureRights(answer.featureRights);
}

bool LoginController::prepareMainWindow()
{
    if (m_mainWindow)
        return true;
    MainWindowLink *created = m_createMainWindow ? m_createMainWindow() : nullptr;
    if (!created)
        return false;
    if (!created->parent())
        created->setParent(this);
    m_mainWindow = created;
    emit mainWindowCreated(created);
    return true;
}

void LoginController::remember(const Credentials &credentials)
{
    // What the attempt was submitted with: after a time-out the fields may hold something else.
    if (!m_api.saveRememberedAccount(credentials.username, credentials.password))
        qCWarning(lcLogin) << "the account could not be remembered; the login goes on";
}

} // namespace tarvo::login
