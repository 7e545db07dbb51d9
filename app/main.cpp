#include "login/LoginPanel.h"
#include "web/WebEngineSetup.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    // Qt 6 reads and writes 8-bit text as UTF-8 throughout, so there is no codec to choose.
    // Plug-ins, the icon and the data folder are all found relative to the current directory.
    QCoreApplication::addLibraryPath(QStringLiteral("./plugins"));
    tarvo::web::prepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral("icon.ico")));

    tarvo::login::LoginPanel login;
    login.showFadeIn();
    return app.exec();
}
