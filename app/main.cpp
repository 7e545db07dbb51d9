#include "Logging.h"
#include "api/QApi.h"
#include "login/LoginPanel.h"
#include "ui/CaretBlinkPause.h"
#include "web/WebEngineSetup.h"
#include "workstation/WorkstationLink.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

int main(int argc, char *argv[])
{
    // Qt 6 reads and writes 8-bit text as UTF-8 throughout, so there is no codec to choose.
    // Code (plug-ins) and keys (the deployment settings) come from the program's own folder; the
    // data folder and the icon stay relative to the current directory, as stored files expect.
    tarvo::web::prepareWebEngine();
    QApplication app(argc, argv);
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"));
    QApplication::setWindowIcon(QIcon(QStringLiteral("icon.ico")));
    tarvo::ui::CaretBlinkPause caretBlinkPause;

    tarvo::api::QApi *api = tarvo::api::QApi::instance();
    if (!api->deploymentSettings().isUsable())
        qCWarning(tarvo::app::lcApp).noquote()
            << "no usable deployment settings in" << tarvo::api::DeploymentSettings::defaultFilePath()
            << "- the login cannot reach a service";

    tarvo::login::LoginPanelSetup setup;
    setup.api = api;
    setup.createMainWindow = [api] { return new tarvo::workstation::WorkstationLink(*api); };
    tarvo::login::LoginPanel login(std::move(setup));
    login.showFadeIn();
    // The main window's pages and the engine's profile load while the agent types and the login
    // request runs; the window itself shows only once the service has accepted the agent.
    QTimer::singleShot(0, &login, [&login] { login.controller()->prepareMainWindow(); });
    return app.exec();
}
