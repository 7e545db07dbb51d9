#include "api/FileDownload.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

#include <memory>

namespace tarvo {

namespace {

bool isWebUrl(const QUrl &url)
{
    // Addresses come from the back end; a "file:" or "qrc:" one must not turn a download
    // into a copy of some local file.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool saveWhole(const QString &path, const QByteArray &body)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(body) != body.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

QString downloadFile(const QUrl &url, const QString &path, int limitMs)
{
    QByteArray body;
    bool received = false;
    if (isWebUrl(url)) {
        QNetworkAccessManager manager;
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        limit.start(limitMs);
        if (!reply->isFinished())
            loop.exec();
        if (reply->isFinished() && reply->error() == QNetworkReply::NoError) {
            body = reply->readAll();
            received = true;
        } else {
            reply->abort();
        }
    }

    if (QFileInfo::exists(path))
        QFile::remove(path);
    if (received && saveWhole(path, body))
        return path;
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace tarvo
