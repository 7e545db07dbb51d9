#include "api/DeploymentSettings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace tarvo {

namespace {

QString readText(const QSettings &ini, const QString &key)
{
    const QVariant value = ini.value(key);
    // QSettings splits unquoted values at commas; put such a value back together.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString().trimmed();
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
    const QString fromEnvironment = qEnvironmentVariable("TARVODESK_SETTINGS");
    return fromEnvironment.isEmpty() ? QStringLiteral("TarvoDesk.ini") : fromEnvironment;
}

DeploymentSettings DeploymentSettings::load()
{
    return loadFile(defaultFilePath());
}

DeploymentSettings DeploymentSettings::loadFile(const QString &path)
{
    DeploymentSettings settings;
    // QSettings would happily invent an empty file; only read what is really there.
    if (!QFileInfo(path).isFile())
        return settings;
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return settings;
    settings.serviceBaseUrl = withTrailingSlash(readText(ini, QStringLiteral("service/baseUrl")));
    settings.portalBaseUrl = withTrailingSlash(readText(ini, QStringLiteral("service/portalUrl")));
    settings.socketUrl = readText(ini, QStringLiteral("service/socketUrl"));
    settings.socketPort = readText(ini, QStringLiteral("service/socketPort"));
    settings.signKey = readText(ini, QStringLiteral("service/signKey"));
    settings.translateAppId = readText(ini, QStringLiteral("translate/appId"));
    settings.translateSecret = readText(ini, QStringLiteral("translate/secret"));
    settings.translateUrl = readText(ini, QStringLiteral("translate/url"));
    settings.updateSignerPublicKey = readText(ini, QStringLiteral("update/signerPublicKey"));
    settings.publisherName = readText(ini, QStringLiteral("publisher/name"));
    return settings;
}

} // namespace tarvo
