/*
 * Checks what PictureActions does when a picture address is right-clicked with each action type.
 * The fake shell writes every call it gets to a list of strings, in order. The canned fetcher
 * answers before it returns, so a whole copy or save is over by the time rightClickImage returns.
 * The recorded page keeps whatever is handed to the action centre. Most tests compare the shell's
 * list exactly, so the order of notices, cursor changes and the save dialog is part of what they
 * check.
 */
#include "common/Base64.h"
#include "common/Json.h"
#include "support/workstation/WorkstationFakes.h"
#include "workstation/core/PictureActions.h"
#include "workstation/core/PictureFetcher.h"
#include "workstation/core/PictureShell.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvo;
using namespace tarvo::workstation;

namespace {

// Each override adds one line to done, so comparing done checks order as well as content. Notice
// lines put the shown time in milliseconds before the text.
struct RecordedPictureShell : PictureShell {
    QStringList done;
    QString saveName; // empty: the agent cancels the dialog
    QImage clipboard;
    void showNotice(const QString &text, int shownMs) override
    {
        done << QStringLiteral("notice %1 %2").arg(shownMs).arg(text);
    }
    void hideNotice() override { done << QStringLiteral("hide notice"); }
    void setWaitCursor(bool wait) override { done << (wait ? QStringLiteral("wait") : QStringLiteral("arrow")); }
    QString askSaveFileName() override
    {
        done << QStringLiteral("ask file");
        return saveName;
    }
    void putOnClipboard(const QImage &image) override
    {
        done << QStringLiteral("clipboard");
        clipboard = image;
    }
};

// Answers at once with what the test set; remembers what was asked.
struct CannedFetcher : PictureFetcher {
    QList<QUrl> asked;
    // Starts as a failure, so a test that forgets to set an answer sees a failed download rather
    // than picture data.
    Result<QByteArray> answer = Result<QByteArray>::failure(QStringLiteral("unset"));
    // Calls done before returning, so assertions placed right after rightClickImage already see
    // the result.
    void fetch(const QUrl &url, Done done) override
    {
        asked << url;
        done(answer);
    }
};

// Encodes a solid image of the given size as PNG, so a test can check that the decoded size
// reaches the clipboard or the saved file.
QByteArray pngOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QString kBase = QStringLiteral("http://127.0.0.1:18480/");
// Has the same scheme, host and port as kBase; each rejected row below changes one of those or
// adds a user part.
const QString kPicture = QStringLiteral("http://127.0.0.1:18480/apiForFile/getPlayerFiles?key=abc");

struct Fixture {
    RecordedPictureShell shell;
    CannedFetcher fetcher;
    fakes::RecordedPage actionCenter;
    // The service address is kBase, and the uid lambda always returns the same text, which the
    // join test reads back from the request.
    PictureActions actions{shell, fetcher, &actionCenter, web::ServiceAddress(QUrl(kBase)),
                           [] { return QStringLiteral("dragon___ios___p1"); }};
};

} // namespace

class TestWorkstationPictures : public QObject {
    Q_OBJECT

private slots:
    void theFullSizeAddress()
    {
        // The full-size form adds showHd=1, joined with '&' when the address already has a query
        // and with '?' when it has none.
        QCOMPARE(PictureActions::hdAddress(QStringLiteral("http://h/a.jpg?key=1")),
                 QStringLiteral("http://h/a.jpg?key=1&showHd=1"));
        QCOMPARE(PictureActions::hdAddress(QStringLiteral("http://h/a.jpg")),
                 QStringLiteral("http://h/a.jpg?showHd=1"));
    }

