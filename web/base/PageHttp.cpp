/*
 * Sends a form POST for a page and reports the outcome through done, once. The path is resolved by
 * ServiceAddress first; a refusal is delivered through a zero-delay timer, so done still runs
 * later. The redirect, time-out and context handlers may each abort the reply. The first two store
 * their reason in a shared Outcome, which the finished handler reports in place of the reply's own
 * error.
 */
#include "web/base/PageHttp.h"

#include "web/base/Logging.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace tarvo::web {

namespace {

// A query could carry the agent's token; the path alone says which request it was.
void warnAnswerDropped(const QString &path)
{
    qCWarning(lcWeb).noquote() << "answer to" << path.section(QLatin1Char('?'), 0, 0)
                               << "dropped: the page that asked is gone";
}

} // namespace

PageHttp::PageHttp(const ServiceAddress &address, QObject *parent)
    : QObject(parent)
    , m_address(address)
    , m_network(new QNetworkAccessManager(this))
{}

void PageHttp::post(const QString &path, const FormFields &fields, int timeoutMs, const QString &userAgent,
                    QObject *context, Done done)
{
    // With a context, its end cancels the answer; without one, the answer is always delivered.
    QPointer<QObject> guard(context);
    // Kept separately because a null QPointer cannot tell a context that was never given from one
    // that was destroyed.
    const bool guarded = context != nullptr;
    const Result<QUrl> url = m_address.resolve(path);
    if (!url) {
        const QString refusal = url.error();
        QTimer::singleShot(0, this, [guard, guarded, done, refusal, path] {
            if (guarded && !guard)
                return warnAnswerDropped(path);
            done(Result<QString>::failure(refusal));
        });
        return;
    }

    QNetworkRequest request(*url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    if (!userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    // Each redirect is checked against the same rules as the address itself.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply *reply = m_network->post(request, formBody(fields));

    struct Outcome {
        QString failure;
    };
    auto outcome = std::make_shared<Outcome>();
    // Copied so that redirects are judged by the address in force when the request was made, even
    // if setAddress() changes it later.
    const ServiceAddress address = m_address;

    connect(reply, &QNetworkReply::redirected, reply, [reply, address, outcome](const QUrl &to) {
        if (address.allowsRedirectTo(to)) {
            // Under the user-verified policy, the redirect is followed only once this signal is
            // emitted.
            emit reply->redirectAllowed();
        } else {
            outcome->failure = QStringLiteral("refused: redirect to %1").arg(to.toDisplayString());
            reply->abort();
        }
    });
    if (timeoutMs > 0) {
        QTimer::singleShot(timeoutMs, reply, [reply, outcome, timeoutMs] {
            if (reply->isFinished())
                return;
            // Stored before abort() so that the finished handler reports the time-out instead of
            // the generic cancellation error.
            outcome->failure = QStringLiteral("time-out after %1 ms").arg(timeoutMs);
            reply->abort();
        });
    }
    if (context)
        connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, this, [reply, guard, guarded, done, outcome, path] {
        reply->deleteLater();
        if (guarded && !guard)
            return warnAnswerDropped(path);
        if (!outcome->failure.isEmpty()) {
            done(Result<QString>::failure(outcome->failure));
        } else if (reply->error() != QNetworkReply::NoError) {
            // A server answer such as 404 is reported by its status; a failure with no status (0)
            // is reported by its error text.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            done(Result<QString>::failure(status > 0 ? QStringLiteral("HTTP status %1").arg(status)
                                                     : QStringLiteral("network error: %1").arg(reply->errorString())));
        } else {
            done(Result<QString>::success(QString::fromUtf8(reply->readAll())));
        }
    });
}

} // namespace tarvo::web
