/*
 * Runs the zip unpacker program as a separate process against archives built in memory with
 * libarchive, checking that it either unpacks the whole tree or exits nonzero with the unpack
 * folder left empty. buildArchive writes a table row's entries as zip or pax tar; the test may
 * then cut and corrupt the bytes, writes them beside an empty updateFile folder and starts the
 * program there. treeOf lists what is on disk afterwards, so each outcome is compared as one
 * sorted list.
 */
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <archive.h>
#include <archive_entry.h>

// The unpacker program (plugins/zip) takes an archive whole or refuses it leaving nothing behind.
namespace {

// One archive member: its path, the contents for regular files, the type as a libarchive file-type
// constant and, for symlinks, the target.
struct Entry {
    Entry() = default;
    Entry(QByteArray path, QByteArray data, mode_t type = AE_IFREG, QByteArray link = {})
        : path(std::move(path))
        , data(std::move(data))
        , type(type)
        , link(std::move(link))
    {}
    QByteArray path;
    QByteArray data;
    mode_t type = AE_IFREG;
    QByteArray link; // symlink target
};

// Kept as int in the test table, so rows use int(Format::...) and the test casts back.
enum class Format { Zip, Tar };

} // namespace

// Registers Entry so QList<Entry> can be a QTest column and fetched with QFETCH.
Q_DECLARE_METATYPE(Entry)

namespace {

// Writes the entries as an archive; sizes are declared honestly, so the bounds are what stops a bomb.
QByteArray buildArchive(Format format, const QList<Entry> &entries)
{
    archive *writer = archive_write_new();
    if (format == Format::Zip)
        archive_write_set_format_zip(writer);
    else
        archive_write_set_format_pax_restricted(writer);
    // A fixed 8 MiB buffer (8 << 20 bytes) receives the whole archive, larger than any row's data,
    // the biggest being 4 MiB; the writer reports the bytes it used in used.
    QByteArray out(8 << 20, '\0');
    size_t used = 0;
    archive_write_open_memory(writer, out.data(), static_cast<size_t>(out.size()), &used);
    for (const Entry &e : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, e.path.constData());
        archive_entry_set_filetype(entry, e.type);
        // Folders get 0755 and everything else 0644; only a symlink gets a target.
        archive_entry_set_perm(entry, e.type == AE_IFDIR ? 0755 : 0644);
        if (e.type == AE_IFLNK)
            archive_entry_set_symlink(entry, e.link.constData());
        // Only regular files declare a size; folders, links and fifos declare 0 and get no data
        // written.
        archive_entry_set_size(entry, e.type == AE_IFREG ? e.data.size() : 0);
        archive_write_header(writer, entry);
        if (e.type == AE_IFREG && !e.data.isEmpty())
            archive_write_data(writer, e.data.constData(), static_cast<size_t>(e.data.size()));
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    // Cuts the buffer down to the reported length, so the returned bytes hold the archive only.
    out.truncate(static_cast<qsizetype>(used));
    return out;
}

QStringList treeOf(const QString &folder)
{
    QStringList found;
    // Hidden and system entries are included so links and fifos show up too; paths are made
    // relative and sorted so the comparison does not depend on iteration order.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

} // namespace

class UnpackerTest : public QObject {
    Q_OBJECT

private slots:
    void unpacksOrRefusesWhole_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<QByteArray>("corruptTail"); // replaces the archive's end, or all of it without entries
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("expectedTree"); // empty: refused

        const Entry ok{"ok.txt", "fine"};
        // Files, an explicit folder, a CJK file name and a link inside the tree pointing at a
        // sibling file.
        const QList<Entry> tree{{"TarvoDesk_Service", "program"},
                                {"plugins/", {}, AE_IFDIR},
                                {"plugins/zip", "unpacker"},
                                {"Data/Sound/a.wav", "sound"},
                                {"Data/Sound/提示.wav", "sound with a CJK name"},
                                {"Data/current", {}, AE_IFLNK, "Sound/a.wav"}};
        // Data and Data/Sound are never entries of their own but are expected, so the unpacker
        // must create parent folders itself.
        const QStringList treeFiles{"Data",         "Data/Sound",        "Data/Sound/a.wav", "Data/Sound/提示.wav",
                                    "Data/current", "TarvoDesk_Service", "plugins",          "plugins/zip"};
        const int zip = int(Format::Zip);
        const int tar = int(Format::Tar);

