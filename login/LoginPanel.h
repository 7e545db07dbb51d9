#pragma once

#include "login/LoginController.h"
#include "login/LoginForm.h"
#include "ui/TarvoDesk_baseUi.h"

#include <QUrl>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMovie;
class QNetworkReply;
class QTimer;
class QPushButton;

namespace tarvo::api {
class QApi;
}

namespace tarvo::login {

// What the login window is built with. The program entry gives the main window; tests also give
// their own service address (through the QApi), a short time-out and a browser that opens nothing.
struct LoginPanelSetup {
    api::QApi *api = nullptr; // QApi::instance() when not given
    LoginController::MainWindowFactory createMainWindow;
    std::function<void(const QUrl &)> openUrl; // the system browser when not given
    int timeoutMs = LoginController::kTimeoutMs;
};

// The first window of the workstation: the agent signs in here, and comes back here to change
// account. The form's behaviour is the controller's; the window builds the form, sends the login
// request and folds away when the main window is ready.
class LoginPanel : public ui::TarvoDesk_baseUi, private LoginForm {
    Q_OBJECT
public:
    static constexpr int kWidth = 333;
    static constexpr int kHeight = 487;
    // The height the window comes back with after the fold.
    static constexpr int kReShowHeight = 485;

    // Builds the form, offers the remembered account and may start logging in at once.
    explicit LoginPanel(LoginPanelSetup setup, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~LoginPanel() override;

    LoginController *controller() const { return m_controller; }

signals:
    void endMyHide();

public slots:
    void loginSubmit();
    void loginFailed();
    void Api_checkLogin_return(QNetworkReply *reply);
    // Fixed name (sic); it has no visible effect.
    void passwrodInput(const QString &text);
    void animationEnd();
    void smallClick();
    void closeSelf();
    void connectMe();
    void forgetPasswordSlots();
    void registerSlots();
    void reChangePassword(const QString &text);
    void loginConnectFail();
    void hideThis();
    void reShowThis();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Without a compositing manager the background picture's shadow margin would show black:
    // the window is cut to the picture's card instead.
    void cutToCard();
    bool m_plainDesktop = false;

    // LoginForm
    QString username() const override;
    QString password() const override;
    bool rememberTicked() const override;
    void setUsername(const QString &username) override;
    void setPassword(const QString &password) override;
    void setRememberTicked(bool ticked) override;
    void giveFocus(Focus focus) override;
    void showState(const FormState &state) override;

    void buildForm();
    void placeProgress();
    void sendLogin(int attempt, const QUrl &url, const QByteArray &body);
    void connectMainWindow(MainWindowLink *mainWindow);

    api::QApi *m_api;
    std::function<void(const QUrl &)> m_openUrl;
    LoginController *m_controller = nullptr;
    QTimer *m_handOver = nullptr; // shows the main window once the login has gone
    QMovie *m_loading = nullptr;

    QLineEdit *m_username = nullptr;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_rember = nullptr;
    QPushButton *m_submit = nullptr;
    QPushButton *m_loginWord = nullptr;
    QLabel *m_loginWord2 = nullptr;
    QLabel *m_loginLoading = nullptr;
    QLabel *m_errorIcon = nullptr;
    QLabel *m_tips[3] = {};
};

} // namespace tarvo::login
