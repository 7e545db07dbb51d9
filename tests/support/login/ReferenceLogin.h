#pragma once

#include "api/AgentRecord.h"
#include "api/DeploymentSettings.h"

#include <QString>

class BackendProcess;

namespace tarvo::api {
class QApi;
}

// The settings of a workstation that talks to the reference back end: its HTTP service (or the one
// at serviceBaseUrl, when given), its portal, its socket and its signing key.
tarvo::api::DeploymentSettings backendSettings(const BackendProcess &backend, const QString &serviceBaseUrl = {});

// The agent record of a real login over HTTP, read as the login window reads it; an empty record,
// with a warning, when the back end refused the login or gave no answer in time.
tarvo::api::AgentRecord signIn(const tarvo::api::QApi &api, const QString &username, const QString &password);
// The same through an interface of its own on backendSettings, keeping its files below dataRoot.
tarvo::api::AgentRecord signIn(const BackendProcess &backend, const QString &dataRoot, const QString &username,
                               const QString &password);
