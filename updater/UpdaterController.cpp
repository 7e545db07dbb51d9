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

UpdaterOptions UpdaterOptions::forFolder(const QString &installFolder)
{
    UpdaterOptions options;
    options.installFolder = installFolder;
    options.unpackerPath = QDir(installFolder).filePath(QStringLiteral("plugins/zip"));
    return options;
}

QString UpdaterOptions::patchFolder() const
{
    return QDir(installFolder).filePath(QStringLiteral("Data/Patch"));
}

QString UpdaterOptions::archivePath() const
{
    return QDir(patchFolder()).filePath(QStringLiteral("TarvoServicePatch.zip"));
}

QString UpdaterOptions::unpackFolder() const
{
    return QDir(patchFolder()).filePath(QStringLiteral("updateFile"));
}

UpdaterController::UpdaterController(UpdaterOptions options, UpdaterView &view, ProcessControl &processes,
                                     QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_view(view)
    , m_processes(processes)
{}

void UpdaterController::start(const QStringList &arguments)
{
    const QString url = arguments.value(2);
    if (!url.isEmpty()) {
        m_url = QUrl(url);
        startDownload();
        return;
    }
    m_view.hidePanel();
    m_processes.endProcessesNamed(m_options.workstationName);
    QTimer::singleShot(m_options.installDelayMs, this, &UpdaterController::animateTimeout);
}

QString UpdaterController::progressText(qint64 received, qint64 total)
{
    if (total <= 0) {
        // The server gave no size: say how much has arrived instead of a percentage.
        const double megabytes = static_cast<double>(received) / (1024.0 * 1024.0);
        return kToolTipProgress + QStringLiteral("已下载 %1 MB").arg(megabytes, 0, 'f', 2);
    }
    const float percent = static_cast<float>(received) / static_cast<float>(total) * 100.0f;
    return kToolTipProgress + QString::number(percent, 'f', 2) + QLatin1Char('%');
}

void UpdaterController::startDownload()
{
    if (m_network)
        m_network->deleteLater();
    m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_options.stallTimeoutMs);
    connect(m_network, &QNetworkAccessManager::finished, this, &UpdaterController::downLoadEnd);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, this, &UpdaterController::downloadProgressSlot);
}

void UpdaterController::downloadProgressSlot(qint64 received, qint64 total)
{
    m_view.setTrayToolTip(progressText(received, total));
}

void UpdaterController::downLoadEnd(QNetworkReply *reply)
{
    if (!reply)
        return;
    reply->deleteLater();
    if (QObject *network = sender(); network && network == m_network)
        network->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        qCWarning(lcUpdater) << "patch download failed:" << reply->errorString() << "status" << status;
        showOutcome(false, Placement::SlideIn);
        return;
    }

    QDir().mkpath(m_options.patchFolder());
    QSaveFile archive(m_options.archivePath());
    if (!archive.open(QIODevice::WriteOnly) || archive.write(reply->readAll()) < 0 || !archive.commit()) {
        qCWarning(lcUpdater) << "cannot write the patch archive:" << archive.errorString();
        showOutcome(false, Placement::SlideIn);
        return;
    }
    showOutcome(unpack() && patchIsReady(), Placement::SlideIn);
}

bool UpdaterController::unpack()
{
    QDir unpackFolder(m_options.unpackFolder());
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
    unpacker.setArguments({QStringLiteral("x"), QStringLiteral("../TarvoServicePatch.zip")});
    unpacker.setWorkingDirectory(unpackFolder.path());
    unpacker.setProcessChannelMode(QProcess::MergedChannels);
    unpacker.start();
    if (!unpacker.waitForStarted(30000)) {
        qCWarning(lcUpdater) << "cannot start the unpacker:" << unpacker.errorString();
        return false;
    }
    if (!unpacker.waitForFinished(m_options.unpackLimitMs)) {
        qCWarning(lcUpdater) << "the unpacker took longer than" << m_options.unpackLimitMs << "ms";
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
    if (!QFileInfo::exists(QDir(m_options.unpackFolder()).filePath(m_options.workstationName))) {
        qCWarning(lcUpdater) << "the patch holds no" << m_options.workstationName;
        return false;
    }
    const Status check = checkPatch(m_options.unpackFolder(), m_options.signerPublicKey);
    if (!check)
        qCWarning(lcUpdater) << "the patch fails its check:" << check.error();
    return check.ok();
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
    emit outcomeShown(ready);
}

void UpdaterController::replaceFile()
{
    m_view.hidePanel();
    m_processes.endProcessesNamed(m_options.workstationName);
    QTimer::singleShot(m_options.installDelayMs, this, &UpdaterController::animateTimeout);
}

void UpdaterController::restart()
{
    m_view.showBalloon(kBalloonAgain);
    startDownload();
    m_view.hidePanel();
}

void UpdaterController::animateTimeout()
{
    // Checked again right before the copy: the folder may have changed since it was unpacked.
    const Status check = checkPatch(m_options.unpackFolder(), m_options.signerPublicKey);
    const Status installed = check ? installFolder(m_options.unpackFolder(), m_options.installFolder) : check;
    if (!installed) {
        qCWarning(lcUpdater) << "the patch was not installed:" << installed.error();
        showOutcome(false, Placement::WhereItStands);
        return;
    }
    const QString workstation = QDir(m_options.installFolder).filePath(m_options.workstationName);
    m_processes.startDetached(workstation, m_options.installFolder);
    emit finished(0);
}

} // namespace tarvo::updater
