/*
 * Brings up the back end, signs one agent in with its files under a temporary folder and opens the
 * page HTTP client; a refused login still returns the success status.
 */
#include "support/login/SignedInAgent.h"

#include "support/login/ReferenceLogin.h"

using namespace tarvo;

Status SignedInAgent::start(const QString &username, const QString &password)
{
    if (!m_dir.isValid())
        return Status::failure(QStringLiteral("no temporary folder: ") + m_dir.errorString());
    const Status started = m_backend.start();
    if (!started)
        return started;
    m_agent = signIn(m_backend, m_dir.path(), username, password);
    m_http = std::make_unique<web::PageHttp>(web::ServiceAddress(m_backend.serviceBaseUrl()));
    return started;
}
