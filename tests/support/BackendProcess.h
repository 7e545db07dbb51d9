#pragma once

#include "common/Json.h"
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
    // Ends it at once (SIGKILL), as a crash or a pulled cable would: no goodbye to any client.
    void kill();
    // Starts it again on the same ports and the same store, after kill().
    tarvo::Status restart();
    // Extra arguments for the server (for example "--test-control"), before start().
    void setExtraArguments(const QStringList &arguments) { m_extraArguments = arguments; }
    // A member of its settings replaced, before start() (for example "version", to offer a build).
    void setSetting(const std::string &key, tarvo::Json::Value value) { m_settings.set(key, std::move(value)); }

    // Changes stored fields of the agent with that user name, as an administrator would between two
    // sign-ins (columns of the agents table: "welcomeSay", "avatarUrl", "locked", ...).
    tarvo::Status changeAgent(const QString &username, const tarvo::Json::Object &fields);

    int httpPort() const { return m_httpPort; }
    int socketPort() const { return m_socketPort; }
    QUrl serviceBaseUrl() const;
    // How many pictures it holds from uploads (one file each).
    int uploadedPictures() const;
    // The request-signing key of the settings it runs with.
    QString signKey() const { return m_signKey; }
    // The credentials its translation stand-in accepts.
    QString translateAppId() const { return m_translateAppId; }
    QString translateSecret() const { return m_translateSecret; }

private:
    tarvo::Status writeSettings(int httpPort, int socketPort);
    tarvo::Status launch();

    QTemporaryDir m_dir;
    QStringList m_extraArguments;
    tarvo::Json::Object m_settings;
    QProcess m_process;
    int m_httpPort = 0;
    int m_socketPort = 0;
    QString m_signKey;
    QString m_translateAppId;
    QString m_translateSecret;
};
