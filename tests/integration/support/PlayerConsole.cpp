/*
 * Drives a player script in its own node process: commands go to its standard input as JSON, one
 * per line, and its reports come back on standard output. readPending() splits the output into
 * lines and keeps each report that parses in m_reports; every query reads what is pending first,
 * and no call removes a report, so counts only grow. Waiting methods poll through QTest::qWaitFor,
 * which keeps the event loop running, so output arrives while they wait.
 */
#include "PlayerConsole.h"

#include "support/TestFiles.h"

#include <QtTest>

using namespace tarvo;

PlayerConsole::~PlayerConsole()
{
    leave();
}

void PlayerConsole::leave()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Closing standard input is how the script is told to leave; after five seconds without an end
    // the process is killed.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(2000);
}

bool PlayerConsole::start(int socketPort)
{
    m_process.setProgram(QStringLiteral("node"));
    m_process.setArguments({sourcePath(QStringLiteral("backend/support/playerConsole.js")),
                            QStringLiteral("http://127.0.0.1:%1").arg(socketPort)});
    m_process.start();
    return m_process.waitForStarted(10000);
}

void PlayerConsole::send(const Json::Object &command)
{
    // The newline ends the command.
    m_process.write(QByteArray::fromStdString(Json::compact(command.write())) + '\n');
}

QString PlayerConsole::join(const QString &playerId, int timeoutMs)
{
    Json::Object command;
    command.set("op", "join");
    command.set("productCode", "dragon");
    command.set("channelCode", "ios");
    command.set("playerId", playerId);
    command.set("roleName", QStringLiteral("R") + playerId);
    send(command);
    QString uid;
    // Ends as soon as a uid is known or any "failed" report exists, including one left by an
    // earlier command, in which case "" comes back; the latest "joined" report gives the uid.
    QTest::qWaitFor(
        [&] {
            const auto joined = reports(QStringLiteral("joined"));
            if (!joined.empty())
                uid = Json::text(joined.back(), "uid");
            return !uid.isEmpty() || !reports(QStringLiteral("failed")).empty();
        },
        timeoutMs);
    return uid;
}

void PlayerConsole::say(const QString &text)
{
    Json::Object command;
    command.set("op", "say");
    command.set("text", text);
    send(command);
}

bool PlayerConsole::sayAndWait(const QString &text, int timeoutMs)
{
    // Counted before saying, so only reports arriving after this call count: with 3 "said" before,
    // the wait ends at the fourth or at a new failure, and the final check tells the two apart.
    const size_t said = reports(QStringLiteral("said")).size();
    const size_t failed = reports(QStringLiteral("failed")).size();
    say(text);
    return QTest::qWaitFor(
               [&] {
                   return reports(QStringLiteral("said")).size() > said ||
                          reports(QStringLiteral("failed")).size() > failed;
               },
               timeoutMs) &&
           reports(QStringLiteral("said")).size() > said;
}

void PlayerConsole::sendPicture(const QString &file)
{
    Json::Object command;
    command.set("op", "picture");
    command.set("file", file);
    send(command);
}

void PlayerConsole::sayMany(const QString &prefix, int count, int intervalMs)
{
    Json::Object command;
    command.set("op", "sayMany");
    command.set("prefix", prefix);
    command.set("count", count);
    command.set("intervalMs", intervalMs);
    send(command);
}

void PlayerConsole::readPending()
{
    m_partial += m_process.readAllStandardOutput();
    qsizetype end;
    // With "{a}\n{b" pending, "{a}" is parsed and "{b" waits for the rest of its line; lines that
    // do not parse are dropped.
    while ((end = m_partial.indexOf('\n')) >= 0) {
        const QByteArray line = m_partial.left(end);
        m_partial.remove(0, end + 1);
        Json::Object report;
        if (report.parse(Json::view(line)))
            m_reports.push_back(std::move(report));
    }
}

// Copies are returned; m_reports keeps everything read so far.
std::vector<Json::Object> PlayerConsole::reports(const QString &event)
{
    readPending();
    std::vector<Json::Object> found;
    for (const Json::Object &report : m_reports)
        if (Json::text(report, "ev") == event)
            found.push_back(report);
    return found;
}

QStringList PlayerConsole::agentLines()
{
    QStringList lines;
    // Reports without a "data" object are skipped.
    for (const Json::Object &report : reports(QStringLiteral("PAgentMessage")))
        if (report.has<Json::Object>("data"))
            lines << Json::text(report.get<Json::Object>("data"), "message");
    return lines;
}

// Gives what came since the last read of standard error.
QString PlayerConsole::errors()
{
    return QString::fromUtf8(m_process.readAllStandardError());
}

QString PlayerConsole::failures()
{
    QString text;
    for (const Json::Object &report : reports(QStringLiteral("failed")))
        text += Json::text(report, "op") + QStringLiteral(": ") + Json::text(report, "message") + u'\n';
    return text;
}
