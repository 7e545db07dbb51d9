#include "api/DeploymentSettings.h"

#include "api/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace tarvo::api {

namespace {

using IniValues = QHash<QString, QString>; // "section/key" -> value

// Keys and secrets are taken exactly as written after "=": QSettings would cut a value at ';',
// split it at ',' and read backslashes as escapes, and a signing key holding one of those would
// silently sign wrong. Whole lines starting with ';' or '#' are comments; a value wholly in
// double quotes loses the quotes.
IniValues readIni(const QByteArray &bytes)
{
    IniValues values;
    QString section;
    for (QString line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        values.insert(section + QLatin1Char('/') + line.left(equals).trimmed(), value);
    }
    return values;
}

QString withTrailingSlash(QString url)
{
    if (!url.isEmpty() && !url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

} // namespace

QString DeploymentSettings::defaultFilePath()
{
    return filePathFrom(qEnvironmentVariable("TARVODESK_SETTINGS"), kSystemFilePath,
                        QCoreApplication::applicationDirPath());
}

QString DeploymentSettings::filePathFrom(const QString &fromEnvironment, const QString &systemFile,
                                         const QString &programFolder)
{
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // The administrator's file of a system installation (a conffile of its package). Beside the
    // program, not in the current directory, otherwise: the signer key in here decides which
    // patches install, and whoever starts the program may have prepared the current directory.
    if (QFileInfo(systemFile).isFile())
        return systemFile;
    return QDir(programFolder).filePath(QStringLiteral("TarvoDesk.ini"));
}

DeploymentSettings DeploymentSettings::load()
{
    return loadFile(defaultFilePath());
}

DeploymentSettings DeploymentSettings::loadFile(const QString &path)
{
    DeploymentSettings settings;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcApi).noquote() << "no deployment settings read from" << path << "-" << file.errorString();
        return settings;
    }
    const IniValues ini = readIni(file.readAll());
    settings.serviceBaseUrl = withTrailingSlash(ini.value(QStringLiteral("service/baseUrl")));
    settings.portalBaseUrl = withTrailingSlash(ini.value(QStringLiteral("service/portalUrl")));
    settings.socketUrl = ini.value(QStringLiteral("service/socketUrl"));
    settings.socketPort = ini.value(QStringLiteral("service/socketPort"));
    settings.signKey = ini.value(QStringLiteral("service/signKey"));
    settings.translateAppId = ini.value(QStringLiteral("translate/appId"));
    settings.translateSecret = ini.value(QStringLiteral("translate/secret"));
    settings.translateUrl = ini.value(QStringLiteral("translate/url"));
    settings.updateSignerPublicKey = ini.value(QStringLiteral("update/signerPublicKey"));
    settings.updateBaseUrl = withTrailingSlash(ini.value(QStringLiteral("update/baseUrl")));
    const QString maxPatchBytes = ini.value(QStringLiteral("update/maxPatchBytes"));
    if (!maxPatchBytes.isEmpty()) {
        bool numeric = false;
        const qint64 limit = maxPatchBytes.toLongLong(&numeric);
        if (numeric && limit > 0)
            settings.updateMaxPatchBytes = limit;
        else
            qCWarning(lcApi).noquote() << "update/maxPatchBytes is not a positive number of bytes; the default"
                                       << settings.updateMaxPatchBytes << "applies";
    }
    const QString delivery = ini.value(QStringLiteral("update/delivery"));
    settings.updatesBySystemPackage = delivery == QLatin1String("package");
    if (!delivery.isEmpty() && !settings.updatesBySystemPackage && delivery != QLatin1String("updater"))
        qCWarning(lcApi).noquote()
            << "update/delivery is neither \"package\" nor \"updater\"; the updater brings new builds";
    settings.publisherName = ini.value(QStringLiteral("publisher/name"));
    settings.publisherCopyright = ini.value(QStringLiteral("publisher/copyright"));
    return settings;
}

} // namespace tarvo::api
