/*
 * Reads files and replaces them on disk. Both writers go through replaceFile, which creates the
 * parent folder, writes into a QSaveFile and commits only after a complete, flushed write, so the
 * target changes whole or not at all. Reading returns nothing for an absent or unreadable file.
 */
#include "api/TextFile.h"

#include "api/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvo::api {

namespace {

Status replaceFile(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also returns true when the folder already exists, so only a real failure to create it
    // stops here.
    if (!QDir().mkpath(folder))
        return Status::failure(QStringLiteral("cannot create the folder %1").arg(folder));
    QSaveFile file(path);
    if (!file.open(mode))
        return Status::failure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    // A short write (a full disk, a size limit) surfaces only when the buffer is flushed;
    // commit() alone would then move a truncated file over the good one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return Status::failure(reason);
    }
    if (!file.commit())
        return Status::failure(QStringLiteral("cannot replace %1: %2").arg(path, file.errorString()));
    return Status::success();
}

} // namespace

std::optional<QString> readTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (file.exists())
            qCWarning(lcApi).noquote() << "cannot read" << path << "-" << file.errorString();
        return std::nullopt;
    }
    // QIODevice::Text turns CRLF line ends into LF before the bytes are decoded as UTF-8.
    return QString::fromUtf8(file.readAll());
}

Status writeTextFile(const QString &path, const QString &text)
{
    // In Text mode each \n is written as the platform's line end (CRLF on Windows);
    // writeBinaryFile leaves the bytes untranslated.
    return replaceFile(path, text.toUtf8(), QIODevice::WriteOnly | QIODevice::Text);
}

Status writeBinaryFile(const QString &path, const QByteArray &bytes)
{
    return replaceFile(path, bytes, QIODevice::WriteOnly);
}

} // namespace tarvo::api
