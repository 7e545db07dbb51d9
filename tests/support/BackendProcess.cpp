/*
 * Runs the reference back end as a node child process on a throw-away folder. start() and
 * restart() both write settings.json into m_dir, then call launch(). The settings are the back
 * end's test.json, with the members given through setSetting() laid over it and the ports and
 * store paths fixed last. launch() starts node and reads its output until the back end reports the
 * ports it listens on. restart() asks for the ports of the previous launch, so it needs a start()
 * first. changeAgent() edits the store through a separate node run beside the server.
 */
#include "BackendProcess.h"

#include "TestFiles.h"

#include "common/Json.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace tarvo;

namespace {
const QString backendDir = sourcePath(QStringLiteral("backend"));
constexpr int kStartMs = 10000;  // for node itself to start
constexpr int kListenMs = 20000; // for the back end to open its ports (it creates its store first)
constexpr int kStopMs = 5000;    // for a polite end before it is killed
constexpr int kKilledMs = 2000;
} // namespace

BackendProcess::~BackendProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // terminate() gives the server kStopMs to end by itself, and only then is it killed. The
        // last wait covers the kill in either case.
        if (!m_process.waitForFinished(kStopMs))
            m_process.kill();
        m_process.waitForFinished(kKilledMs);
    }
}

tarvo::Status BackendProcess::start()
{
    // Port 0 for both leaves the choice to the back end; launch() learns the ports it took from
    // its output.
    if (tarvo::Status written = writeSettings(0, 0); !written)
        return written;
    return launch();
}

void BackendProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished(kKilledMs);
}

tarvo::Status BackendProcess::restart()
{
    // These are copied before launch(), which overwrites m_httpPort and m_socketPort with what the
    // new process reports; the check below needs the old values.
    const int httpPort = m_httpPort;
    const int socketPort = m_socketPort;
    if (tarvo::Status written = writeSettings(httpPort, socketPort); !written)
        return written;
    if (tarvo::Status launched = launch(); !launched)
        return launched;
    // The settings ask for the old ports, but only the listening line tells which ports the back
    // end really took. Any other ports count as a failure.
    if (m_httpPort != httpPort || m_socketPort != socketPort)
        return Status::failure(QStringLiteral("the back end came back on other ports"));
    return Status::success();
}

tarvo::Status BackendProcess::writeSettings(int httpPort, int socketPort)
{
    QFile base(backendDir + QStringLiteral("/settings/test.json"));
    Json::Object settings;
    if (!base.open(QIODevice::ReadOnly) || !settings.parse(Json::view(base.readAll())))
        return Status::failure(QStringLiteral("cannot read the back end's test settings"));
    // Members from setSetting() override test.json. The ports and folder paths set after them
    // override both, so setSetting() cannot move the store or the ports.
    for (const auto &[key, value] : m_settings.members())
        settings.set(key, value);
    settings.set("httpPort", httpPort);
    settings.set("socketPort", socketPort);
    settings.set("dbPath", Json::utf8(m_dir.filePath(QStringLiteral("store.db"))));
    settings.set("uploadDir", Json::utf8(m_dir.filePath(QStringLiteral("uploads"))));
    settings.set("patchDir", Json::utf8(m_dir.filePath(QStringLiteral("patches"))));
    // These are read back from the merged settings, so a signKey or translate object given with
    // setSetting() is what the getters report. Without a translate object, the earlier values
    // stay.
    m_signKey = Json::text(settings, "signKey");
    if (const Json::Value *translate = settings.find("translate"); translate && translate->is<Json::Object>()) {
        m_translateAppId = Json::text(translate->get<Json::Object>(), "appId");
        m_translateSecret = Json::text(translate->get<Json::Object>(), "secret");
    }

    QFile file(m_dir.filePath(QStringLiteral("settings.json")));
    const std::string text = settings.write();
    // A short write fails the same way as an open that fails.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        return Status::failure(QStringLiteral("cannot write the settings file"));
    return Status::success();
}

tarvo::Status BackendProcess::launch()
{
    m_process.setProgram(QStringLiteral("node"));
    // The extra arguments come after the settings path, e.g. node server.js --settings
    // <dir>/settings.json --test-control.
    m_process.setArguments(QStringList{backendDir + QStringLiteral("/src/server.js"), QStringLiteral("--settings"),
                                       m_dir.filePath(QStringLiteral("settings.json"))} +
                           m_extraArguments);
    // The error stream is kept apart from the output searched for the listening line. It is read
    // only for the failure text.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(kStartMs))
        return Status::failure(QStringLiteral("node did not start: ") + m_process.errorString());

    const QRegularExpression listening(QStringLiteral("listening http=(\\d+) socket=(\\d+)"));
    QByteArray output;
    QDeadlineTimer deadline(kListenMs);
    // Output is gathered until the listening line shows up. A process that exits ends the loop
    // early, and the failure then carries what it printed.
    while (!deadline.hasExpired()) {
        if (m_process.state() == QProcess::NotRunning)
            break;
        // Each wait lasts at most the time left on the deadline, and at least 1 ms.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        output += m_process.readAllStandardOutput();
        // All the output so far is searched each time, so a listening line split across two reads
        // is still found.
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            m_httpPort = match.captured(1).toInt();
            m_socketPort = match.captured(2).toInt();
            return Status::success();
        }
    }
    return Status::failure(QStringLiteral("the back end did not come up: ") +
                           QString::fromUtf8(output + m_process.readAllStandardError()));
}

tarvo::Status BackendProcess::changeAgent(const QString &username, const Json::Object &fields)
{
    // Straight into the store, beside the running server (the store is in WAL mode with a busy
    // time-out): the back end has no administration routes of its own.
    static const char *script = R"(
const Database = require(process.argv[1]);
const db = new Database(process.argv[2]);
db.pragma('busy_timeout = 5000');
const fields = JSON.parse(process.argv[4]);
const names = Object.keys(fields);
if (!names.every((n) => /^[A-Za-z]+$/.test(n))) { console.error('bad field name'); process.exit(2); }
const sql = 'UPDATE agents SET ' + names.map((n) => n + ' = @' + n).join(', ') + ' WHERE username = @username';
const changed = db.prepare(sql).run({ ...fields, username: process.argv[3] }).changes;
process.exit(changed === 1 ? 0 : 3);)";
    // The script gets the better-sqlite3 path, the store path, the user name and the fields as
    // JSON in process.argv[1..4]. Field names may hold only letters because they go into the SQL
    // as column names. Exit 2 means a bad name; exit 3 means not exactly one agent row changed.
    QProcess node;
    node.start(QStringLiteral("node"),
               {QStringLiteral("-e"), QString::fromUtf8(script),
                backendDir + QStringLiteral("/node_modules/better-sqlite3"), m_dir.filePath(QStringLiteral("store.db")),
                username, QString::fromStdString(fields.write())});
    // A non-zero exit, a crash or a run longer than kStartMs is a failure. The script's error text
    // comes with it.
    if (!node.waitForFinished(kStartMs) || node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0)
        return Status::failure(QStringLiteral("the agent could not be changed: ") +
                               QString::fromUtf8(node.readAllStandardError()));
    return Status::success();
}

int BackendProcess::uploadedPictures() const
{
    // Only plain files directly inside uploads are counted; a missing folder gives 0.
    return int(QDir(m_dir.filePath(QStringLiteral("uploads"))).entryList(QDir::Files).size());
}

QUrl BackendProcess::serviceBaseUrl() const
{
    // Uses the port from the last launch, which is 0 before any start.
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_httpPort));
}
