// The patch unpacker: `zip [--max-bytes N] [--max-entries N] x ARCHIVE` extracts ARCHIVE (any
// format libarchive reads) with its folder structure into the current folder.
//
// An archive is taken whole or not at all. It is refused, with a non-zero exit status and nothing
// left behind, when an entry's path is absolute or holds "..", when a link points outside the
// folder, when an entry is a device, FIFO or socket, when it does not read cleanly, or when it
// unpacks to more bytes or entries than the bounds. Everything is first read through once without
// writing, then written into a hidden staging folder, and only then moved into place.
#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <langinfo.h>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t defaultMaxBytes = 1ull << 30; // 1 GiB unpacked
constexpr std::uint64_t defaultMaxEntries = 100000;

struct Bounds {
    std::uint64_t maxBytes = defaultMaxBytes;
    std::uint64_t maxEntries = defaultMaxEntries;
};

struct ReaderClose {
    void operator()(archive *a) const { archive_read_free(a); }
};
struct WriterClose {
    void operator()(archive *a) const { archive_write_free(a); }
};
using Reader = std::unique_ptr<archive, ReaderClose>;
using Writer = std::unique_ptr<archive, WriterClose>;

int refuse(const std::string &why)
{
    std::fprintf(stderr, "zip: %s\n", why.c_str());
    return 1;
}

Reader openArchive(const std::string &path, std::string &error)
{
    Reader reader(archive_read_new());
    // Archive formats only: libarchive's text formats (mtree and the like) would read any text
    // file as a list of entries.
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_zip(reader.get());
    archive_read_support_format_tar(reader.get());
    archive_read_support_format_7zip(reader.get());
    if (archive_read_open_filename(reader.get(), path.c_str(), 64 * 1024) != ARCHIVE_OK) {
        error = std::string("cannot open the archive: ") + archive_error_string(reader.get());
        return nullptr;
    }
    return reader;
}

std::vector<std::string> components(const std::string &path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// A path that stays in the folder: relative, without "..".
bool isContainedPath(const std::string &path)
{
    if (path.empty() || path.front() == '/')
        return false;
    for (const std::string &part : components(path)) {
        if (part == "..")
            return false;
    }
    return true;
}

// A link target, read from the link's own folder, that does not climb above the top folder.
bool linkStaysInside(const std::string &linkPath, const std::string &target)
{
    if (target.empty() || target.front() == '/')
        return false;
    std::vector<std::string> parts = components(linkPath);
    parts.pop_back(); // the link's own name
    long depth = 0;
    for (const std::string &part : parts) {
        if (!part.empty() && part != ".")
            ++depth;
    }
    for (const std::string &part : components(target)) {
        if (part == "..") {
            if (--depth < 0)
                return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
    }
    return true;
}

// Reads every header and every byte once, writing nothing.
bool checkArchive(const std::string &path, const Bounds &bounds, std::string &error)
{
    Reader reader = openArchive(path, error);
    if (!reader)
        return false;
    archive_entry *entry = nullptr;
    std::uint64_t entries = 0;
    std::uint64_t bytes = 0;
    int status;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        const char *name = archive_entry_pathname(entry);
        const std::string entryPath = name ? name : "";
        if (++entries > bounds.maxEntries) {
            error = "more entries than allowed";
            return false;
        }
        if (!isContainedPath(entryPath)) {
            error = "entry outside the folder: " + entryPath;
            return false;
        }
        const char *hardlink = archive_entry_hardlink(entry);
        if (hardlink && !isContainedPath(hardlink)) {
            error = "hard link outside the folder: " + entryPath;
            return false;
        }
        switch (archive_entry_filetype(entry)) {
        case AE_IFREG:
        case AE_IFDIR:
            break;
        case AE_IFLNK: {
            const char *target = archive_entry_symlink(entry);
            if (!target || !linkStaysInside(entryPath, target)) {
                error = "link pointing outside the folder: " + entryPath;
                return false;
            }
            break;
        }
        default:
            error = "entry of a type that is not unpacked (device, FIFO or socket): " + entryPath;
            return false;
        }
        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int read;
        while ((read = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            bytes += size;
            if (bytes > bounds.maxBytes) {
                error = "unpacks to more bytes than allowed";
                return false;
            }
        }
        if (read != ARCHIVE_EOF) {
            error = std::string("damaged entry ") + entryPath + ": " + archive_error_string(reader.get());
            return false;
        }
    }
    if (status != ARCHIVE_EOF) {
        error = std::string("damaged archive: ") + archive_error_string(reader.get());
        return false;
    }
    return true;
}

bool copyData(archive *reader, archive *writer, std::uint64_t &bytes, const Bounds &bounds, std::string &error)
{
    const void *block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    int status;
    while ((status = archive_read_data_block(reader, &block, &size, &offset)) == ARCHIVE_OK) {
        bytes += size;
        if (bytes > bounds.maxBytes) {
            error = "unpacks to more bytes than allowed";
            return false;
        }
        if (archive_write_data_block(writer, block, size, offset) != ARCHIVE_OK) {
            error = std::string("cannot write: ") + archive_error_string(writer);
            return false;
        }
    }
    if (status != ARCHIVE_EOF) {
        error = std::string("damaged entry: ") + archive_error_string(reader);
        return false;
    }
    return true;
}

bool extractInto(const std::string &path, const fs::path &staging, const Bounds &bounds, std::string &error)
{
    Reader reader = openArchive(path, error);
    if (!reader)
        return false;
    Writer writer(archive_write_disk_new());
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM |
                                                     ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                     ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS);
    archive_entry *entry = nullptr;
    std::uint64_t entries = 0;
    std::uint64_t bytes = 0;
    int status;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        if (++entries > bounds.maxEntries) {
            error = "more entries than allowed";
            return false;
        }
        const std::string entryPath = archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "";
        if (!isContainedPath(entryPath)) { // the archive changed since it was checked
            error = "entry outside the folder: " + entryPath;
            return false;
        }
        archive_entry_set_pathname(entry, (staging / entryPath).c_str());
        if (const char *hardlink = archive_entry_hardlink(entry)) {
            if (!isContainedPath(hardlink)) {
                error = "hard link outside the folder: " + entryPath;
                return false;
            }
            archive_entry_set_hardlink(entry, (staging / hardlink).c_str());
        }
        // Only the permission bits of the archive count: never set-id bits from outside.
        archive_entry_set_perm(entry, archive_entry_perm(entry) & 0777);
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK) {
            error = std::string("cannot write ") + entryPath + ": " + archive_error_string(writer.get());
            return false;
        }
        if (archive_entry_size(entry) > 0 || archive_entry_filetype(entry) == AE_IFREG) {
            if (!copyData(reader.get(), writer.get(), bytes, bounds, error))
                return false;
        }
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK) {
            error = std::string("cannot finish ") + entryPath + ": " + archive_error_string(writer.get());
            return false;
        }
    }
    if (status != ARCHIVE_EOF) {
        error = std::string("damaged archive: ") + archive_error_string(reader.get());
        return false;
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK) {
        error = std::string("cannot finish writing: ") + archive_error_string(writer.get());
        return false;
    }
    return true;
}

