#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tarvo::api {

// Keeps a remembered password unreadable to anyone but the user who saved it: the
// password is sealed with a random key that lives in a file only that user may read.
class PasswordProtector {
public:
    explicit PasswordProtector(const QString &keyFile = defaultKeyFile());

    // $XDG_CONFIG_HOME/TarvoDesk/password.key (or the platform's equivalent).
    static QString defaultKeyFile();

    QString keyFile() const { return m_keyFile; }

    // Base64 of nonce and sealed bytes, or why no key could be had (the caller then must not
    // fall back to storing the password in clear).
    Result<QString> protect(const QString &password) const;
    // Nothing when the text was not sealed with this user's key.
    std::optional<QString> unprotect(const QString &stored) const;

private:
    Result<QByteArray> loadKey(bool createWhenMissing) const;

    QString m_keyFile;
};

} // namespace tarvo::api
