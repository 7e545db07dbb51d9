#include "api/FileDownload.h"

#include "api/TextFile.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace tarvo::api {

namespace {

bool isWebUrl(const QUrl &url)
{
    // Addresses come from the back end; a "file:" or "qrc:" one must not turn a download
    // into a copy of some local file.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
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
    // Whatever could not be removed (a folder, a file in a read-only place) is not what was
    // asked for, so only a body saved just now counts.
    return received && writeBinaryFile(path, body) ? path : QString();
}

} // namespace tarvo::api
