/*
 * Starts the back end under node for one test, with a settings file built from the back end's own
 * test settings but with its store, uploads and patches moved into m_dir and port 0 asked for on
 * both listeners. start() writes that file, launches the server and reads the real ports from the
 * line it prints on standard output; serviceBaseUrl() means something only after start()
 * succeeded. The destructor stops a server that still runs, first by asking and then by force.
 */
#include "BackendProcess.h"

#include "common/Json.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

using namespace tarvo;

namespace {
// Fixed at build time, so the tests run against the back end of the source tree they were built
// from.
const QString backendDir = QStringLiteral(TARVO_SOURCE_DIR "/backend");
}

BackendProcess::~BackendProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // terminate() only asks; after five seconds without an end the process is killed, and the
        // last wait gives the kill time to take effect before the QProcess goes.
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
}

bool BackendProcess::start(QString *why)
{
    QFile base(backendDir + QStringLiteral("/settings/test.json"));
    Json::Object settings;
    if (!base.open(QIODevice::ReadOnly) || !settings.parse(Json::view(base.readAll()))) {
        *why = QStringLiteral("cannot read the back end's test settings");
        return false;
    }
    // Port 0 lets the server take free ports, so the real ones are known only from the "listening"
    // line read below.
    settings.set("httpPort", 0);
    settings.set("socketPort", 0);
    settings.set("dbPath", Json::utf8(m_dir.filePath(QStringLiteral("store.db"))));
    settings.set("uploadDir", Json::utf8(m_dir.filePath(QStringLiteral("uploads"))));
    settings.set("patchDir", Json::utf8(m_dir.filePath(QStringLiteral("patches"))));
    m_signKey = Json::text(settings, "signKey");

    QFile file(m_dir.filePath(QStringLiteral("settings.json")));
    const std::string text = settings.write();
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        *why = QStringLiteral("cannot write the settings file");
        return false;
    }
    // Closed before node starts, so the whole file is on disk when the server reads it.
    file.close();

    m_process.setProgram(QStringLiteral("node"));
    m_process.setArguments(
        {backendDir + QStringLiteral("/src/server.js"), QStringLiteral("--settings"), file.fileName()});
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        *why = QStringLiteral("node did not start: ") + m_process.errorString();
        return false;
    }

    // For example "listening http=41234 socket=41235" gives port 41234 for HTTP and 41235 for the
    // socket.
    const QRegularExpression listening(QStringLiteral("listening http=(\\d+) socket=(\\d+)"));
    QByteArray output;
    QDeadlineTimer deadline(20000);
    // Output is gathered and matched whole each round, since the line may come in pieces; a server
    // that exits ends the wait early, and its error output then goes into why.
    while (!deadline.hasExpired()) {
        if (m_process.state() == QProcess::NotRunning)
            break;
        // At least 1 ms, so a deadline that just ran out never turns into a wait of 0 or less.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        output += m_process.readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            m_httpPort = match.captured(1).toInt();
            m_socketPort = match.captured(2).toInt();
            return true;
        }
    }
    *why =
        QStringLiteral("the back end did not come up: ") + QString::fromUtf8(output + m_process.readAllStandardError());
    return false;
}

QUrl BackendProcess::serviceBaseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_httpPort));
}
