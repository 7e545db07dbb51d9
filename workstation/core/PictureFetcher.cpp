/*
 * Fetches one picture over HTTP and reports either its body or a reason, through a single
 * callback. Three handlers share the reply: a one-shot timer and a progress watcher each abort it,
 * and each records why in a shared string. The finished handler reads that string first, so an
 * abort is reported by its own reason instead of the generic cancellation error. Redirects are not
 * followed, so only the checked address is read.
 */
#include "workstation/core/PictureFetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace tarvo::workstation {

HttpPictureFetcher::HttpPictureFetcher(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{}

void HttpPictureFetcher::fetch(const QUrl &url, Done done)
{
    QNetworkRequest request(url);
    // A redirect could lead anywhere; the address was checked as it is.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    auto failure = std::make_shared<QString>();
    // With the reply as context, the timer is dropped if the reply is deleted first, and a reply
    // that has already finished is left alone.
    QTimer::singleShot(kTimeoutMs, reply, [reply, failure] {
        if (reply->isFinished())
            return;
        *failure = QStringLiteral("time-out after %1 ms").arg(kTimeoutMs);
        reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, failure](qint64 received, qint64) {
        // The limit is 20 × 1024 × 1024 = 20971520 bytes. The isEmpty check keeps the first reason
        // when progress arrives again during the abort.
        if (received > kMaxBytes && failure->isEmpty()) {
            *failure = QStringLiteral("the answer is larger than %1 bytes").arg(kMaxBytes);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [reply, failure, done] {
        // deleteLater keeps the reply readable for the rest of this handler.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!failure->isEmpty())
            done(Result<QByteArray>::failure(*failure));
        else if (reply->error() != QNetworkReply::NoError)
            done(Result<QByteArray>::failure(status > 0
                                                 ? QStringLiteral("HTTP status %1").arg(status)
                                                 : QStringLiteral("network error: %1").arg(reply->errorString())));
        else if (status != 200)
            done(Result<QByteArray>::failure(QStringLiteral("HTTP status %1").arg(status)));
        else
            done(Result<QByteArray>::success(reply->readAll()));
    });
}

} // namespace tarvo::workstation
