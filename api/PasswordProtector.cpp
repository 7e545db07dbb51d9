#include "api/PasswordProtector.h"

#include "common/Base64.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

namespace tarvo::api {

namespace {

constexpr qsizetype keySize = crypto_secretbox_KEYBYTES;
constexpr qsizetype nonceSize = crypto_secretbox_NONCEBYTES;
constexpr qsizetype macSize = crypto_secretbox_MACBYTES;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> readKeyFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray key = file.read(keySize + 1);
    if (key.size() != keySize)
        return std::nullopt;
    return key;
}

} // namespace

PasswordProtector::PasswordProtector(const QString &keyFile)
    : m_keyFile(keyFile)
{}

QString PasswordProtector::defaultKeyFile()
{
    // The generic location follows XDG_CONFIG_HOME and does not depend on which of the two
    // programs asks, so the workstation always finds the same key.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/TarvoDesk/password.key");
}

std::optional<QByteArray> PasswordProtector::loadKey(bool createWhenMissing) const
{
    if (!sodiumReady() || m_keyFile.isEmpty())
        return std::nullopt;
    if (auto key = readKeyFile(m_keyFile))
        return key;
    if (!createWhenMissing || QFileInfo::exists(m_keyFile))
        return std::nullopt;

    const QString dir = QFileInfo(m_keyFile).absolutePath();
    if (!QFileInfo::exists(dir)) {
        if (!QDir().mkpath(dir))
            return std::nullopt;
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray key(keySize, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    // Created exclusively and owner-only from the first byte; if another process won the
    // race, its key is the one to use.
    QFile file(m_keyFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        return readKeyFile(m_keyFile);
    if (file.write(key) != key.size() || !file.flush()) {
        file.remove();
        return std::nullopt;
    }
    return key;
}

std::optional<QString> PasswordProtector::protect(const QString &password) const
{
    const std::optional<QByteArray> key = loadKey(true);
    if (!key)
        return std::nullopt;
    const QByteArray plain = password.toUtf8();
    QByteArray sealed(nonceSize + macSize + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, nonceSize);
    crypto_secretbox_easy(nonce + nonceSize, reinterpret_cast<const unsigned char *>(plain.constData()),
                          quint64(plain.size()), nonce, reinterpret_cast<const unsigned char *>(key->constData()));
    return QString::fromLatin1(base64Encode(sealed));
}

std::optional<QString> PasswordProtector::unprotect(const QString &stored) const
{
    const std::optional<QByteArray> sealed = base64Decode(stored.toLatin1());
    if (!sealed || sealed->size() < nonceSize + macSize)
        return std::nullopt;
    const std::optional<QByteArray> key = loadKey(false);
    if (!key)
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed->constData());
    QByteArray plain(sealed->size() - nonceSize - macSize, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), nonce + nonceSize,
                                   quint64(sealed->size() - nonceSize), nonce,
                                   reinterpret_cast<const unsigned char *>(key->constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(plain);
}

} // namespace tarvo::api
