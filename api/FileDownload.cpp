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

Result<QByteArray> fetch(const QUrl &url, int limitMs)
{
    if (!isWebUrl(url))
        return Result<QByteArray>::failure(QStringLiteral("not a web address"));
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
    if (!reply->isFinished()) {
        reply->abort();
        return Result<QByteArray>::failure(QStringLiteral("no answer within %1 ms").arg(limitMs));
    }
    if (reply->error() != QNetworkReply::NoError) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return Result<QByteArray>::failure(status > 0 ? QStringLiteral("HTTP status %1").arg(status)
                                                      : reply->errorString());
    }
    return Result<QByteArray>::success(reply->readAll());
}

} // namespace

Result<QString> downloadFile(const QUrl &url, const QString &path, int limitMs)
{
    const Result<QByteArray> body = fetch(url, limitMs);
    if (QFileInfo::exists(path))
        QFile::remove(path);
    if (!body)
        return Result<QString>::failure(body.error());
    // Whatever could not be removed (a folder, a file in a read-only place) is not what was
    // asked for, so only a body saved just now counts.
    const Status saved = writeBinaryFile(path, *body);
    if (!saved)
        return Result<QString>::failure(saved.error());
    return Result<QString>::success(path);
}

} // namespace tarvo::api
