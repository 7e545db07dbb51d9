// The screen-area capture over a desktop with a window on it: the dimmed screen with its hint,
// then an area chosen by a drag, shown undimmed with its size.
#include "support/ScreenShot.h"

#include <QApplication>
#include <QLabel>
#include <QLibrary>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Finds the capture overlay by its window title among visible top-level windows, and returns null
// until it appears, so the timer below can keep polling.
QWidget *overlay()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == QStringLiteral("截取屏幕"))
            return widget;
    return nullptr;
}

// Something on the desktop worth capturing: a light card with a title and a few lines.
QWidget *desktopWindow()
{
    // The frameless, window-manager-bypassing window sits at exactly the geometry set below, with
    // no decoration.
    auto *window = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window->setStyleSheet(QStringLiteral("QWidget { background: #ffffff; } QLabel#title { background: #27c799; "
                                         "color: white; font-size: 16px; padding: 10px; }"
                                         "QLabel { color: #333333; font-size: 14px; padding: 4px 16px; }"));
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 16);
    auto *title = new QLabel(QStringLiteral("TarvoDesk客服服务系统"), window);
    title->setObjectName(QStringLiteral("title"));
    layout->addWidget(title);
    for (const char *line : {"玩家：你好，我的账号登录不了", "客服：您好，请问是哪个区服？", "玩家：一区，角色名 Alice",
                             "客服：请稍等，正在为您查询"})
        layout->addWidget(new QLabel(QString::fromUtf8(line), window));
    layout->addStretch();
    // Spans 300..920 by 200..620, so the drag from (340,250) to (860,520) falls entirely inside
    // the card.
    window->setGeometry(300, 200, 620, 420);
    return window;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget *window = desktopWindow();
    window->show();
    QTest::qWaitForWindowExposed(window);
    QTest::qWait(300);

    QLibrary library(QStringLiteral(TARVO_BINARY_DIR "/bin/plugins/libCameraDll.so"));
    using CameraSubArea = int (*)(int);
    // A missing library or symbol ends the program with exit code 1.
    const auto capture = reinterpret_cast<CameraSubArea>(library.resolve("CameraSubArea"));
    if (!capture) {
        qWarning("screens: no capture library: %s", qPrintable(library.errorString()));
        return 1;
    }

    bool ok = false;
    QTimer watch;
    // Polls every 50 ms. On the first hit the timer stops, so the drag and the Escape are sent
    // only once.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *shown = overlay();
        if (!shown)
            return;
        watch.stop();
        ok = tarvo::screens::saveScreen(shown, QStringLiteral("capture-overlay"));
        // Drags with button 1 through a midpoint to mark an area, then saves the overlay again
        // with that selection.
        QProcess::execute(QStringLiteral("xdotool"), {"mousemove", "340", "250", "mousedown", "1", "mousemove", "600",
                                                      "380", "mousemove", "860", "520", "mouseup", "1"});
        // The result is true only when both saves succeeded.
        ok = tarvo::screens::saveScreen(shown, QStringLiteral("capture-overlay-selection")) && ok;
        // Escape ends the capture, letting capture(0) return so the library can be unloaded.
        QProcess::execute(QStringLiteral("xdotool"), {"key", "Escape"});
    });
    watch.start(50);
    capture(0);
    library.unload();
    delete window;
    return ok ? 0 : 1;
}
