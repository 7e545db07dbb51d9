// The login window in its states: ready, logging in, and the three failures.
#include "api/QApi.h"
#include "login/LoginPanel.h"
#include "support/ScreenShot.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

using namespace tarvo;

namespace {

// Takes the login request and never answers, so the form stays logging in.
class SilentServer {
public:
    // Listens on the loopback address on a port the system picks.
    bool start() { return m_server.listen(QHostAddress::LocalHost); }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
};

// Each call builds a fresh panel on the same api object and shows it; the caller owns it. openUrl
// is set to a lambda that does nothing.
std::unique_ptr<login::LoginPanel> panel(api::QApi &api)
{
    login::LoginPanelSetup setup;
    setup.api = &api;
    setup.openUrl = [](const QUrl &) {};
    auto window = std::make_unique<login::LoginPanel>(std::move(setup));
    window->move(200, 150);
    window->show();
    return window;
}

void typeAndSubmit(login::LoginPanel &window)
{
    // findChild looks the fields up by object name, and the result is used without a null check,
    // so the panel must have line edits named "username" and "password".
    window.findChild<QLineEdit *>(QStringLiteral("username"))->setText(QStringLiteral("alice"));
    window.findChild<QLineEdit *>(QStringLiteral("password"))->setText(QStringLiteral("alice123"));
    window.loginSubmit();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    SilentServer server;
    // Either failure ends the run with 1 before any window is built.
    if (!folder.isValid() || !server.start())
        return 1;
    api::DeploymentSettings settings;
    settings.serviceBaseUrl = server.baseUrl();
    settings.portalBaseUrl = server.baseUrl() + QStringLiteral("portal/");
    settings.signKey = QStringLiteral("screens");
    // The data folder and key file both live in the temporary directory, which is removed when the
    // directory object is destroyed.
    api::QApi api(settings, api::DataFolder(folder.filePath(QStringLiteral("Data"))),
                  folder.filePath(QStringLiteral("password.key")));

    // A light desktop behind the windows: on this plain X server the login window is cut to its
    // card, and the desktop shows where the shadow would be.
    QWidget desktop;
    desktop.setStyleSheet(QStringLiteral("background: #c8d0d8;"));
    desktop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    desktop.show();

    bool ok = true;
    {
        // Each block gets its own panel, and the panel is destroyed at the end of the block, so no
        // state carries over from one picture to the next.
        auto window = panel(api);
        ok &= screens::saveScreen(window.get(), QStringLiteral("login-ready"));
    }
    {
        auto window = panel(api);
        typeAndSubmit(*window);
        // The server never answers, so the picture catches the form while it is still logging in.
        ok &= screens::saveScreen(window.get(), QStringLiteral("login-logging-in"));
    }
    {
        auto window = panel(api);
        typeAndSubmit(*window);
        // A refusing answer is handed straight to the controller, bringing on the password error
        // without any reply from the server.
        window->controller()->answerReceived(1, QByteArrayLiteral("{\"result\":false}"));
        ok &= screens::saveScreen(window.get(), QStringLiteral("login-error-password"));
    }
    {
        auto window = panel(api);
        typeAndSubmit(*window);
        // The timeout and connection failures are likewise reached by calling the panel's failure
        // handlers directly after submitting.
        window->loginFailed();
        ok &= screens::saveScreen(window.get(), QStringLiteral("login-error-timeout"));
    }
    {
        auto window = panel(api);
        typeAndSubmit(*window);
        window->loginConnectFail();
        ok &= screens::saveScreen(window.get(), QStringLiteral("login-error-seats"));
    }
    return ok ? 0 : 1;
}
