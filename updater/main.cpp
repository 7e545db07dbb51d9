#include "ui/TarvoDesk_baseUi.h"

#include <QApplication>
#include <QIcon>

// TODO: the updater's panel and its work (download the patch archive, unpack it, check the
// signature, end the workstation, copy the files, start it again). It opens its frame only.
int main(int argc, char *argv[])
{
    QCoreApplication::addLibraryPath(QStringLiteral("./plugins"));
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral("icon.ico")));

    tarvo::ui::TarvoDesk_baseUi panel;
    panel.setWindowTitle(QStringLiteral("TarvoServer_Update"));
    panel.resize(420, 200);
    panel.showFadeIn();
    return app.exec();
}