        QTest::newRow("tree with folders and an inner link")
            << zip << tree << QByteArray() << QStringList() << treeFiles;
        QTest::newRow("absolute path") << tar << QList<Entry>{ok, {"/tmp/tarvo-unpacker-escape", "x"}} << QByteArray()
                                       << QStringList() << QStringList();
        QTest::newRow("parent entry") << zip << QList<Entry>{ok, {"../escape.txt", "x"}} << QByteArray()
                                      << QStringList() << QStringList();
        QTest::newRow("parent inside a path")
            << zip << QList<Entry>{ok, {"a/../../escape.txt", "x"}} << QByteArray() << QStringList() << QStringList();
        QTest::newRow("link out of the folder") << tar << QList<Entry>{ok, {"sub/out", {}, AE_IFLNK, "../../etc"}}
                                                << QByteArray() << QStringList() << QStringList();
        QTest::newRow("absolute link") << tar << QList<Entry>{ok, {"out", {}, AE_IFLNK, "/etc/passwd"}} << QByteArray()
                                       << QStringList() << QStringList();
        QTest::newRow("fifo") << tar << QList<Entry>{ok, {"pipe", {}, AE_IFIFO}} << QByteArray() << QStringList()
                              << QStringList();
        // 4 MiB of zeros, four times the 1048576 bytes that --max-bytes allows.
        QTest::newRow("huge ratio entry") << zip << QList<Entry>{ok, {"zeros", QByteArray(4 << 20, '\0')}}
                                          << QByteArray() << QStringList{"--max-bytes", "1048576"} << QStringList();
        // Four entries against --max-entries 3.
        QTest::newRow("too many entries") << zip << QList<Entry>{ok, {"b", "b"}, {"c", "c"}, {"d", "d"}} << QByteArray()
                                          << QStringList{"--max-entries", "3"} << QStringList();
        // The test keeps the first half of this archive and appends the text, so the file starts
        // as a zip but has no valid end.
        QTest::newRow("corrupt archive") << zip << QList<Entry>{ok, {"big.txt", QByteArray(200000, 'q')}}
                                         << QByteArray("garbage, not the rest of a zip") << QStringList()
                                         << QStringList();
        // With no entries, the row's text replaces the archive entirely.
        QTest::newRow("not an archive") << zip << QList<Entry>{} << QByteArray("plain text") << QStringList()
                                        << QStringList();
    }

    void unpacksOrRefusesWhole()
    {
        QFETCH(int, format);
        QFETCH(QList<Entry>, entries);
        QFETCH(QByteArray, corruptTail);
        QFETCH(QStringList, options);
        QFETCH(QStringList, expectedTree);

        // The archive is written beside updateFile, the folder the program unpacks into, so
        // anything landing outside it shows up in the parent's listing.
        QTemporaryDir patch;
        QVERIFY(QDir(patch.path()).mkpath("updateFile"));
        QByteArray bytes = buildArchive(Format(format), entries);
        if (entries.isEmpty())
            bytes = corruptTail;
        else if (!corruptTail.isEmpty())
            bytes = bytes.left(bytes.size() / 2) + corruptTail;
        QFile archive(patch.filePath("TarvoServicePatch.zip"));
        QVERIFY(archive.open(QIODevice::WriteOnly));
        archive.write(bytes);
        archive.close();

        QProcess unpacker;
        unpacker.setWorkingDirectory(patch.filePath("updateFile"));
        // A bare environment's plain locale must not stop UTF-8 names.
        QProcessEnvironment plain;
        plain.insert("LC_ALL", "C");
        unpacker.setProcessEnvironment(plain);
        // Options precede the x command; the archive is named relative to the working folder, one
        // level up.
        unpacker.start(TARVO_BINARY_DIR "/bin/plugins/zip", options + QStringList{"x", "../TarvoServicePatch.zip"});
        // Gives the program at most 30 seconds.
        QVERIFY(unpacker.waitForFinished(30000));
        const QByteArray said = unpacker.readAllStandardError();

        // A zero exit code and a nonempty expected tree must go together.
        QCOMPARE(unpacker.exitCode() == 0, !expectedTree.isEmpty());
        QCOMPARE(treeOf(patch.filePath("updateFile")), expectedTree);
        // Nothing escaped beside the unpack folder either.
        QCOMPARE(
            treeOf(patch.path()), QStringList({"TarvoServicePatch.zip", "updateFile"}) + [&] {
                QStringList inside;
                for (const QString &path : expectedTree)
                    inside << "updateFile/" + path;
                return inside;
            }());
        // The absolute-path row names this file, so it must not exist afterwards.
        QVERIFY(!QFileInfo::exists("/tmp/tarvo-unpacker-escape"));
        // A refusal is reported on standard error with a zip: prefix; the only accepted row is the
        // tree row, whose link must resolve to the file beside it.
        if (expectedTree.isEmpty())
            QVERIFY2(said.startsWith("zip: "), said.constData());
        else
            QCOMPARE(QFile(patch.filePath("updateFile/Data/current")).symLinkTarget(),
                     patch.filePath("updateFile/Data/Sound/a.wav"));
    }
};

// No GUI is needed: the test only runs a process and reads files.
QTEST_GUILESS_MAIN(UnpackerTest)
#include "tst_unpacker.moc"
