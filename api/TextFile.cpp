#include "api/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvo::api {

namespace {

bool replaceFile(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(mode))
        return false;
    // A short write (a full disk, a size limit) surfaces only when the buffer is flushed;
    // commit() alone would then move a truncated file over the good one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

std::optional<QString> readTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

bool writeTextFile(const QString &path, const QString &text)
{
    return replaceFile(path, text.toUtf8(), QIODevice::WriteOnly | QIODevice::Text);
}

bool writeBinaryFile(const QString &path, const QByteArray &bytes)
{
    return replaceFile(path, bytes, QIODevice::WriteOnly);
}

} // namespace tarvo::api
