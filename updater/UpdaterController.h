#pragma once

#include "updater/UpdaterView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace tarvo::updater {

inline const QString kBalloonTitle = QStringLiteral("Tarvo云客服更新");
inline const QString kBalloonRunning = QStringLiteral("更新程序正在运行");
inline const QString kBalloonAgain = QStringLiteral("重新执行更新请求");
inline const QString kToolTipChecking = QStringLiteral("Tarvo云客服正在更新...\n执行进度：检测版本文件");
inline const QString kToolTipProgress = QStringLiteral("Tarvo云客服正在更新...\n执行进度：");

struct UpdaterOptions {
    QString installFolder; // the current folder of the program
    QString workstationName = QStringLiteral("TarvoDesk_Service");
    QString unpackerPath; // <installFolder>/plugins/zip
    QString signerPublicKey;
    int stallTimeoutMs = 30000; // a download that receives nothing this long has failed
    int unpackLimitMs = 120000;
    int installDelayMs = 1000;

    static UpdaterOptions forFolder(const QString &installFolder);
    QString patchFolder() const;  // Data/Patch
    QString archivePath() const;  // Data/Patch/TarvoServicePatch.zip
    QString unpackFolder() const; // Data/Patch/updateFile
};

// The updater's work: download the patch, unpack and check it, and on the agent's word end the
// workstation, install the patch and start the workstation again.
class UpdaterController : public QObject {
    Q_OBJECT
public:
    UpdaterController(UpdaterOptions options, UpdaterView &view, ProcessControl &processes, QObject *parent = nullptr);

    // arguments as the program got them: program path, build number, archive URL. Without the URL
    // the updater only installs what the unpack folder holds.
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
    enum class Placement { SlideIn, WhereItStands };
    void showOutcome(bool ready, Placement placement);
    bool unpack();
    bool patchIsReady() const;

    UpdaterOptions m_options;
    UpdaterView &m_view;
    ProcessControl &m_processes;
    QUrl m_url;
    QPointer<QNetworkAccessManager> m_network;
    bool m_panelPlaced = false;
};

} // namespace tarvo::updater
