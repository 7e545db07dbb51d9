#pragma once

#include "common/Json.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <vector>

// A scripted player in a node process of its own (backend/support/playerConsole.js), driven by
// JSON commands and read back through the JSON reports it writes, one per line.
class PlayerConsole {
public:
    PlayerConsole() = default;
    ~PlayerConsole();
    PlayerConsole(const PlayerConsole &) = delete;
    PlayerConsole &operator=(const PlayerConsole &) = delete;

    // Starts the process for the back end's socket port; false when node does not start.
    bool start(int socketPort);
    // Joins as a player of the seed's first product; the player's uid, or "" after timeoutMs.
    QString join(const QString &playerId, int timeoutMs);
    void say(const QString &text);
    // say(), then waits for the service's acknowledgement; false after timeoutMs or on a failure.
    bool sayAndWait(const QString &text, int timeoutMs);
    void sendPicture(const QString &file);
    // Writes prefix + 1 … prefix + count, each written again after an outage until acknowledged.
    void sayMany(const QString &prefix, int count, int intervalMs);

    // Every report read so far whose "ev" is event, oldest first (reads what is pending).
    std::vector<tarvo::Json::Object> reports(const QString &event);
    // The texts of the agent lines the player was shown, in order of arrival.
    QStringList agentLines();
    QString errors();
    // The messages of the commands that failed, one a line.
    QString failures();
    // The player leaves: its standard input closes, which ends the process.
    void leave();

private:
    void send(const tarvo::Json::Object &command);
    void readPending();

    QProcess m_process;
    QByteArray m_partial;
    std::vector<tarvo::Json::Object> m_reports;
};
