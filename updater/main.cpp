#include "ui/TarvoDesk_baseUi.h"

#include <QApplication>
#include <QIcon>

// The updater's own panel and work come with the update work; for now it opens its frame.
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
