#pragma once

#include "api/LoginAnswer.h"
#include "login/LoginForm.h"
#include "login/MainWindowLink.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace tarvo::api {
class QApi;
}

namespace tarvo::login {

// The behaviour of the login window without its widgets: the form's states, the login attempt and
// its time-out, reading the answer, remembering the account, and handing the agent over to the
// main window. The window sends the request the controller asks for (loginRequested) and gives the
// controller what came back; everything else is decided here.
class LoginController : public QObject {
    Q_OBJECT
public:
    // Called at most once: by prepareMainWindow, else on the first accepted answer. A link without
    // a parent is kept by the controller from then on.
    using MainWindowFactory = std::function<MainWindowLink *()>;

    static constexpr int kTimeoutMs = 60000;

    LoginController(api::QApi &api, LoginForm &form, MainWindowFactory createMainWindow, QObject *parent = nullptr);

    void setTimeoutMs(int timeoutMs) { m_timeoutMs = timeoutMs; }

    // Start-up: offers the remembered account and logs it in at once when its agent asked for that.
    void start();
    // Creates the main window (hidden) ahead of any acceptance, so that its pages load while the
    // agent types and the login request runs; returns false when there is none to create.
    bool prepareMainWindow();
    // A login from the form's fields; nothing while an attempt is pending or a field is empty.
    void submit();
    // The answer of an attempt (the number loginRequested gave it): its body, or why there is none.
    void answerReceived(int attempt, const QByteArray &body);
    void requestFailed(int attempt, const QString &why);
    // The three ends of an attempt that show a message.
    void timedOut();
    void connectFailed();
    // Any change of the password field.
    void passwordChanged(const QString &password);
    // The main window is ready: the attempt ends and the window goes away.
    void mainWindowReady();
    // Sizes and centres the main window on the screen (after the login has folded away).
    void placeMainWindow(const QRect &screen);
    // The login comes back for another agent.
    void reShow();

    FormState state() const { return m_state; }
    bool attemptPending() const { return m_timeout.isActive(); }
    QString savedPassword() const { return m_savedPassword; }
    MainWindowLink *mainWindow() const { return m_mainWindow; }

signals:
    // The window posts this body to this address as a form and reports back with the number.
    void loginRequested(int attempt, const QUrl &url, const QByteArray &body);
    // Once per main window, before anything is handed to it.
    void mainWindowCreated(tarvo::login::MainWindowLink *mainWindow);

private:
    struct Credentials {
        QString username;
        QString password;
    };

    void fail(LoginError error);
    void setState(const FormState &state);
    void handOver(const Credentials &credentials, const api::LoginAnswer &answer);
    void remember(const Credentials &credentials);

    api::QApi &m_api;
    LoginForm &m_form;
    MainWindowFactory m_createMainWindow;
    QPointer<MainWindowLink> m_mainWindow;
    QTimer m_timeout;
    int m_timeoutMs = kTimeoutMs;
    FormState m_state;
    QString m_savedPassword;
    int m_lastAttempt = 0;
    // What each attempt still waiting for its answer was submitted with.
    QHash<int, Credentials> m_pending;
};

} // namespace tarvo::login
