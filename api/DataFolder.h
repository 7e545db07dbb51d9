#pragma once

#include <QString>

namespace tarvo::api {

// The workstation's local state lives under one root ("Data" in the current directory).
// Every path of that tree is built here so that the layout has one owner.
class DataFolder {
public:
    // The root is made absolute once, so a path handed to a page or a file URL stays valid.
    explicit DataFolder(const QString &root = QStringLiteral("Data"));

    QString root() const { return m_root; }

    QString confDir() const;
    QString defaultsDir() const;
    QString usersHeadDir() const;
    QString userImageDir() const;
    QString userFilesIconDir() const;
    QString soundDir() const;
    QString patchDir() const;
    QString productIconDir(const QString &productCode) const;

    QString accountFile() const;
    QString systemConfFile(const QString &username) const;
    QString fontConfFile(const QString &uid) const;
    QString toolsSizeFile() const;
    QString storeMarkerFile() const;
    QString storeDatabaseFile() const;
    QString playerHeadFile(const QString &uid) const;
    QString playerHeadGrayFile(const QString &uid) const;

    // "UserFiles/<yyyyMMdd>/" of today, created when missing; ends with "/".
    QString userFilesDir() const;
    // "<yyyyMMdd><random 0..99999999>.jpg".
    static QString newImageFileName();

    // User names, uids and product codes come from people and from the back end; they
    // become one file-name component that cannot climb out of its folder. Ordinary names
    // are left as they are; the mapping is one-to-one so two names never share a file.
    static QString safeNameComponent(const QString &name);

private:
    QString m_root;
};

} // namespace tarvo::api