// Moves the staged top-level entries into the folder; refuses before moving anything when one
// of them is already there.
bool moveIntoPlace(const fs::path &staging, const fs::path &folder, std::string &error)
{
    std::error_code ec;
    std::vector<fs::path> names;
    for (const fs::directory_entry &item : fs::directory_iterator(staging, ec))
        names.push_back(item.path().filename());
    if (ec) {
        error = "cannot list the staging folder: " + ec.message();
        return false;
    }
    for (const fs::path &name : names) {
        if (fs::exists(fs::symlink_status(folder / name))) {
            error = "already in the folder: " + name.string();
            return false;
        }
    }
    std::vector<fs::path> moved;
    for (const fs::path &name : names) {
        fs::rename(staging / name, folder / name, ec);
        if (ec) {
            error = "cannot move " + name.string() + " into place: " + ec.message();
            for (const fs::path &back : moved)
                fs::rename(folder / back, staging / back, ec);
            return false;
        }
        moved.push_back(name);
    }
    return true;
}

bool readCount(const char *text, std::uint64_t &value)
{
    char *end = nullptr;
    errno = 0;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-')
        return false;
    value = parsed;
    return true;
}

int usage()
{
    std::fprintf(stderr, "usage: zip [--max-bytes N] [--max-entries N] x ARCHIVE\n");
    return 2;
}

// Names in archives are UTF-8 (zip marks them so); libarchive converts them to the locale's
// character set, so a locale that is not UTF-8 (such as the plain "C" a bare environment gives)
// would refuse every archive with a CJK file name.
void useUtf8Names()
{
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

} // namespace

int main(int argc, char *argv[])
{
    useUtf8Names();
    Bounds bounds;
    int i = 1;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        const std::string option = argv[i];
        std::uint64_t *target = option == "--max-bytes"     ? &bounds.maxBytes
                                : option == "--max-entries" ? &bounds.maxEntries
                                                            : nullptr;
        if (!target || !readCount(argv[i + 1], *target))
            return usage();
    }
    if (argc - i != 2 || std::strcmp(argv[i], "x") != 0)
        return usage();
    const std::string archivePath = argv[i + 1];

    std::string error;
    if (!checkArchive(archivePath, bounds, error))
        return refuse(error);

    // Relative on purpose: the writer refuses absolute paths, and everything happens in the
    // current folder anyway.
    const fs::path folder = ".";
    std::string pattern = ".unpack-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return refuse(std::string("cannot create the staging folder: ") + std::strerror(errno));
    const fs::path staging = pattern;

    const bool done = extractInto(archivePath, staging, bounds, error) && moveIntoPlace(staging, folder, error);
    std::error_code ec;
    fs::remove_all(staging, ec);
    if (!done)
        return refuse(error);
    return 0;
}
