/*
 * Logs an agent in to the reference back end the way the login window does. backendSettings points
 * a workstation's settings at the running back end. signIn posts QApi's login form to its
 * check-login URL, waits for the answer and parses it with readLoginAnswer. The second signIn
 * builds its own QApi, with a data folder and key file under dataRoot, and then calls the first.
 */
#include "support/login/ReferenceLogin.h"

#include "api/DataFolder.h"
#include "api/LoginAnswer.h"
#include "api/QApi.h"
#include "support/BackendProcess.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

namespace {

// A login answer on a busy machine.
constexpr int kLoginAnswerMs = 15000;

} // namespace

tarvo::api::DeploymentSettings backendSettings(const BackendProcess &backend, const QString &serviceBaseUrl)
{
    tarvo::api::DeploymentSettings settings;
    settings.serviceBaseUrl = serviceBaseUrl.isEmpty() ? backend.serviceBaseUrl().toString() : serviceBaseUrl;
    settings.portalBaseUrl = settings.serviceBaseUrl + QStringLiteral("portal/");
    settings.socketUrl = QStringLiteral("http://127.0.0.1");
    settings.socketPort = QString::number(backend.socketPort());
    settings.signKey = backend.signKey();
    return settings;
}

tarvo::api::AgentRecord signIn(const tarvo::api::QApi &api, const QString &username, const QString &password)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(api.getCheckLoginUrl())};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    QNetworkReply *reply = network.post(request, api.buildLoginBody(username, password).toLatin1());
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // Waits at most kLoginAnswerMs. On a timeout the body is whatever arrived so far, and parsing
    // it decides the outcome.
    if (!reply->isFinished())
        finished.wait(kLoginAnswerMs);
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    const tarvo::Result<tarvo::api::LoginAnswer> answer = tarvo::api::readLoginAnswer(body);
    if (!answer) {
        // The reason names the member at fault, never the token.
        qWarning("reference back end: %s was not signed in: %s", qPrintable(username), qPrintable(answer.error()));
        return {};
    }
    return answer.value().agent;
}

tarvo::api::AgentRecord signIn(const BackendProcess &backend, const QString &dataRoot, const QString &username,
                               const QString &password)
{
    const tarvo::api::QApi api(backendSettings(backend), tarvo::api::DataFolder(dataRoot),
                               dataRoot + QStringLiteral("/password.key"));
    return signIn(api, username, password);
}