    void onlyPicturesOfTheServiceAreFetched_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("service") << kPicture << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("qrc") << "qrc:/Icon/Resources/icon/face/1.jpg" << false;
        QTest::newRow("other host") << "http://example.invalid/a.jpg" << false;
        QTest::newRow("other port") << "http://127.0.0.1:9/apiForFile/a" << false;
        QTest::newRow("user part") << "http://x@127.0.0.1:18480/a" << false;
    }
    void onlyPicturesOfTheServiceAreFetched()
    {
        QFETCH(QString, address);
        QFETCH(bool, fetched);
        Fixture f;
        f.fetcher.answer = Result<QByteArray>::success(pngOf({4, 3}));
        // A refused address logs this warning; ignoreMessage expects it and keeps it from failing
        // the test.
        if (!fetched)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a picture of the service")));
        f.actions.rightClickImage(address, QStringLiteral("1"));
        QCOMPARE(f.fetcher.asked.size(), fetched ? 1 : 0);
        QCOMPARE(f.shell.clipboard.isNull(), !fetched);
        if (!fetched)
            QCOMPARE(f.shell.done.last(), QStringLiteral("notice 2000 图片下载失败"));
    }

    void copyPutsTheFullSizePictureOnTheClipboard()
    {
        Fixture f;
        f.fetcher.answer = Result<QByteArray>::success(pngOf({640, 480}));
        f.actions.rightClickImage(kPicture, QStringLiteral("1"));
        // The fetcher is asked for the full-size form of the clicked address, not the address
        // itself.
        QCOMPARE(f.fetcher.asked, QList<QUrl>{QUrl(kPicture + QStringLiteral("&showHd=1"))});
        QCOMPARE(f.shell.clipboard.size(), QSize(640, 480));
        // Copy records no "wait" or "arrow" lines, unlike save: only the 0 ms progress notice, the
        // clipboard write and an 800 ms confirmation.
        QCOMPARE(f.shell.done,
                 (QStringList{"notice 0 正在下载高清原图...", "clipboard", "notice 800 图片已添加到剪贴板"}));
    }

    void aFailedDownloadReachesNeitherClipboardNorDisk_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("picture"); // the body is a picture but the answer failed
        QTest::newRow("copy, 404") << "1" << false;
        QTest::newRow("copy, not a picture") << "1" << true;
        QTest::newRow("save, 404") << "3" << false;
        QTest::newRow("save, not a picture") << "3" << true;
    }
    void aFailedDownloadReachesNeitherClipboardNorDisk()
    {
        QFETCH(QString, type);
        QFETCH(bool, picture);
        Fixture f;
        QTemporaryDir dir;
        f.shell.saveName = dir.filePath(QStringLiteral("out.jpg"));
        // When picture is true, the answer succeeds but its body is HTML that cannot decode as an
        // image. When it is false, the fetch itself fails.
        f.fetcher.answer = picture ? Result<QByteArray>::success(QByteArrayLiteral("<html>not found</html>"))
                                   : Result<QByteArray>::failure(QStringLiteral("HTTP status 404"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("picture download failed")));
        f.actions.rightClickImage(kPicture, type);
        QVERIFY(f.shell.clipboard.isNull());
        QVERIFY(!QFile::exists(f.shell.saveName));
        // A failed download ends before the save dialog, so no file name is ever asked for.
        QVERIFY(!f.shell.done.contains(QStringLiteral("ask file")));
        QCOMPARE(f.shell.done.last(), QStringLiteral("notice 2000 图片下载失败"));
        // Save sets the wait cursor, so it must be reset to the arrow after a failure. Copy never
        // sets it, so the copy rows are exempt.
        QVERIFY(f.shell.done.contains(QStringLiteral("arrow")) || type == QLatin1String("1"));
    }

    void saveWritesAJpegOfThePicture()
    {
        Fixture f;
        QTemporaryDir dir;
        f.fetcher.answer = Result<QByteArray>::success(pngOf({320, 200}));
        f.actions.rightClickImage(kPicture, QStringLiteral("3")); // cancelled
        // The download finishes, and its notice and cursor are cleared, before the dialog opens;
        // the empty save name then cancels.
        QCOMPARE(f.shell.done,
                 (QStringList{"wait", "notice 0 正在下载高清原图...", "hide notice", "arrow", "ask file"}));
        // A cancelled dialog writes nothing into the directory.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());

        // The name has no extension, yet the file must hold JPEG. QImageReader detects the format
        // from the content, not from the name.
        f.shell.saveName = dir.filePath(QStringLiteral("picture"));
        f.actions.rightClickImage(kPicture, QStringLiteral("3"));
        QImageReader reader(f.shell.saveName);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(320, 200));
    }

    void joiningGivesTheAddressToTheJobOrder()
    {
        Fixture f;
        f.actions.rightClickImage(kPicture, QStringLiteral("2"));
        // Type "2" downloads nothing. It makes one getUserImage call whose only argument is Base64
        // text of JSON with uid, image and urlonly.
        QVERIFY(f.fetcher.asked.isEmpty());
        QCOMPARE(f.actionCenter.calls.size(), 1);
        QCOMPARE(f.actionCenter.calls.at(0).functionName(), QStringLiteral("getUserImage"));
        Json::Object request;
        const std::optional<QString> json = base64DecodeText(f.actionCenter.calls.at(0).arguments().at(0));
        QVERIFY(json);
        QVERIFY(request.parse(Json::utf8(*json)));
        QCOMPARE(Json::text(request, "uid"), QStringLiteral("dragon___ios___p1"));
        QCOMPARE(Json::text(request, "image"), kPicture + QStringLiteral("&showHd=1"));
        QCOMPARE(Json::boolean(request, "urlonly"), true);

        // An unknown type neither calls the action centre again nor fetches.
        f.actions.rightClickImage(kPicture, QStringLiteral("9")); // other types: the address only
        QCOMPARE(f.actionCenter.calls.size(), 1);
        QVERIFY(f.fetcher.asked.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWorkstationPictures)
#include "tst_workstation_pictures.moc"
