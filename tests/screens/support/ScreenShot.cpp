#include "support/ScreenShot.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace tarvo::screens {

QString screensFolder()
{
    const QString named = qEnvironmentVariable("TARVO_SCREENS_DIR");
    return named.isEmpty() ? QStringLiteral(TARVO_BINARY_DIR "/screens") : named;
}

bool saveScreen(QWidget *window, const QString &name, int waitMs)
{
    if (!QTest::qWaitForWindowExposed(window, 5000)) {
        qWarning("screens: %s never appeared", qPrintable(name));
        return false;
    }
    // Fades, animations and web views finish drawing in this time.
    QTest::qWait(waitMs);
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // The screen's picture, not the widget's own rendering: it holds web views and the shadowed,
    // translucent frame as a person sees them.
    const QRect area = window->frameGeometry();
    const QPixmap picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    QDir().mkpath(screensFolder());
    const QString file = QDir(screensFolder()).filePath(name + QStringLiteral(".png"));
    if (picture.isNull() || !picture.save(file)) {
        qWarning("screens: could not write %s", qPrintable(file));
        return false;
    }
    return true;
}

} // namespace tarvo::screens
