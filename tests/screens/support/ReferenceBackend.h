#pragma once

#include "api/AgentRecord.h"
#include "api/DeploymentSettings.h"

#include <QString>

class BackendProcess;

namespace tarvo::api {
class QApi;
}

namespace tarvo::screens {

// Starts the reference back end with its seed; false, with the reason in a warning, when it did
// not come up.
bool startBackend(BackendProcess &backend);

// Settings that send requests to the running back end and sign them with its key.
api::DeploymentSettings backendSettings(const BackendProcess &backend);

// The agent record of a real login, read as the login window reads it; an empty record, with a
// warning, when the back end refused the login or gave no answer.
api::AgentRecord signIn(const api::QApi &api, const QString &username, const QString &password);
// The same through an interface of its own on backendSettings, keeping its files below dataRoot.
api::AgentRecord signIn(const BackendProcess &backend, const QString &dataRoot, const QString &username,
                        const QString &password);

} // namespace tarvo::screens
