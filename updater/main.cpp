#include "app/TarvoDesk_baseUi.h"

#include "web/WebEngineSetup.h"

#include <QApplication>
#include <QIcon>

// The updater's own panel and work come with the update work; for now it opens its frame.
int main(int argc, char *argv[])
{
    QCoreApplication::addLibraryPath(QStringLiteral("./plugins"));
    prepareWebEngine();
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral("icon.ico")));

    TarvoDesk_baseUi panel;
    panel.setWindowTitle(QStringLiteral("TarvoServer_Update"));
    panel.resize(420, 200);
    panel.showFadeIn();
    return app.exec();
}
