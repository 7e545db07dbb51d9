// The embedded pictures that windows and pages address by name: each must be there under its
// fixed resource path, at its size, with a @2x twin for high-DPI screens; the animations must
// loop; the frame image must stretch cleanly with the documented slices; and the login face
// must leave the form area below its brand panel white.
#include <QtTest>

#include <QImage>
#include <QImageReader>

namespace {

QString icon(const char *name)
{
    return QStringLiteral(":/Icon/Resources/icon/") + QLatin1String(name);
}
QString background(const char *name)
{
    return QStringLiteral(":/Background/Resources/background/") + QLatin1String(name);
}

QString twin(const QString &path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

QImage load(const QString &path)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        qWarning("%s: %s", qPrintable(path), qPrintable(reader.errorString()));
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Largest difference of any channel between two pixels.
int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void stillPicturesHaveTheirSizeAndTwin_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        const QSize s16(16, 16);
        QTest::newRow("login face") << background("v3_login.png") << QSize(333, 487);
        QTest::newRow("window frame") << background("background.png") << QSize(40, 40);
        QTest::newRow("login error") << icon("loginErrorTips.png") << s16;
        QTest::newRow("close") << icon("close-1.png") << s16;
        QTest::newRow("minimise") << icon("small-1.png") << s16;
        QTest::newRow("register") << icon("concatMe.png") << s16;
        QTest::newRow("free trial") << icon("tryTarvo.png") << s16;
        QTest::newRow("warning") << icon("warning.png") << QSize(32, 32);
        QTest::newRow("avatar") << icon("defaultAvatar.png") << QSize(36, 36);
        QTest::newRow("application") << icon("icon-48.png") << QSize(48, 48);
        QTest::newRow("maximise") << icon("max-1.png") << s16;
        // The main window's pictures: presence and header buttons at 20 px, menus and views at 16.
        for (const char *name :
             {"online-9.png", "afk.png",        "leaveAway.png",      "meeting.png",       "fan.png",
              "xiu.png",      "getVip.png",     "offline.png",        "help.png",          "set.png",
              "notice.png",   "console.png",    "cast.png",           "serviceManage.png", "signIn.png",
              "signOut.png",  "messageBox.png", "messageHistory.png", "imageChose.png",    "fontChose.png",
              "face.png",     "sendScore.png",  "sendForm.png",       "changeService.png", "cutScreen.png",
              "setLang.png"})
            QTest::newRow(name) << icon(name) << QSize(20, 20);
        // The small windows: the no-rights picture and the arrival toast's card, icon and cross.
        QTest::newRow("no rights") << icon("noRight.png") << QSize(120, 120);
        QTest::newRow("toast card") << icon("box_bg.png") << QSize(274, 81);
        QTest::newRow("toast icon") << icon("tipsIcon.png") << QSize(40, 40);
        QTest::newRow("toast close") << icon("close_x.png") << QSize(12, 12);
        for (const char *name : {"Sign-out.png", "tools_bordcast.png", "tools_setting.png", "chatView.png",
                                 "orderView.png", "checkView.png", "dataView.png", "search.png"})
            QTest::newRow(name) << icon(name) << s16;
        // The session list: product pictures and the group chat at 28 px, entry marks at 14, the
        // entry's close cross at 12.
        for (const char *name : {"defaultChannel.png", "defaultChannelGray.png", "groupChat.png"})
            QTest::newRow(name) << icon(name) << QSize(28, 28);
        for (const char *name : {"markIos.png", "markAndroid.png", "markWechat.png", "markPc.png", "markTag.png",
                                 "markPush.png", "markVip.png"})
            QTest::newRow(name) << icon(name) << QSize(14, 14);
        QTest::newRow("entry close") << icon("entryClose.png") << QSize(12, 12);
    }
    void stillPicturesHaveTheirSizeAndTwin()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage image = load(path);
        QCOMPARE(image.size(), size);
        QVERIFY2(image.hasAlphaChannel(), "windows and icons are drawn over other colours");
        const QImage doubled = load(twin(path));
        QCOMPARE(doubled.size(), size * 2);
        // The twin is the same picture: halved, it differs from the 1x one only by rendering,
        // not by a stale or swapped drawing.
        const QImage halved = doubled.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        qint64 total = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                total += distance(image.pixel(x, y), halved.pixel(x, y));
        const double mean = double(total) / (size.width() * size.height());
        QVERIFY2(mean < 12, qPrintable(QStringLiteral("1x and 2x differ by %1 on average").arg(mean)));
    }

    void animationsLoop_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("transparent");
        QTest::newRow("login button") << icon("loading1.gif") << QSize(20, 20) << 12 << true;
        QTest::newRow("page loading") << icon("loading.gif") << QSize(32, 32) << 24 << false;
        QTest::newRow("translation") << icon("loading3.gif") << QSize(16, 16) << 12 << true;
    }
    void animationsLoop()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(int, frames);
        QFETCH(bool, transparent);
        QImageReader reader(path);
        QVERIFY(reader.supportsAnimation());
        QCOMPARE(reader.imageCount(), frames);
        QCOMPARE(reader.loopCount(), -1); // forever
        QList<QImage> seen;
        for (int i = 0; i < frames; ++i) {
            const QImage frame = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(frame.size(), size);
            QVERIFY(reader.nextImageDelay() >= 40 && reader.nextImageDelay() <= 100);
            QCOMPARE(qAlpha(frame.pixel(0, 0)) == 0, transparent);
            seen.append(frame);
        }
        // Every frame moves: a repeated frame would show as a stall in the loop.
        for (int i = 0; i < frames; ++i)
            QVERIFY2(seen[i] != seen[(i + 1) % frames], qPrintable(QStringLiteral("frame %1").arg(i)));
    }

    // The chat stores face numbers 0 to 103; each has its still picture for the panel and its
    // animation for the panel's pointer and the chat. The animation plays a few times and comes to
    // rest on its first frame: faces in view must not keep the page redrawing for ever.
    void everyFaceHasItsPictures()
    {
        for (int n = 0; n < 104; ++n) {
            const QString base = QStringLiteral(":/Icon/Resources/icon/face/%1").arg(n);
            QCOMPARE(load(base + QStringLiteral(".jpg")).size(), QSize(24, 24));
            QImageReader animation(base + QStringLiteral(".gif"));
            QVERIFY2(animation.supportsAnimation(), qPrintable(base));
            QVERIFY(animation.imageCount() > 1);
            QCOMPARE(animation.loopCount(), 2);
            QList<QImage> frames;
            while (animation.canRead())
                frames << animation.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(frames.first().size(), QSize(24, 24));
            QVERIFY2(frames.last() == frames.first(),
                     qPrintable(base + QStringLiteral(" does not rest on its first frame")));
        }
        QVERIFY(!QFile::exists(QStringLiteral(":/Icon/Resources/icon/face/104.jpg")));
    }

    // background.png is a border image sliced 16 px on every side (32 at 2x): beyond the slices
    // the edge strips must not change along their length and the middle must be plain white,
    // or stretching would smear the corners along the window's edges.
    void frameStretchesWithItsSlices_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("slice");
        QTest::addColumn<int>("margin");
        QTest::newRow("1x") << background("background.png") << 16 << 8;
        QTest::newRow("2x") << background("background@2x.png") << 32 << 16;
    }
    void frameStretchesWithItsSlices()
    {
        QFETCH(QString, path);
        QFETCH(int, slice);
        QFETCH(int, margin);
        const QImage image = load(path);
        const int size = image.width();
        QCOMPARE(image.height(), size);
        int worst = 0;
        for (int along = slice; along < size - slice; ++along) {
            for (int across = 0; across < size; ++across) {
                const bool edge = across < slice || across >= size - slice;
                // Top and bottom strips vary only down, left and right strips only across.
                const QRgb reference = edge ? image.pixel(slice, across) : qRgba(255, 255, 255, 255);
                worst = std::max(worst, distance(image.pixel(along, across), reference));
                const QRgb side = edge ? image.pixel(across, slice) : qRgba(255, 255, 255, 255);
                worst = std::max(worst, distance(image.pixel(across, along), side));
            }
        }
        QVERIFY2(worst <= 2, qPrintable(QStringLiteral("strip varies by %1").arg(worst)));
        // The white card starts where the margin ends; outside it only the faint shadow.
        QCOMPARE(image.pixel(margin, size / 2), qRgba(255, 255, 255, 255));
        QVERIFY(qAlpha(image.pixel(margin - 1, size / 2)) < 64);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }

    // The brand panel covers the card from its top down to y = 168; the form sits below it.
    void loginFaceLeavesTheFormWhite()
    {
        const QImage face = load(background("v3_login.png"));
        const QRgb white = qRgba(255, 255, 255, 255);
        for (int x : {9, 166, 323}) {
            const QRgb panel = face.pixel(x, 167);
            QVERIFY2(qGreen(panel) > qRed(panel) + 60 && qAlpha(panel) == 255, "panel is brand green");
            for (int y = 168; y < 470; ++y)
                QCOMPARE(face.pixel(x, y), white);
        }
        QCOMPARE(qAlpha(face.pixel(0, 0)), 0);
    }

    void iconFilesHaveTheirSizes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("application") << QStringLiteral(TARVO_SOURCE_DIR "/resources/icon.ico");
        QTest::newRow("tray") << icon("system.ico");
        QTest::newRow("tray, players waiting") << icon("systemHasWait.ico");
    }
    void iconFilesHaveTheirSizes()
    {
        QFETCH(QString, path);
        QImageReader reader(path);
        QList<int> sizes;
        for (int i = 0; i < reader.imageCount(); ++i) {
            QVERIFY(reader.jumpToImage(i));
            const QImage image = reader.read();
            QCOMPARE(image.height(), image.width());
            sizes.append(image.width());
        }
        std::sort(sizes.begin(), sizes.end());
        QCOMPARE(sizes, (QList<int>{16, 32, 48}));
    }
};

QTEST_GUILESS_MAIN(PicturesTest)
#include "tst_resource_pictures.moc"
