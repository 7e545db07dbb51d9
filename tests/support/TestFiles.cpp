/*
 * File helpers for tests: source-tree paths under TARVO_SOURCE_DIR, whole-file reads and writes,
 * and a SHA-256 fingerprint of an installation folder.
 */
#include "TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QString sourcePath(const QString &relative)
{
    return QStringLiteral(TARVO_SOURCE_DIR "/") + relative;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    // The result of mkpath is not checked; a folder that could not be made shows up as the open
    // failing.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray installationHash(const QString &folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = QDir(folder).relativeFilePath(it.next());
        // Both Data itself and everything below it are left out.
        if (relative != QLatin1String("Data") && !relative.startsWith(QLatin1String("Data/")))
            paths << relative;
    }
    // Sorting makes the hash independent of the order in which the iterator walks the folder.
    paths.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &relative : paths) {
        const QFileInfo info(QDir(folder).filePath(relative));
        // Each path and its permissions end with a NUL, so neighbouring entries cannot run
        // together. Folders add only this part; files add their bytes after it.
        hash.addData(relative.toUtf8() + '\0' + QByteArray::number(int(info.permissions())) + '\0');
        if (info.isFile())
            hash.addData(fileBytes(info.filePath()));
    }
    return hash.result();
}
