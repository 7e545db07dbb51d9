/*
 * Keeps agent head pictures in a disk folder and prepares them for display. cacheAgentAvatar names
 * the file after the md5 of the uid, so each uid maps to one file; a file already there is
 * returned without any fetch, which also means a new avatarUrl for a cached uid is not fetched.
 * roundedPicture then loads such a file and draws it into a square with rounded corners at the
 * screen's pixel density.
 */
#include "workstation/core/AgentAvatar.h"

#include "api/FileDownload.h"
#include "api/QApi.h"
#include "workstation/core/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace tarvo::workstation {

QString cacheAgentAvatar(const QString &iconDir, const QString &uid, const QString &avatarUrl, int limitMs)
{
    // An empty uid gives no path and creates no folder.
    if (uid.isEmpty())
        return QString();
    QDir().mkpath(iconDir);
    const QString path = QDir(iconDir).filePath(api::QApi::md5Hex(uid) + QStringLiteral(".png"));
    if (QFileInfo::exists(path))
        return path;
    if (avatarUrl.isEmpty())
        return QString();

    // The fetch lands in a side file, so a failed or partial download never sits at the final
    // path, where the exists check above would take it as cached.
    const QString download = path + QStringLiteral(".download");
    const Result<QString> fetched = api::downloadFile(QUrl(avatarUrl), download, limitMs);
    if (!fetched) {
        qCWarning(lcWorkstation).noquote() << "the head picture could not be fetched -" << fetched.error();
        return QString();
    }
    // Stored as PNG whatever the server sent, so the name tells the truth.
    const QImage picture(download);
    // The side file is removed whether or not it decoded; the picture is already in memory.
    QFile::remove(download);
    if (picture.isNull()) {
        qCWarning(lcWorkstation) << "the head picture fetched is not a picture";
        return QString();
    }
    if (!picture.save(path, "PNG")) {
        qCWarning(lcWorkstation).noquote() << "the head picture could not be stored in" << iconDir;
        return QString();
    }
    return path;
}

QImage roundedPicture(const QString &path, int side, int radius, qreal devicePixelRatio)
{
    const QImage source(path);
    if (source.isNull())
        return QImage();
    // Sizes are in device pixels: side 40 at ratio 1.5 gives a 60 by 60 image, and radius 8
    // becomes 12.
    const int pixels = qRound(side * devicePixelRatio);
    QImage rounded(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, pixels, pixels), radius * devicePixelRatio, radius * devicePixelRatio);
    painter.setClipPath(clip);
    painter.drawImage(QRect(0, 0, pixels, pixels),
                      source.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    painter.end();
    // The image then reports its logical size (40 in the example above), so it paints sharp on
    // high-density screens.
    rounded.setDevicePixelRatio(devicePixelRatio);
    return rounded;
}

} // namespace tarvo::workstation
