/*
 * Holds the deployment settings, data folder, password protector and recent-player store, plus the
 * logged-in agent's uid, token, username and related fields, which callers set. From these it
 * builds service and portal addresses, the signed login body and per-agent file paths. File and
 * download operations delegate to api helpers and turn their Result or Status into the plain value
 * the caller expects, logging the reason under lcApi. Configuration secrets pass through the
 * protector: they are sealed when written and opened when read. The per-agent files depend on
 * m_uid and m_username, so setUid and setUsername must come before those files are read or saved.
 */
#include "api/QApi.h"

#include "api/BuildNumber.h"

#include "api/ConfigSecrets.h"
#include "api/FileDownload.h"
#include "api/GrayImage.h"
#include "api/Logging.h"
#include "api/RequestSigning.h"
#include "api/TextFile.h"
#include "common/Base64.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace tarvo::api {

namespace {

// The operations below answer as their callers expect (a path or an empty text, true or false);
// the reason of a failure goes to the log.
bool succeeded(const Status &status, const char *what)
{
    // Logs only the failure's reason text under the given label; a success logs nothing.
    if (!status)
        qCWarning(lcApi).noquote() << what << "failed -" << status.error();
    return status.ok();
}

// A download address without its query, which may carry a signature or a token.
QString shownUrl(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

} // namespace

// Function-local static, so DeploymentSettings::load runs once, on the first call.
QApi *QApi::instance()
{
    // Never destroyed: callers keep the pointer for the life of the process.
    static QApi *const api = new QApi(DeploymentSettings::load());
    return api;
}

int QApi::getVersionNumber() const
{
    return installedBuildNumber();
}

// The password key file defaults to the per-user configuration path, and the store receives the
// installed build number, which it writes into its marker file.
QApi::QApi(const DeploymentSettings &settings, const DataFolder &folder, const QString &passwordKeyFile,
           QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_folder(folder)
    , m_protector(passwordKeyFile)
    , m_store(folder, getVersionNumber())
    , m_downloadLimitMs(defaultDownloadLimitMs)
{}

QString QApi::getCheckLoginUrl() const
{
    return m_settings.serviceBaseUrl + getLoginPath();
}

QString QApi::getLoginPageUrl() const
{
    return m_settings.portalBaseUrl + QStringLiteral("login.html?token=") + m_token + QStringLiteral("&uid=") + m_uid;
}

QString QApi::getRegisterUrl() const
{
    return m_settings.portalBaseUrl + QStringLiteral("register.html");
}
QString QApi::getFindPasswordUrl() const
{
    return m_settings.portalBaseUrl + QStringLiteral("base/findPwd");
}
QString QApi::getVipUrl() const
{
    return m_settings.portalBaseUrl + QStringLiteral("vip.html");
}
QString QApi::getPointUrl() const
{
    return m_settings.portalBaseUrl + QStringLiteral("point.html");
}
QString QApi::getAgreementUrl() const
{
    // The portal's page name is fixed as spelled.
    return m_settings.portalBaseUrl + QStringLiteral("argeement.html");
}
QString QApi::getHelpUrl() const
{
    return m_settings.portalBaseUrl + QStringLiteral("help.html");
}

// For example, with uid "7" and token "a+b", path "client/serviceData" becomes the portal base
// followed by "client/serviceData?platform=1&uid=7&token=a%2Bb".
QString QApi::portalViewUrl(const char *path) const
{
    // Percent-encoded: a token holding "&", "+" or "=" must reach the portal as it is.
    return m_settings.portalBaseUrl + QLatin1String(path) + QStringLiteral("?platform=1&uid=") +
           QString::fromLatin1(QUrl::toPercentEncoding(m_uid)) + QStringLiteral("&token=") +
           QString::fromLatin1(QUrl::toPercentEncoding(m_token));
}

QString QApi::getJobOrderViewUrl() const
{
    return portalViewUrl("client/serviceGongdan");
}
QString QApi::getCheckViewUrl() const
{
    return portalViewUrl("client/serviceCheck");
}
QString QApi::getDataViewUrl() const
{
    return portalViewUrl("client/serviceData");
}

QString QApi::md5Hex(const QString &text)
{
    return api::md5Hex(text);
}

QString QApi::signParams(const QMap<QString, QString> &parameters) const
{
    return api::signParams(parameters, m_settings.signKey);
}

// The body carries the password's MD5 hex digest, the installed build number and platform "1",
// signed with the deployment's sign key.
QString QApi::buildLoginBody(const QString &username, const QString &password) const
{
    return api::signedFormBody({{QStringLiteral("username"), username},
                                {QStringLiteral("password"), md5Hex(password)},
                                {QStringLiteral("version"), QString::number(getVersionNumber())},
                                {QStringLiteral("platform"), getPlatform()}},
                               m_settings.signKey);
}

// Blocks for up to m_downloadLimitMs. On failure the address is logged without its query and an
// empty text is returned.
QString QApi::downloadFile(const QString &url, const QString &path) const
{
    const Result<QString> saved = api::downloadFile(QUrl(url), path, m_downloadLimitMs);
    if (!saved)
        qCWarning(lcApi).noquote() << "download of" << shownUrl(QUrl(url)) << "failed -" << saved.error();
    return saved.valueOr(QString());
}

bool QApi::toGrayImage(const QString &sourcePath, const QString &targetPath)
{
    return succeeded(api::toGrayImage(sourcePath, targetPath), "grey copy");
}

// Each step is skipped when its file already exists, so the picture is downloaded once per uid and
// the grey copy made once. A failed download leaves no picture and returns an empty text, so the
// next call tries again. A failed grey conversion still returns the picture's path.
QString QApi::cachePlayerHead(const QString &uid, const QString &avatarUrl) const
{
    if (avatarUrl.isEmpty())
        return QString();
    QDir().mkpath(m_folder.usersHeadDir());
    const QString picture = m_folder.playerHeadFile(uid);
    const QString grey = m_folder.playerHeadGrayFile(uid);
    if (!QFileInfo::exists(picture))
        downloadFile(avatarUrl, picture);
    if (!QFileInfo::exists(picture))
        return QString();
    if (!QFileInfo::exists(grey))
        toGrayImage(picture, grey);
    return picture;
}

QString QApi::imageFileToBase64(const QString &path)
{
    // Pictures of 500000 KiB and more are not sent at all.
    constexpr qint64 limitKiB = 500000;
    // Integer division: 511999999 bytes counts as 499999 KiB and is sent, while 512000000 bytes
    // counts as 500000 and is refused. A missing file has size 0, passes this check and fails at
    // open instead.
    if (QFileInfo(path).size() / 1024 >= limitKiB) {
        qCWarning(lcApi).noquote() << "picture" << path << "not sent: it is larger than" << limitKiB << "KiB";
        return QString();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcApi).noquote() << "picture" << path << "not sent -" << file.errorString();
        return QString();
    }
    // The whole file is held in memory before it is encoded.
    return QString::fromLatin1(base64Encode(file.readAll()));
}

QStringList QApi::getFontNames()
{
    // Filled on the first call and kept for the instance; later calls return the same list.
    if (m_fontNames.isEmpty()) {
        m_fontNames = {QStringLiteral("微软雅黑"),        QStringLiteral("宋体"),
                       QStringLiteral("新宋体"),          QStringLiteral("Arial"),
                       QStringLiteral("Times New Roman"), QStringLiteral("Courier New"),
                       QStringLiteral("Verdana"),         QStringLiteral("Geneva")};
    }
    return m_fontNames;
}

QStringList QApi::getFontSizes()
{
    if (m_fontSizes.isEmpty()) {
        m_fontSizes = {QStringLiteral("9px"),  QStringLiteral("12px"), QStringLiteral("14px"), QStringLiteral("16px"),
                       QStringLiteral("18px"), QStringLiteral("20px"), QStringLiteral("24px"), QStringLiteral("30px")};
    }
    return m_fontSizes;
}

QString QApi::readSystemConf() const
{
    // Uses the logged-in username, so it reads the wrong agent's file until setUsername has been
    // called.
    return readUserSystemConf(m_username);
}

QString QApi::readUserSystemConf(const QString &username) const
{
    // Secrets are protected on disk only: every reader gets them plain.
    return openConfigSecrets(readTextFile(m_folder.systemConfFile(username)).value_or(defaultSystemConfText()),
                             m_protector);
}

QString QApi::getSystemConf(const QString &key) const
{
    // Read afresh every time: the configuration window may have saved in between.
    return systemConfValue(readSystemConf(), key);
}

QString QApi::getUserSystemConf(const QString &username, const QString &key) const
{
    const std::optional<QString> text = readTextFile(m_folder.systemConfFile(username));
    // When that agent has no file, every key reads as "0", not as the default configuration's
    // value that readUserSystemConf would give.
    if (!text)
        return QStringLiteral("0");
    return systemConfValue(openConfigSecrets(*text, m_protector), key);
}

bool QApi::saveSystemConf(const QString &text) const
{
    return saveUserSystemConf(m_username, text);
}

bool QApi::saveUserSystemConf(const QString &username, const QString &text) const
{
    // The caller passes plain text; secrets are sealed only on the way to disk.
    return succeeded(api::writeTextFile(m_folder.systemConfFile(username), sealConfigSecrets(text, m_protector)),
                     "saving the system configuration");
}

QString QApi::readFontConf() const
{
    // The font file is chosen by uid, while the system configuration is chosen by username.
    return readTextFile(m_folder.fontConfFile(m_uid)).value_or(QString());
}

bool QApi::saveFontConf(const QString &name, const QString &size) const
{
    return succeeded(api::writeTextFile(m_folder.fontConfFile(m_uid), fontConfLine(name, size)), "saving the font");
}

QString QApi::readToolsSize() const
{
    return readTextFile(m_folder.toolsSizeFile()).value_or(QString());
}

int QApi::getToolsWidth() const
{
    // Each getter rereads and parses the file, so a size saved in between is seen at once.
    return toolsSizeMember(readToolsSize(), "width");
}
int QApi::getToolsHeight() const
{
    return toolsSizeMember(readToolsSize(), "height");
}

bool QApi::saveToolsSize(int width, int height) const
{
    return succeeded(api::writeTextFile(m_folder.toolsSizeFile(), toolsSizeLine(width, height)),
                     "saving the window size");
}

bool QApi::writeTextFile(const QString &path, const QString &text)
{
    return succeeded(api::writeTextFile(path, text), "writing a file");
}

std::optional<RememberedAccount> QApi::readRememberedAccount() const
{
    const std::optional<QString> text = readTextFile(m_folder.accountFile());
    if (!text)
        return std::nullopt;
    // A line that does not parse gives nothing, just as a missing file does.
    std::optional<RememberedAccount> account = parseAccountLine(*text);
    if (!account)
        return account; // the caller says what it does without one
    // Files from before the password was protected hold it in clear; the next remembered login
    // rewrites it protected.
    if (const std::optional<QString> password = m_protector.unprotect(account->password))
        account->password = *password;
    else
        qCWarning(lcApi) << "the remembered password is not protected with this user's key; it is used as stored";
    return account;
}

bool QApi::saveRememberedAccount(const QString &username, const QString &password) const
{
    // protect creates the key file on first use. If no key can be had, nothing is written, so the
    // password never reaches disk in clear.
    const Result<QString> sealed = m_protector.protect(password);
    if (!sealed) {
        qCWarning(lcApi).noquote() << "the account is not remembered: the password cannot be protected -"
                                   << sealed.error();
        return false;
    }
    // The password field holds the sealed Base64 text, not the password.
    RememberedAccount account{QStringLiteral("1"), QStringLiteral("0"), username, *sealed};
    return succeeded(api::writeTextFile(m_folder.accountFile(), accountLine(account)), "remembering the account");
}

// Store calls go straight to m_store, which opens and closes its own database connection for each
// call.
bool QApi::addRecentPlayer(const QString &agentUid, const RecentContact &contact, const QString &friendType)
{
    return m_store.addRecentPlayer(agentUid, contact, friendType);
}

QString QApi::recentPlayersJson(const QString &serviceUid) const
{
    return m_store.recentPlayersJson(serviceUid);
}

void QApi::resetStoreIfNeeded()
{
    m_store.resetStoreIfNeeded();
}
} // namespace tarvo::api
