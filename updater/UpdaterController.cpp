/*
 * Drives an update from download to restart. It fetches the archive's detached signature and
 * checks its identity, then streams the archive to disk while hashing it and enforcing a size
 * limit. It unpacks the archive with an external unpacker and checks the result against its signed
 * manifest. When the user agrees, it installs the files and relaunches the workstation program.
 * m_statement from the signature carries the hash and build that later steps compare against, and
 * m_refusal holds the first reason a transfer was stopped. Without a URL, start goes straight to
 * the install step. Every step runs from the event loop except the blocking unpack.
 */
#include "updater/UpdaterController.h"

#include "updater/Installer.h"
#include "updater/Logging.h"
#include "updater/PatchCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSaveFile>
#include <QTimer>

namespace tarvo::updater {

// The unpacker is expected at plugins/zip under the install folder. The working folder is whatever
// the current directory is when this is called.
UpdaterOptions UpdaterOptions::forFolder(const QString &installFolder)
{
    UpdaterOptions options;
    options.installFolder = installFolder;
    options.unpackerPath = QDir(installFolder).filePath(QStringLiteral("plugins/zip"));
    options.workingFolder = QDir::currentPath();
    return options;
}

QString UpdaterOptions::patchFolder() const
{
    return QDir(installFolder).filePath(QStringLiteral("Data/Patch"));
}

QString UpdaterOptions::workstationPath() const
{
    return QDir(installFolder).filePath(workstationName);
}

QString UpdaterOptions::archivePath() const
{
    return QDir(patchFolder()).filePath(QStringLiteral("TarvoServicePatch.zip"));
}

QString UpdaterOptions::unpackFolder() const
{
    // A child of the patch folder, so the archive sits at "../TarvoServicePatch.zip" relative to
    // it, which unpack relies on.
    return QDir(patchFolder()).filePath(QStringLiteral("updateFile"));
}

UpdaterController::UpdaterController(UpdaterOptions options, UpdaterView &view, ProcessControl &processes,
                                     QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_view(view)
    , m_processes(processes)
{}

UpdaterController::~UpdaterController() = default;

void UpdaterController::start(const QStringList &arguments)
{
    bool numeric = false;
    // A missing argument gives an empty string, so numeric stays false. "42" gives 42, while "-1"
    // or "x" is refused.
    m_installedBuild = arguments.value(1).toLongLong(&numeric);
    if (!numeric || m_installedBuild < 0) {
        // Without it no patch can be shown to be newer than what is installed.
        fail(QStringLiteral("no installed build number among the arguments"));
        return;
    }
    // With a URL the patch is downloaded; without one the patch already unpacked is installed.
    const QString url = arguments.value(2);
    if (!url.isEmpty()) {
        m_url = QUrl(url);
        startDownload();
        return;
    }
    m_view.hidePanel();
    // The program is ended before its files are overwritten, and installDelayMs gives it time to
    // exit before animateTimeout copies.
    m_processes.endProgram(m_options.workstationPath());
    QTimer::singleShot(m_options.installDelayMs, this, &UpdaterController::animateTimeout);
}

QString UpdaterController::progressText(qint64 received, qint64 total)
{
    if (total <= 0) {
        // The server gave no size: say how much has arrived instead of a percentage.
        const double megabytes = static_cast<double>(received) / (1024.0 * 1024.0);
        return kToolTipProgress + QStringLiteral("已下载 %1 MB").arg(megabytes, 0, 'f', 2);
    }
    // For 5242880 of 10485760 bytes this gives "50.00%".
    const float percent = static_cast<float>(received) / static_cast<float>(total) * 100.0f;
    return kToolTipProgress + QString::number(percent, 'f', 2) + QLatin1Char('%');
}

void UpdaterController::fail(const QString &reason)
{
    qCWarning(lcUpdater).noquote() << reason;
    // Every failure logs its reason and slides the panel in showing the failure line.
    showOutcome(false, Placement::SlideIn);
}

void UpdaterController::discardDownload()
{
    // Dropping the uncommitted QSaveFile discards its temporary file, leaving the archive path
    // untouched.
    m_archive.reset(); // not committed: its temporary file goes
    if (QFileInfo::exists(m_options.archivePath()) && !QFile::remove(m_options.archivePath()))
        qCWarning(lcUpdater) << "cannot remove the patch archive" << m_options.archivePath();
    QDir unpacked(m_options.unpackFolder());
    if (unpacked.exists() && !unpacked.removeRecursively())
        qCWarning(lcUpdater) << "cannot clear the unpack folder" << unpacked.path();
}

namespace {

QNetworkRequest requestFor(const QUrl &url, int stallTimeoutMs)
{
    QNetworkRequest request(url);
    // Redirects are not followed, so a 3xx answer has a status other than 200 and counts as a
    // failure.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The transfer is aborted when no data arrives for stallTimeoutMs.
    request.setTransferTimeout(stallTimeoutMs);
    return request;
}

QString failureOf(QNetworkReply *reply)
{
    // Gives 0 when there is no HTTP status, so a connection error reads "…, status 0" and a 404
    // reads "…, status 404".
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status == 200)
        return {};
    return QStringLiteral("%1, status %2").arg(reply->errorString()).arg(status);
}

} // namespace

void UpdaterController::startDownload()
{
    // Any earlier archive and unpacked files go before a new download starts.
    discardDownload();
    if (m_network)
        m_network->deleteLater();
    m_network = new QNetworkAccessManager(this);
    // The signature first: a patch that is not ours, or not newer, is not even downloaded.
    QUrl signatureUrl = m_url;
    // The suffix is appended to the URL path only; the query and host are kept.
    signatureUrl.setPath(m_url.path() + QLatin1String(kArchiveSignatureSuffix));
    QNetworkReply *reply = m_network->get(requestFor(signatureUrl, m_options.stallTimeoutMs));
    // Tied to the reply's lifetime. Aborting finishes the reply with an error, which
    // signatureArrived then reports.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kArchiveSignatureMaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { signatureArrived(reply); });
}

void UpdaterController::signatureArrived(QNetworkReply *reply)
{
    // Deferred deletion covers every return below, and the reply can still be read until control
    // returns to the event loop.
    reply->deleteLater();
    if (const QString failure = failureOf(reply); !failure.isEmpty()) {
        fail(QStringLiteral("patch download failed: no archive signature (%1)").arg(failure));
        return;
    }
    const Result<ArchiveStatement> statement = readArchiveSignature(reply->readAll(), m_options.signerPublicKey);
    if (!statement) {
        fail(QStringLiteral("the patch is refused: %1").arg(statement.error()));
        return;
    }
    // A patch for another product, or one not newer, is refused here, before the archive is
    // fetched.
    if (const Status fits = checkIdentity(statement->identity, m_options.product, m_installedBuild); !fits) {
        fail(QStringLiteral("the patch is refused: %1").arg(fits.error()));
        return;
    }
    // Keeps the signed hash and identity for the checks after the download.
    m_statement = *statement;
    startArchiveDownload();
}

void UpdaterController::startArchiveDownload()
{
    QDir().mkpath(m_options.patchFolder());
    m_archive = std::make_unique<QSaveFile>(m_options.archivePath());
    if (!m_archive->open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("cannot write the patch archive: %1").arg(m_archive->errorString()));
        m_archive.reset();
        return;
    }
    // The hash, byte count and refusal restart for each download, so a retry begins clean.
    m_archiveHash.reset();
    m_archiveBytes = 0;
    m_refusal.clear();
    QNetworkReply *reply = m_network->get(requestFor(m_url, m_options.stallTimeoutMs));
    // Caps buffered data at 1 MiB; takeArchiveBytes drains it to the file on each readyRead.
    reply->setReadBufferSize(1 << 20); // streamed to the file, never held whole
    connect(reply, &QNetworkReply::downloadProgress, this, &UpdaterController::downloadProgressSlot);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Checked as soon as the headers arrive. With no Content-Length this is skipped, and the
        // running count in takeArchiveBytes still enforces the limit.
        if (length.isValid() && length.toLongLong() > m_options.maxArchiveBytes)
            refuseArchive(reply, QStringLiteral("the patch archive is larger (%1 bytes) than the limit of %2 bytes")
                                     .arg(length.toLongLong())
                                     .arg(m_options.maxArchiveBytes));
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { takeArchiveBytes(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { downLoadEnd(reply); });
}

void UpdaterController::refuseArchive(QNetworkReply *reply, const QString &reason)
{
    // Only the first reason is kept, since the abort can trigger further calls before the reply
    // ends.
    if (!m_refusal.isEmpty())
        return;
    m_refusal = reason;
    reply->abort(); // finishes the reply: downLoadEnd reports the reason
}

void UpdaterController::takeArchiveBytes(QNetworkReply *reply)
{
    if (!m_archive || !m_refusal.isEmpty() || !reply->isOpen()) // an ended transfer is closed
        return;
    const QByteArray chunk = reply->readAll();
    // With a limit of 100 bytes and 90 already written, a 20-byte chunk gives 110, so it is
    // refused and not written.
    if (m_archiveBytes + chunk.size() > m_options.maxArchiveBytes) {
        refuseArchive(
            reply, QStringLiteral("the patch archive grows past the limit of %1 bytes").arg(m_options.maxArchiveBytes));
        return;
    }
    if (m_archive->write(chunk) != chunk.size()) {
        refuseArchive(reply, QStringLiteral("cannot write the patch archive: %1").arg(m_archive->errorString()));
        return;
    }
    m_archiveBytes += chunk.size();
    // Hashes exactly the bytes written, so the signed hash can be checked without reading the file
    // back.
    m_archiveHash.addData(chunk);
}

void UpdaterController::downloadProgressSlot(qint64 received, qint64 total)
{
    m_view.setTrayToolTip(progressText(received, total));
}

void UpdaterController::downLoadEnd(QNetworkReply *reply)
{
    if (!reply || !m_archive)
        return;
    reply->deleteLater();
    // Drains bytes that arrived after the last readyRead.
    takeArchiveBytes(reply);
    // Moved out so later calls for this reply return early. On each failure return, the
    // uncommitted file is destroyed and its temporary file with it.
    const std::unique_ptr<QSaveFile> archive = std::move(m_archive);
    if (!m_refusal.isEmpty()) {
        fail(m_refusal);
        return;
    }
    if (const QString failure = failureOf(reply); !failure.isEmpty()) {
        fail(QStringLiteral("patch download failed: %1").arg(failure));
        return;
    }
    // Commit puts the finished file at archivePath; before this the path holds nothing from this
    // download.
    if (!archive->commit()) {
        fail(QStringLiteral("cannot write the patch archive: %1").arg(archive->errorString()));
        return;
    }
    // Checked over the bytes on disk before anything parses them.
    if (m_archiveHash.result().toHex() != m_statement.sha256Hex) {
        discardDownload();
        fail(QStringLiteral("the patch is refused: the archive differs from its signature"));
        return;
    }
    // unpack runs first and patchIsReady only when it succeeds; either failing shows the failure
    // state.
    showOutcome(unpack() && patchIsReady(), Placement::SlideIn);
}

bool UpdaterController::unpack()
{
    QDir unpackFolder(m_options.unpackFolder());
    // Old contents go first; any leftover file would be unlisted and fail checkPatch.
    if (unpackFolder.exists() && !unpackFolder.removeRecursively()) {
        qCWarning(lcUpdater) << "cannot clear the unpack folder" << unpackFolder.path();
        return false;
    }
    if (!QDir().mkpath(unpackFolder.path())) {
        qCWarning(lcUpdater) << "cannot create the unpack folder" << unpackFolder.path();
        return false;
    }
    // The unpacker is run directly, never through a command interpreter: the folder's path is
    // only ever the working folder, so no character in it changes what runs.
    QProcess unpacker;
    unpacker.setProgram(m_options.unpackerPath);
    // Relative to the working folder, this names Data/Patch/TarvoServicePatch.zip, the same file
    // as archivePath.
    unpacker.setArguments({QStringLiteral("x"), QStringLiteral("../TarvoServicePatch.zip")});
    unpacker.setWorkingDirectory(unpackFolder.path());
    // Merged so the log shows both output streams when the unpacker fails.
    unpacker.setProcessChannelMode(QProcess::MergedChannels);
    unpacker.start();
    // These waits block the event loop, so the panel and tray do not respond while unpacking.
    if (!unpacker.waitForStarted(30000)) {
        qCWarning(lcUpdater) << "cannot start the unpacker:" << unpacker.errorString();
        return false;
    }
    if (!unpacker.waitForFinished(m_options.unpackLimitMs)) {
        qCWarning(lcUpdater) << "the unpacker took longer than" << m_options.unpackLimitMs << "ms";
        // Killed and briefly awaited so the process does not outlive the check.
        unpacker.kill();
        unpacker.waitForFinished(5000);
        return false;
    }
    if (unpacker.exitStatus() != QProcess::NormalExit || unpacker.exitCode() != 0) {
        qCWarning(lcUpdater) << "the unpacker refused the archive:" << unpacker.readAll().trimmed();
        return false;
    }
    return true;
}

bool UpdaterController::patchIsReady() const
{
    // The workstation program must be at the top of the patch, since the install step relaunches
    // it from the install folder.
    if (!QFileInfo::exists(QDir(m_options.unpackFolder()).filePath(m_options.workstationName))) {
        qCWarning(lcUpdater) << "the patch holds no" << m_options.workstationName;
        return false;
    }
    const Result<PatchIdentity> check =
        checkPatch(m_options.unpackFolder(), m_options.signerPublicKey, m_options.product, m_installedBuild);
    if (!check) {
        qCWarning(lcUpdater) << "the patch fails its check:" << check.error();
        return false;
    }
    // The manifest's build must equal the build the archive signature named. This refuses an
    // archive carrying a validly signed manifest of another build.
    if (check->build != m_statement.identity.build) {
        qCWarning(lcUpdater) << "the patch's manifest names build" << check->build << "and its archive signature"
                             << m_statement.identity.build;
        return false;
    }
    return true;
}

void UpdaterController::showOutcome(bool ready, Placement placement)
{
    m_view.showOutcome(ready);
    // An install-only start that fails has never placed the panel: it slides in then too.
    if (placement == Placement::SlideIn || !m_panelPlaced) {
        m_view.slideIn();
        m_panelPlaced = true;
    } else {
        m_view.showWhereItStands();
    }
    // Emitted for the success and failure outcomes alike.
    emit outcomeShown(ready);
}

void UpdaterController::replaceFile()
{
    // The same install path that start takes when given no URL.
    m_view.hidePanel();
    m_processes.endProgram(m_options.workstationPath());
    QTimer::singleShot(m_options.installDelayMs, this, &UpdaterController::animateTimeout);
}

void UpdaterController::restart()
{
    // Shows the retry balloon, starts the download again and hides the panel until the next
    // outcome.
    m_view.showBalloon(kBalloonAgain);
    startDownload();
    m_view.hidePanel();
}

void UpdaterController::animateTimeout()
{
    // Checked again right before the copy: the folder may have changed since it was unpacked.
    const Result<PatchIdentity> check =
        checkPatch(m_options.unpackFolder(), m_options.signerPublicKey, m_options.product, m_installedBuild);
    // The install runs only when the check passes; otherwise the check's reason becomes the
    // failure.
    const Status installed =
        check ? installFolder(m_options.unpackFolder(), m_options.installFolder) : Status::failure(check.error());
    if (!installed) {
        qCWarning(lcUpdater) << "the patch was not installed:" << installed.error();
        // A panel already on screen stays where it is; one never placed slides in.
        showOutcome(false, Placement::WhereItStands);
        return;
    }
    const QString workstation = m_options.workstationPath();
    m_processes.startDetached(workstation,
                              m_options.workingFolder.isEmpty() ? m_options.installFolder : m_options.workingFolder);
    // Emitted once the workstation program has been asked to start.
    emit finished(0);
}

} // namespace tarvo::updater
