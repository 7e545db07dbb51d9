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
    qint64 updateMaxPatchBytes = qint64(1) << 30; // [update] maxPatchBytes: the largest patch archive downloaded
    QString publisherName;                        // [publisher] name: the help window's publisher line
    QString publisherCopyright;                   // [publisher] copyright: the help window's copyright notice

    // Whether the file gave the minimum the workstation cannot run without.
    bool isUsable() const { return !serviceBaseUrl.isEmpty() && !portalBaseUrl.isEmpty(); }

    // TARVODESK_SETTINGS names the file when set, otherwise TarvoDesk.ini in the current
    // directory. A missing or unreadable file gives empty settings, with a warning.
    static DeploymentSettings load();
    static DeploymentSettings loadFile(const QString &path);
    static QString defaultFilePath();
};

} // namespace tarvo::api
