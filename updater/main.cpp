#include "api/DeploymentSettings.h"
#include "updater/PlatformProcesses.h"
#include "updater/TarvoServer_Update.h"
#include "updater/UpdaterController.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

// TarvoServer_Update BUILD_NUMBER [ARCHIVE_URL]: downloads, checks and installs a patch newer than
// BUILD_NUMBER into the updater's own folder, or with no URL installs what Data/Patch/updateFile
// there holds. Its plug-ins and deployment settings come from that folder too, never from the
// current one.
int main(int argc, char *argv[])
{
    using namespace tarvo::updater;
    QApplication app(argc, argv);
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"));
    QApplication::setQuitOnLastWindowClosed(false);

    UpdaterOptions options = UpdaterOptions::forFolder(QCoreApplication::applicationDirPath());
    const tarvo::api::DeploymentSettings settings = tarvo::api::DeploymentSettings::load();
    options.signerPublicKey = settings.updateSignerPublicKey;
    options.maxArchiveBytes = settings.updateMaxPatchBytes;
    PlatformProcesses processes;
    TarvoServer_Update window;
    UpdaterController controller(options, window, processes);
    window.attach(&controller);
    QObject::connect(&window, &TarvoServer_Update::quitRequested, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    QObject::connect(&controller, &UpdaterController::finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    controller.start(app.arguments());

    QApplication::setWindowIcon(QIcon(QStringLiteral("icon.ico")));
    window.show();
    return app.exec();
}
