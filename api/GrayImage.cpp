#include "api/GrayImage.h"

#include "api/TextFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include <cstring>

namespace tarvo::api {

namespace {

QList<QRgb> greyPalette()
{
    QList<QRgb> palette;
    palette.reserve(256);
    for (int level = 0; level < 256; ++level)
        palette.append(qRgb(level, level, level));
    return palette;
}

bool isThirtyTwoBit(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

Status toGrayImage(const QString &sourcePath, const QString &targetPath)
{
    if (!QFileInfo::exists(sourcePath))
        return Status::failure(QStringLiteral("no picture at %1").arg(sourcePath));
    QImage source(sourcePath);
    if (source.isNull())
        return Status::failure(QStringLiteral("%1 is not a picture this program can read").arg(sourcePath));

    // Anything decoded into another layout (1-bit, 16-bit, 64-bit) is first brought to 32-bit.
    if (source.format() != QImage::Format_Indexed8 && !isThirtyTwoBit(source.format()))
        source = source.convertToFormat(QImage::Format_ARGB32);

    QImage grey(source.size(), QImage::Format_Indexed8);
    grey.setColorTable(greyPalette());
    const int width = source.width();
    for (int y = 0; y < source.height(); ++y) {
        uchar *out = grey.scanLine(y);
        if (source.format() == QImage::Format_Indexed8) {
            std::memcpy(out, source.constScanLine(y), size_t(width));
            continue;
        }
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = uchar((11 * qRed(in[x]) + 16 * qGreen(in[x]) + 5 * qBlue(in[x])) / 32);
    }
    // Encoded in memory and written whole: a half-written copy would stand in the head-picture
    // cache for good, since the cache only makes copies that are missing.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    const QByteArray format = QFileInfo(targetPath).suffix().toLatin1();
    if (format.isEmpty() || !grey.save(&buffer, format.constData()))
        return Status::failure(QStringLiteral("cannot encode a picture named %1").arg(targetPath));
    return writeBinaryFile(targetPath, encoded);
}

} // namespace tarvo::api
