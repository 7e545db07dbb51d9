// The least a window of web pages costs: four empty views in one window, with the engine prepared
// the way the workstation prepares it. Like the workstation's main window, the window is shown only
// once every view has loaded, so the time to its map and its memory afterwards are the floor the
// workstation's figures are read against.

#include "web/WebEngineSetup.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QWebEngineView>
#include <QWidget>

#include <cstdio>

namespace {

constexpr int kViews = 4;
// The share of the screen the workstation's main window takes.
constexpr double kScreenShare = 0.618;

} // namespace

int main(int argc, char *argv[])
{
    tarvo::web::prepareWebEngine();
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("TarvoDesk web engine floor"));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    window.resize(int(screen.width() * kScreenShare), int(screen.height() * kScreenShare));
    auto *grid = new QGridLayout(&window);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    int pending = kViews;
    for (int i = 0; i < kViews; ++i) {
        auto *view = new QWebEngineView(&window);
        grid->addWidget(view, i / 2, i % 2);
        QObject::connect(
            view, &QWebEngineView::loadFinished, &window,
            [&window, &pending](bool ok) {
                if (!ok)
                    std::fprintf(stderr, "webengine_floor: an empty page did not load\n");
                if (--pending == 0)
                    window.show();
            },
            Qt::SingleShotConnection);
        view->setHtml(QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body></body></html>"));
    }
    return app.exec();
}
