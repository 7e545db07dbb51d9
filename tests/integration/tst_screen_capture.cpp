// The screen-area capture library through the workstation's loader, against a real X server:
// xdotool drags and presses as the agent would, xclip reads the clipboard as another program
// would. A full-screen pattern in which every device pixel names its own position shows that the
// picture is exactly the dragged area, at device pixels, whatever the scale (QT_SCALE_FACTOR).
#include "workstation/core/ScreenCapture.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using tarvo::workstation::ScreenCapture;

namespace {

const QString kPluginFolder = QStringLiteral(TARVO_BINARY_DIR "/bin/plugins");

QRgb patternAt(int x, int y)
{
    return qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4) | (y >> 8));
}

// Covers the screen with the pattern, one pattern pixel per device pixel.
class PatternWindow : public QWidget {
public:
    PatternWindow()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        setGeometry(screen->geometry());
        const qreal ratio = screen->devicePixelRatio();
        m_picture = QImage(QSize(qRound(width() * ratio), qRound(height() * ratio)), QImage::Format_RGB32);
        for (int y = 0; y < m_picture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(m_picture.scanLine(y));
            for (int x = 0; x < m_picture.width(); ++x)
                line[x] = patternAt(x, y);
        }
        m_picture.setDevicePixelRatio(ratio);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, m_picture); }

private:
    QImage m_picture;
};

QWidget *visibleOverlay()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == QStringLiteral("截取屏幕") && widget->windowHandle() &&
            widget->windowHandle()->isExposed())
            return widget;
    return nullptr;
}

struct CaptureRun {
    ScreenCapture::Outcome outcome = ScreenCapture::Outcome::Unavailable;
    bool overlayShown = false;
    ScreenCapture::Outcome secondPress = ScreenCapture::Outcome::Taken;
    int hostTicks = 0;
};

// Starts a capture and, once its overlay is on screen, plays the xdotool commands. While the
// capture runs the test's own timer must keep ticking and a second press must be refused.
CaptureRun captureWith(ScreenCapture &capture, const QStringList &commands)
{
    CaptureRun run;
    QProcess agent;
    QTimer host;
    QObject::connect(&host, &QTimer::timeout, [&run] { ++run.hostTicks; });
    host.start(10);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!visibleOverlay())
            return;
        watch.stop();
        run.overlayShown = true;
        run.secondPress = capture.beginCutScreen();
        // The overlay takes the keyboard once it is mapped: give it a moment before typing.
        QTimer::singleShot(150, [&agent, commands] { agent.start(QStringLiteral("xdotool"), commands); });
    });
    watch.start(20);
    // A capture that never ends would hang the suite: Escape it after a while.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [] { QProcess::execute("xdotool", {"key", "Escape"}); });
    rescue.start(20000);
    run.outcome = capture.beginCutScreen();
    rescue.stop();
    watch.stop();
    if (agent.state() != QProcess::NotRunning)
        agent.waitForFinished(5000);
    return run;
}

// Reads the clipboard through xclip; the event loop keeps running so this process can answer.
QByteArray clipboard(const QStringList &arguments)
{
    QProcess xclip;
    QSignalSpy finished(&xclip, &QProcess::finished);
    xclip.start(QStringLiteral("xclip"), QStringList{"-selection", "clipboard"} + arguments + QStringList{"-o"});
    if (!finished.wait(10000))
        return QByteArray();
    return xclip.readAllStandardOutput();
}

QStringList drag(QPoint from, QPoint to)
{
    const QPoint middle = (from + to) / 2;
    return {"mousemove",
            QString::number(from.x()),
            QString::number(from.y()),
            "mousedown",
            "1",
            "mousemove",
            QString::number(middle.x()),
            QString::number(middle.y()),
            "mousemove",
            QString::number(to.x()),
            QString::number(to.y()),
            "mouseup",
            "1"};
}

int visibleTopLevels()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += widget->isVisible() ? 1 : 0;
    return count;
}

} // namespace

class ScreenCaptureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        for (const char *tool : {"xdotool", "xclip"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 is missing: scripts/setup installs it").arg(tool)));
        m_pattern.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_pattern));
        QTest::qWait(200);
    }

    // Coordinates are the X server's, that is device pixels. They are even: at twice the scale the
    // pointer moves by whole logical pixels, and every device pixel inside must still be taken.
    void areaTakenLandsOnClipboard_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QRect>("area");
        QTest::newRow("drag, Return") << drag({100, 120}, {342, 302}) + QStringList{"key", "Return"}
                                      << QRect(100, 120, 242, 182);
        QTest::newRow("drag up-left, Return")
            << drag({612, 420}, {404, 300}) + QStringList{"key", "Return"} << QRect(404, 300, 208, 120);
        QTest::newRow("drag, double-click inside")
            << drag({700, 500}, {900, 640}) +
                   QStringList{"mousemove", "800", "570", "click", "--repeat", "2", "--delay", "80", "1"}
            << QRect(700, 500, 200, 140);
        QTest::newRow("drag, drag again, Return")
            << drag({10, 10}, {90, 90}) + drag({1202, 804}, {1300, 908}) + QStringList{"key", "Return"}
            << QRect(1202, 804, 98, 104);
    }

    void areaTakenLandsOnClipboard()
    {
        QFETCH(QStringList, commands);
        QFETCH(QRect, area);
        ScreenCapture capture(kPluginFolder);
        const CaptureRun run = captureWith(capture, commands);
        QVERIFY(run.overlayShown);
        QCOMPARE(run.outcome, ScreenCapture::Outcome::Taken);
        QCOMPARE(run.secondPress, ScreenCapture::Outcome::Busy);
        QVERIFY(run.hostTicks > 0);
        QVERIFY(!visibleOverlay());

        const QImage picture =
            QImage::fromData(clipboard({"-t", "image/png"}), "PNG").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), area.size());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != patternAt(area.x() + x, area.y() + y))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) of the picture is not the screen's (%3, %4)")
                                         .arg(x)
                                         .arg(y)
                                         .arg(area.x() + x)
                                         .arg(area.y() + y)));
    }

    void nothingTakenLeavesClipboard_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("drag, Escape") << drag({200, 200}, {400, 300}) + QStringList{"key", "Escape"};
        QTest::newRow("Return without an area") << QStringList{"key", "Return"};
        QTest::newRow("double-click without an area")
            << QStringList{"mousemove", "500", "500", "click", "--repeat", "2", "--delay", "80", "1", "key", "Escape"};
        QTest::newRow("right button drops the area, then leaves")
            << drag({200, 200}, {400, 300}) + QStringList{"click", "3", "key", "Return"};
    }

    void nothingTakenLeavesClipboard()
    {
        QFETCH(QStringList, commands);
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        ScreenCapture capture(kPluginFolder);
        const CaptureRun run = captureWith(capture, commands);
        QVERIFY(run.overlayShown);
        QCOMPARE(run.outcome, ScreenCapture::Outcome::Cancelled);
        QVERIFY(!visibleOverlay());
        QCOMPARE(clipboard({}), QByteArray("kept"));
    }

    void unusableLibraryShowsNothing_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("warning");
        QTest::newRow("missing") << QString() << "screen capture unavailable:.*libCameraDll";
        QTest::newRow("without the entry point")
            << QStringLiteral(TARVO_BINARY_DIR "/test-fixtures/capture-without-entry/libCameraDll.so")
            << "screen capture unavailable:.*has no CameraSubArea";
    }

    void unusableLibraryShowsNothing()
    {
        QFETCH(QString, library);
        QFETCH(QString, warning);
        QTemporaryDir installation;
        QVERIFY(QDir(installation.path()).mkpath(QStringLiteral("plugins")));
        const QString plugins = installation.filePath(QStringLiteral("plugins"));
        if (!library.isEmpty())
            QVERIFY(QFile::copy(library, plugins + QStringLiteral("/libCameraDll.so")));
        // The working library elsewhere on the search path must not stand in for the missing one.
        QCoreApplication::addLibraryPath(kPluginFolder);

        const int shownBefore = visibleTopLevels();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        ScreenCapture capture(plugins);
        QCOMPARE(capture.beginCutScreen(), ScreenCapture::Outcome::Unavailable);
        QCOMPARE(visibleTopLevels(), shownBefore);
        QVERIFY(!capture.isRunning());
    }

    // The loader resolves its library in the program's own folder: a "plugins" folder where the
    // program was started from is never loaded.
    void libraryComesFromTheProgramsFolder()
    {
        QTemporaryDir planted;
        QVERIFY(QDir(planted.path()).mkpath(QStringLiteral("plugins")));
        QVERIFY(QFile::copy(kPluginFolder + QStringLiteral("/libCameraDll.so"),
                            planted.filePath(QStringLiteral("plugins/libCameraDll.so"))));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(planted.path()));
        const QString folder = ScreenCapture::installedPluginFolder();
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(ScreenCapture(folder).libraryPath(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/libCameraDll.so"));
        ScreenCapture capture(QStringLiteral("relative/plugins"));
        QVERIFY(QDir::isAbsolutePath(capture.libraryPath()));
    }

private:
    PatternWindow m_pattern;
};

QTEST_MAIN(ScreenCaptureTest)
#include "tst_screen_capture.moc"
