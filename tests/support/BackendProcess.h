#pragma once

#include "common/Result.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

// The reference back end in a process of its own, on free loopback ports, with a throw-away
// store seeded from its test settings. Stopped when the object goes.
class BackendProcess {
public:
    BackendProcess() = default;
    ~BackendProcess();

    // Starts it and waits for it to listen; the reason when it did not come up.
    tarvo::Status start();

    int httpPort() const { return m_httpPort; }
    int socketPort() const { return m_socketPort; }
    QUrl serviceBaseUrl() const;
    // The request-signing key of the settings it runs with.
    QString signKey() const { return m_signKey; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_httpPort = 0;
    int m_socketPort = 0;
    QString m_signKey;
};
