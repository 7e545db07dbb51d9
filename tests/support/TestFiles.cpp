#include "TestFiles.h"

#include <QFile>

QString sourcePath(const QString &relative)
{
    return QStringLiteral(TARVO_SOURCE_DIR "/") + relative;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
