#pragma once

#include <QString>

namespace tarvo::api {

// What one installation is pointed at. The keys and secrets in here are never written to
// the console or shown; the class deliberately offers no way to print itself.
struct DeploymentSettings {
    QString serviceBaseUrl; // ends with "/"
    QString portalBaseUrl;  // ends with "/"
    QString socketUrl;
    QString socketPort;
    QString signKey;
    QString translateAppId;
    QString translateSecret;
    QString translateUrl;
    QString updateSignerPublicKey;
    // [update] baseUrl, ends with "/": where patch archives may come from besides the service address.
    QString updateBaseUrl;
    qint64 updateMaxPatchBytes = qint64(1) << 30; // [update] maxPatchBytes: the largest patch archive downloaded
    // [update] delivery: "package" when the system's package manager brings new builds (the
    // administrator's package), "updater" (the default) when the signed self-update does.
    bool updatesBySystemPackage = false;
    QString publisherName;      // [publisher] name: the help window's publisher line
    QString publisherCopyright; // [publisher] copyright: the help window's copyright notice

    // Whether the file gave the minimum the workstation cannot run without.
    bool isUsable() const { return !serviceBaseUrl.isEmpty() && !portalBaseUrl.isEmpty(); }

    // The file, first found of: the one TARVODESK_SETTINGS names; the administrator's
    // /etc/tarvodesk/TarvoDesk.ini when it exists; TarvoDesk.ini in the program's own folder
    // (QCoreApplication::applicationDirPath(), so once the application object exists). A missing
    // or unreadable file gives empty settings, with a warning.
    static DeploymentSettings load();
    static DeploymentSettings loadFile(const QString &path);
    static QString defaultFilePath();
    static QString filePathFrom(const QString &fromEnvironment, const QString &systemFile,
                                const QString &programFolder);
    static inline const QString kSystemFilePath = QStringLiteral("/etc/tarvodesk/TarvoDesk.ini");
};

} // namespace tarvo::api
