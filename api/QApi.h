#pragma once

#include "api/ConfigTexts.h"
#include "api/DataFolder.h"
#include "api/DeploymentSettings.h"
#include "api/PasswordProtector.h"
#include "api/RecentPlayerStore.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace tarvo::api {

// The native side's one view of the back end: its addresses, the client's version, the
// agent who is logged in, and the small services built on them (request signing, blocking
// downloads, head-picture cache, configuration files, recent contacts). Its operations answer
// the way their callers expect (an empty text, false, a default); the reason of a failure goes
// to the log (tarvo.api), never a secret.
class QApi : public QObject {
    Q_OBJECT

public:
    // Created on first use from TarvoDesk.ini and the "Data" folder; kept for the process.
    static QApi *instance();

    explicit QApi(const DeploymentSettings &settings, const DataFolder &folder = DataFolder(),
                  const QString &passwordKeyFile = PasswordProtector::defaultKeyFile(), QObject *parent = nullptr);

    // Real-time service address from the login answer; assigned by the main window.
    QString socketHost;
    QString socketPort;

    const DeploymentSettings &deploymentSettings() const { return m_settings; }
    const DataFolder &dataFolder() const { return m_folder; }

    void setUid(const QString &uid) { m_uid = uid; }
    void setToken(const QString &token) { m_token = token; }
    void setUsername(const QString &username) { m_username = username; }
    void setAvatarUrl(const QString &avatarUrl) { m_avatarUrl = avatarUrl; }
    void setCompanyId(const QString &companyId) { m_companyId = companyId; }
    QString getUid() const { return m_uid; }
    QString getToken() const { return m_token; }
    QString getUsername() const { return m_username; }
    QString getAvatarUrl() const { return m_avatarUrl; }
    QString getCompanyId() const { return m_companyId; }

    QString getServiceBaseUrl() const { return m_settings.serviceBaseUrl; }
    QString getPortalBaseUrl() const { return m_settings.portalBaseUrl; }
    QString getVersionName() const { return QStringLiteral("Standard 1.2.7"); }
    QString getVersionDate() const { return QStringLiteral("201802"); }
    // The installation's build (api/BuildNumber.h).
    int getVersionNumber() const;
    QString getPlatform() const { return QStringLiteral("1"); }
    QString getLoginPath() const { return QStringLiteral("api/checkLogin"); }

    QString getCheckLoginUrl() const;
    QString getLoginPageUrl() const;
    QString getRegisterUrl() const;
    QString getFindPasswordUrl() const;
    QString getVipUrl() const;
    QString getPointUrl() const;
    QString getAgreementUrl() const;
    QString getHelpUrl() const;
    QString getJobOrderViewUrl() const;
    QString getCheckViewUrl() const;
    QString getDataViewUrl() const;

    static QString md5Hex(const QString &text);
    QString signParams(const QMap<QString, QString> &parameters) const;
    // Only the password's digest goes on the wire; the form is percent-encoded, the signature is
    // over the plain values (api::signedFormBody).
    QString buildLoginBody(const QString &username, const QString &password) const;

    QString downloadFile(const QString &url, const QString &path) const;
    // Six minutes unless a test wants to wait less.
    void setDownloadLimitMs(int limitMs) { m_downloadLimitMs = limitMs; }
    static bool toGrayImage(const QString &sourcePath, const QString &targetPath);
    // Downloaded once per uid, even when the address changes later.
    QString cachePlayerHead(const QString &uid, const QString &avatarUrl) const;
    static QString imageFileToBase64(const QString &path);

    QStringList getFontNames();
    QStringList getFontSizes();

    QString readSystemConf() const;
    QString getSystemConf(const QString &key) const;
    QString getUserSystemConf(const QString &username, const QString &key) const;
    bool saveSystemConf(const QString &text) const;
    // The same for a named agent, whoever is logged in now (the configuration window saves for
    // the agent it was opened for).
    QString readUserSystemConf(const QString &username) const;
    bool saveUserSystemConf(const QString &username, const QString &text) const;
    QString readFontConf() const;
    bool saveFontConf(const QString &name, const QString &size) const;
    QString readToolsSize() const;
    int getToolsWidth() const;
    int getToolsHeight() const;
    bool saveToolsSize(int width, int height) const;
    static bool writeTextFile(const QString &path, const QString &text);

    // The remembered account with its password readable again; nothing when there is no
    // usable file. A password that cannot be unprotected (stored in clear by an older version)
    // is returned as it stands, with a warning.
    std::optional<RememberedAccount> readRememberedAccount() const;
    // False when the file was not written (it is never written with the password in clear).
    bool saveRememberedAccount(const QString &username, const QString &password) const;

    QString userFilesDir() const { return m_folder.userFilesDir(); }
    static QString newImageFileName() { return DataFolder::newImageFileName(); }

    bool addRecentPlayer(const QString &agentUid, const RecentContact &contact, const QString &friendType);
    QString recentPlayersJson(const QString &serviceUid) const;
    void resetStoreIfNeeded();

private:
    QString portalViewUrl(const char *path) const;

    DeploymentSettings m_settings;
    DataFolder m_folder;
    PasswordProtector m_protector;
    RecentPlayerStore m_store;
    int m_downloadLimitMs;

    QString m_uid;
    QString m_username;
    QString m_token;
    QString m_avatarUrl;
    QString m_companyId;
    QStringList m_fontNames;
    QStringList m_fontSizes;
};

} // namespace tarvo::api
