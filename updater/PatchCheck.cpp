/*
 * Checks an unpacked patch folder against its signed manifest, and writes such manifests.
 * checkPatch reads the manifest and its signature from the folder and verifies the signature over
 * the raw bytes before parsing anything. It then reads the identity lines and checks them against
 * the product and installed build, and parses the file lines into a path-to-hash table. Last, it
 * walks the folder with filesUnder and compares each file's SHA-256 with that table. manifestFor
 * writes the same layout that checkPatch parses, and both skip the two manifest files themselves.
 */
#include "updater/PatchCheck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

namespace tarvo::updater {

namespace {

// Lowercase hex of the SHA-256 of the whole file, read from the open device; nothing when the file
// cannot be opened or read. A 32-byte digest gives 64 hex characters, the width checkPatch cuts
// each line at.
std::optional<QByteArray> sha256Hex(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result().toHex();
}

// Compared as whole relative paths, so only the two files at the top of the folder match; a file
// of the same name in a subfolder is still checked.
bool isManifestFile(const QString &relative)
{
    return relative == QLatin1String(kManifestName) || relative == QLatin1String(kSignatureName);
}

// Every entry under the folder that is not a folder, relative paths; links and special files are
// reported through `odd` (they are never part of a patch).
QStringList filesUnder(const QString &folder, QString *odd)
{
    QStringList files;
    const QDir base(folder);
    // Hidden and System are included so dot files and system-marked entries are seen; without them
    // an unlisted hidden file would pass unchecked.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString relative = base.relativeFilePath(info.filePath());
        if (info.isSymLink() || (!info.isDir() && !info.isFile())) {
            // Only the first odd entry is kept, so the failure message names one path.
            if (odd && odd->isEmpty())
                *odd = relative;
            continue;
        }
        // Folders are walked into but never listed themselves; only regular files count.
        if (info.isFile())
            files.append(relative);
    }
    // Sorted so manifestFor writes its lines in a stable order; checkPatch looks paths up in a
    // hash and does not depend on it.
    files.sort();
    return files;
}

// Refuses paths that are empty or absolute, or have an empty, "." or ".." segment. For example
// "bin/app" passes, while "bin//app", "./app", "../x" and "/x" all fail.
bool isSafeListedPath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

} // namespace

QByteArray manifestFor(const QString &folder, const PatchIdentity &identity)
{
    // Header, product and build lines come first, so file lines start at index 3 of the split,
    // which is where checkPatch begins reading them.
    QByteArray manifest = QByteArray(kManifestHeader) + '\n' + identityLines(identity);
    for (const QString &relative : filesUnder(folder, nullptr)) {
        if (isManifestFile(relative))
            continue;
        // An unreadable file is written with an empty hash rather than stopping the manifest. The
        // two blanks match the offsets 64 and 66 that checkPatch parses.
        manifest += sha256Hex(QDir(folder).filePath(relative)).value_or(QByteArray()) + "  " + relative.toUtf8() + '\n';
    }
    return manifest;
}

Result<PatchIdentity> checkPatch(const QString &folder, const QString &signerPublicKeyBase64, const QString &product,
                                 qint64 installedBuild)
{
    using Answer = Result<PatchIdentity>;
    const QDir dir(folder);
    QFile manifestFile(dir.filePath(QLatin1String(kManifestName)));
    QFile signatureFile(dir.filePath(QLatin1String(kSignatureName)));
    // Both files must open; a folder missing either is refused before anything else is read.
    if (!manifestFile.open(QIODevice::ReadOnly) || !signatureFile.open(QIODevice::ReadOnly))
        return Answer::failure(QStringLiteral("the patch has no signed manifest"));
    const QByteArray manifest = manifestFile.readAll();
    // The signature covers the manifest's exact bytes and is checked before any line is parsed.
    const Status signedBy = checkSignature(manifest, signatureFile.readAll(), signerPublicKeyBase64);
    if (!signedBy)
        return Answer::failure(QStringLiteral("the manifest fails its signature: %1").arg(signedBy.error()));

    // Signed, so written by the publisher's tool; still read strictly.
    QHash<QString, QByteArray> listed;
    const QList<QByteArray> lines = manifest.split('\n');
    // A trailing newline leaves an empty last element; the loop below skips empty lines.
    if (lines.isEmpty() || lines.first() != kManifestHeader)
        return Answer::failure(QStringLiteral("the manifest is of an unknown kind (an older one names no build)"));
    // The identity is read from indexes 1 and 2, right after the header.
    const std::optional<PatchIdentity> identity = readIdentityLines(lines, 1);
    if (!identity)
        return Answer::failure(QStringLiteral("the manifest names no product and build"));
    if (const Status fits = checkIdentity(*identity, product, installedBuild); !fits)
        return Answer::failure(fits.error());
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line.isEmpty())
            continue;
        const QByteArray hash = line.left(64);
        const QString path = QString::fromUtf8(line.mid(66));
        // A line is 64 hash characters at 0–63, two blanks at 64–65 and the path from 66. The
        // shortest valid line is therefore 67 bytes, with a one-character path. A repeated path is
        // refused, and i + 1 gives the one-based line number for the message.
        if (line.size() < 67 || line.mid(64, 2) != "  " || !isSafeListedPath(path) || listed.contains(path))
            return Answer::failure(QStringLiteral("the manifest has a malformed line %1").arg(i + 1));
        // Lowercased so it compares equal with sha256Hex's lowercase output.
        listed.insert(path, hash.toLower());
    }

    QString odd;
    const QStringList files = filesUnder(folder, &odd);
    if (!odd.isEmpty())
        return Answer::failure(QStringLiteral("the patch holds a link or special file: %1").arg(odd));
    // Counts folder files that matched a listed path. Listed paths are unique, so seen equals
    // listed.size() only when every listed file exists. For example, if three files are listed and
    // two are present, seen is 2 and the check fails.
    qsizetype seen = 0;
    for (const QString &relative : files) {
        if (isManifestFile(relative))
            continue;
        const auto expected = listed.constFind(relative);
        if (expected == listed.constEnd())
            return Answer::failure(QStringLiteral("the manifest does not list %1").arg(relative));
        // An unreadable file yields nothing, which never equals a listed hash, so it is reported
        // as differing.
        if (sha256Hex(dir.filePath(relative)) != std::optional<QByteArray>(*expected))
            return Answer::failure(QStringLiteral("%1 differs from the signed manifest").arg(relative));
        ++seen;
    }
    if (seen != listed.size())
        return Answer::failure(QStringLiteral("files the manifest lists are missing"));
    return Answer::success(*identity);
}

} // namespace tarvo::updater
