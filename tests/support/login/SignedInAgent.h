#pragma once

#include "api/AgentRecord.h"
#include "common/Result.h"
#include "support/BackendProcess.h"
#include "web/base/PageHttp.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// The reference back end started with its seed, one agent signed in over HTTP with a folder of its
// own, and the pages' requests to the service: the opening of the tests and screens programs that
// show the windows the main window opens, without the main window.
class SignedInAgent {
public:
    // Starts the back end, then signs username in; the reason when the back end did not start. A
    // refused login leaves agent() empty, with a warning, so a caller decides what that means.
    tarvo::Status start(const QString &username, const QString &password);

    BackendProcess &backend() { return m_backend; }
    const tarvo::api::AgentRecord &agent() const { return m_agent; }
    // A file in the agent's folder (its data folder is "Data").
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    tarvo::web::PageHttp *http() const { return m_http.get(); }

private:
    BackendProcess m_backend;
    QTemporaryDir m_dir;
    tarvo::api::AgentRecord m_agent;
    std::unique_ptr<tarvo::web::PageHttp> m_http;
};
