// Screen-area capture timing: from the call into the capture library to the overlay's first
// frame, and from Return to the picture on the clipboard, median of 20 runs; beside them the floor,
// a bare grab of the screen shown full-screen in this same process. Ends with the resident memory
// before and after 50 load–capture–unload rounds. Run under Xvfb ("-screen 0 1600x1000x24").
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using CameraSubArea = int (*)(int);

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper middle element: with 20 values, index 10 of the
    // sorted copy. An empty list gives 0.
    return values.empty() ? 0.0 : values[values.size() / 2];
}

long residentKiB()
{
    // This reads the Linux VmRSS line; "VmRSS:    51234 kB" yields 51234. It returns -1 when the
    // file or the line is missing.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Reports when a top-level widget of the given title has painted for the first time.
class FirstFrame : public QObject {
public:
    FirstFrame(QString title, std::function<void(QWidget *)> painted)
        : m_title(std::move(title))
        , m_painted(std::move(painted))
    {
        // Filtering on qApp sees the events of every object, so the window needs no pointer in
        // advance. The destructor removes the filter when the run's scope ends.
        qApp->installEventFilter(this);
    }
    ~FirstFrame() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // m_seen makes the callback fire once, however often the window repaints. Returning false
        // lets every event go on to its target.
        if (event->type() == QEvent::Paint && !m_seen && object->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(object);
            if (widget->isWindow() && widget->windowTitle() == m_title) {
                m_seen = true;
                // Let the paint itself finish and reach the server before the clock stops.
                QTimer::singleShot(0, [this, widget] { m_painted(widget); });
            }
        }
        return false;
    }

private:
    QString m_title;
    std::function<void(QWidget *)> m_painted;
    bool m_seen = false;
};

class Floor : public QWidget {
public:
    explicit Floor(QPixmap picture)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)
        , m_picture(std::move(picture))
    {
        setWindowTitle(QStringLiteral("floor"));
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawPixmap(0, 0, m_picture); }

private:
    QPixmap m_picture;
};

double floorRun()
{
    QElapsedTimer clock;
    double shown = 0;
    QEventLoop loop;
    // The clock starts before the grab, so the floor includes taking the screen picture, building
    // the widget and its first paint. The nested loop runs until FirstFrame reports.
    FirstFrame frame(QStringLiteral("floor"), [&](QWidget *) {
        shown = clock.nsecsElapsed() / 1e6;
        loop.quit();
    });
    clock.start();
    QScreen *screen = QGuiApplication::primaryScreen();
    Floor floor(screen->grabWindow(0));
    floor.setGeometry(screen->geometry());
    floor.show();
    loop.exec();
    return shown;
}

struct CaptureTimes {
    double firstFrame = 0;
    double returnToClipboard = 0;
};

CaptureTimes captureRun(const QString &libraryPath)
{
    CaptureTimes times;
    QElapsedTimer clock;
    QElapsedTimer sinceReturn;
    QLibrary library(libraryPath);
    // resolve loads the library when it is not yet loaded. Each run unloads it afterwards, so
    // every measurement includes a fresh load.
    const auto capture = reinterpret_cast<CameraSubArea>(library.resolve("CameraSubArea"));
    if (!capture)
        qFatal("no capture library at %s: %s", qPrintable(libraryPath), qPrintable(library.errorString()));
    // The overlay is recognised by its title. Its first paint triggers a drag from (200, 150) to
    // (1000, 700) and then Return, with the Return clock started just before the key.
    FirstFrame frame(QStringLiteral("截取屏幕"), [&](QWidget *overlay) {
        times.firstFrame = clock.nsecsElapsed() / 1e6;
        QTest::mousePress(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
        QTest::mouseMove(overlay, QPoint(500, 400));
        QTest::mouseRelease(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(1000, 700));
        sinceReturn.start();
        QTest::keyClick(overlay, Qt::Key_Return);
    });
    clock.start();
    const int taken = capture(0);
    // sinceReturn is read as soon as capture returns, so the figure runs from the Return key to
    // the end of the call.
    times.returnToClipboard = sinceReturn.nsecsElapsed() / 1e6;
    library.unload();
    // A result other than 1, or no image on the clipboard, ends the whole benchmark through
    // qFatal.
    if (taken != 1 || QGuiApplication::clipboard()->image().isNull())
        qFatal("the capture took nothing");
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString libraryPath =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/plugins/libCameraDll.so");
    constexpr int kRuns = 20;
    std::vector<double> floors, frames, returns;
    for (int i = 0; i < kRuns; ++i) {
        floors.push_back(floorRun());
        const CaptureTimes times = captureRun(libraryPath);
        frames.push_back(times.firstFrame);
        returns.push_back(times.returnToClipboard);
    }
    const QSize screen = QGuiApplication::primaryScreen()->size();
    std::printf("screen %dx%d, median of %d\n", screen.width(), screen.height(), kRuns);
    std::printf("floor: grab and show full-screen      %7.1f ms\n", median(floors));
    std::printf("capture: call to the overlay's frame  %7.1f ms (%.2fx the floor)\n", median(frames),
                median(frames) / std::max(median(floors), 0.001));
    std::printf("capture: Return to the clipboard      %7.1f ms\n", median(returns));

    // The 20 timed runs have already loaded and unloaded the library, so "before" comes after that
    // warm-up. The times of the 50 extra captures are discarded.
    const long before = residentKiB();
    for (int i = 0; i < 50; ++i)
        captureRun(libraryPath);
    const long after = residentKiB();
    std::printf("resident memory: %ld KiB before 50 captures, %ld KiB after (%+ld KiB)\n", before, after,
                after - before);
    return 0;
}
