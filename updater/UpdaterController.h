#pragma once

#include "updater/ArchiveSignature.h"
#include "updater/UpdaterView.h"

#include <QCryptographicHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

namespace tarvo::updater {

inline const QString kBalloonTitle = QStringLiteral("Tarvo云客服更新");
inline const QString kBalloonRunning = QStringLiteral("更新程序正在运行");
inline const QString kBalloonAgain = QStringLiteral("重新执行更新请求");
inline const QString kToolTipChecking = QStringLiteral("Tarvo云客服正在更新...\n执行进度：检测版本文件");
inline const QString kToolTipProgress = QStringLiteral("Tarvo云客服正在更新...\n执行进度：");

inline constexpr qint64 kDefaultMaxArchiveBytes = qint64(1) << 30; // 1 GiB

struct UpdaterOptions {
    QString installFolder; // the folder of the updater program, which it updates
    // Where the workstation starts again: the folder the updater was started in, which is the
    // workstation's own working folder (its data folder lives there, not in the installation).
    QString workingFolder;
    QString workstationName = QStringLiteral("TarvoDesk_Service");
    QString unpackerPath; // <installFolder>/plugins/zip
    QString signerPublicKey;
    QString product = QString::fromLatin1(kProductName);
    qint64 maxArchiveBytes = kDefaultMaxArchiveBytes; // a larger archive is refused while it arrives
    int stallTimeoutMs = 30000;                       // a download that receives nothing this long has failed
    int unpackLimitMs = 120000;
    int installDelayMs = 1000;

    static UpdaterOptions forFolder(const QString &installFolder);
    QString patchFolder() const;     // Data/Patch
    QString archivePath() const;     // Data/Patch/TarvoServicePatch.zip
    QString unpackFolder() const;    // Data/Patch/updateFile
    QString workstationPath() const; // <installFolder>/TarvoDesk_Service
};

// The updater's work: fetch the archive's detached signature and check it (signer, product, a
// build newer than the installed one), stream the archive into the update area within the size
// limit, check its bytes against the signature, only then unpack it and check its signed
// manifest, and on the agent's word end the workstation of this folder, install the patch and
// start the workstation again.
class UpdaterController : public QObject {
    Q_OBJECT
public:
    UpdaterController(UpdaterOptions options, UpdaterView &view, ProcessControl &processes, QObject *parent = nullptr);
    ~UpdaterController() override;

    // arguments as the program got them: program path, installed build number, archive URL.
    // Without the URL the updater only installs what the unpack folder holds.
    void start(const QStringList &arguments);

    const UpdaterOptions &options() const { return m_options; }

    static QString progressText(qint64 received, qint64 total);

public slots:
    void downLoadEnd(QNetworkReply *reply);
    void downloadProgressSlot(qint64 received, qint64 total);
    void replaceFile();
    void restart();
    void animateTimeout();

signals:
    // The panel was shown with its outcome (after unpacking, or after a failed installation).
    void outcomeShown(bool ready);
    // The program is to end with this exit code.
    void finished(int exitCode);

private:
    void startDownload();
    void signatureArrived(QNetworkReply *reply);
    void startArchiveDownload();
    void takeArchiveBytes(QNetworkReply *reply);
    void refuseArchive(QNetworkReply *reply, const QString &reason);
    void discardDownload();
    void fail(const QString &reason);
    enum class Placement { SlideIn, WhereItStands };
    void showOutcome(bool ready, Placement placement);
    bool unpack();
    bool patchIsReady() const;

    UpdaterOptions m_options;
    UpdaterView &m_view;
    ProcessControl &m_processes;
    QUrl m_url;
    qint64 m_installedBuild = -1;
    QPointer<QNetworkAccessManager> m_network;
    ArchiveStatement m_statement;
    std::unique_ptr<QSaveFile> m_archive; // while the archive arrives
    QCryptographicHash m_archiveHash{QCryptographicHash::Sha256};
    qint64 m_archiveBytes = 0;
    QString m_refusal; // why the archive download was stopped here
    bool m_panelPlaced = false;
};

} // namespace tarvo::updater
