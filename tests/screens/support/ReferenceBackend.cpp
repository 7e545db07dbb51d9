#include "support/ReferenceBackend.h"

#include "api/DataFolder.h"
#include "api/LoginAnswer.h"
#include "api/QApi.h"
#include "support/BackendProcess.h"
#include "support/PageScript.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

namespace tarvo::screens {

bool startBackend(BackendProcess &backend)
{
    const Status started = backend.start();
    if (!started)
        qWarning("screens: the back end did not start: %s", qPrintable(started.error()));
    return bool(started);
}

api::DeploymentSettings backendSettings(const BackendProcess &backend)
{
    api::DeploymentSettings settings;
    settings.serviceBaseUrl = backend.serviceBaseUrl().toString();
    settings.signKey = backend.signKey();
    return settings;
}

api::AgentRecord signIn(const api::QApi &api, const QString &username, const QString &password)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(api.getCheckLoginUrl())};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    QNetworkReply *reply = network.post(request, api.buildLoginBody(username, password).toLatin1());
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(kAnswerMs);
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    const Result<api::LoginAnswer> answer = api::readLoginAnswer(body);
    if (!answer) {
        // The reason names the member at fault, never the token.
        qWarning("screens: %s was not signed in: %s", qPrintable(username), qPrintable(answer.error()));
        return {};
    }
    return answer.value().agent;
}

api::AgentRecord signIn(const BackendProcess &backend, const QString &dataRoot, const QString &username,
                        const QString &password)
{
    const api::QApi api(backendSettings(backend), api::DataFolder(dataRoot),
                        dataRoot + QStringLiteral("/password.key"));
    return signIn(api, username, password);
}

} // namespace tarvo::screens
