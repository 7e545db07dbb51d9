/*
 * Seals a password with libsodium's secret box under a per-user random key kept in a file, and
 * opens it again. protect loads the key, creating the key file and its folder owner-only when none
 * exists. It then returns Base64 of a fresh random nonce followed by the sealed bytes. unprotect
 * never creates a key: it decodes the text, checks that it is long enough to hold a nonce and a
 * MAC, and opens it with the file's key, giving nothing on any failure. sodium_init runs once per
 * process, through sodiumReady, before any key is read.
 */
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

// A function-local static, so sodium_init runs only on the first call; every later call reuses
// that answer, a failure included.
bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

Result<QByteArray> readKeyFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(QStringLiteral("cannot read the key file %1").arg(path));
    // Reads one byte more than a key so that a longer file is caught as well. With a 32-byte key,
    // a 40-byte file yields 33 bytes and a 20-byte file yields 20; both are refused.
    const QByteArray key = file.read(keySize + 1);
    if (key.size() != keySize)
        return Result<QByteArray>::failure(QStringLiteral("the key file %1 is not a key").arg(path));
    return Result<QByteArray>::success(key);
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

Result<QByteArray> PasswordProtector::loadKey(bool createWhenMissing) const
{
    if (!sodiumReady())
        return Result<QByteArray>::failure(QStringLiteral("the cryptography library did not start"));
    if (m_keyFile.isEmpty())
        return Result<QByteArray>::failure(QStringLiteral("no key file is set"));
    Result<QByteArray> key = readKeyFile(m_keyFile);
    // Gives back the read result when it succeeded, when creation is not wanted, or when the file
    // exists but is unreadable or has the wrong size. An existing file is never replaced by a new
    // key, which would leave every password sealed with the old key unreadable.
    if (key || !createWhenMissing || QFileInfo::exists(m_keyFile))
        return key;

    const QString dir = QFileInfo(m_keyFile).absolutePath();
    if (!QFileInfo::exists(dir)) {
        if (!QDir().mkpath(dir))
            return Result<QByteArray>::failure(QStringLiteral("cannot create the folder %1").arg(dir));
        // Only a folder this call created is made owner-only; an existing folder keeps its
        // permissions.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray fresh(keySize, Qt::Uninitialized);
    randombytes_buf(fresh.data(), size_t(fresh.size()));
    // Created exclusively and owner-only from the first byte; if another process won the
    // race, its key is the one to use.
    QFile file(m_keyFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        return readKeyFile(m_keyFile);
    // A short write or failed flush removes the file. A partial file would otherwise be refused by
    // readKeyFile and, because it exists, never recreated.
    if (file.write(fresh) != fresh.size() || !file.flush()) {
        const QString reason = QStringLiteral("cannot write the key file %1: %2").arg(m_keyFile, file.errorString());
        file.remove();
        return Result<QByteArray>::failure(reason);
    }
    return Result<QByteArray>::success(fresh);
}

Result<QString> PasswordProtector::protect(const QString &password) const
{
    const Result<QByteArray> key = loadKey(true);
    if (!key)
        return Result<QString>::failure(key.error());
    const QByteArray plain = password.toUtf8();
    // The layout is nonce, then MAC and ciphertext as crypto_secretbox_easy writes them. With a
    // 24-byte nonce and a 16-byte MAC, an 8-byte UTF-8 password gives 48 bytes, which is 64 Base64
    // characters.
    QByteArray sealed(nonceSize + macSize + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, nonceSize);
    crypto_secretbox_easy(nonce + nonceSize, reinterpret_cast<const unsigned char *>(plain.constData()),
                          quint64(plain.size()), nonce, reinterpret_cast<const unsigned char *>(key->constData()));
    return Result<QString>::success(QString::fromLatin1(base64Encode(sealed)));
}

std::optional<QString> PasswordProtector::unprotect(const QString &stored) const
{
    // Text that is not Base64, or that decodes to fewer bytes than nonce plus MAC, cannot be
    // sealed output. Nothing is returned, so the caller can treat it as clear text, as
    // readRememberedAccount does.
    const std::optional<QByteArray> sealed = base64Decode(stored.toLatin1());
    if (!sealed || sealed->size() < nonceSize + macSize)
        return std::nullopt;
    // Opening never creates a key file; without a key nothing can be opened.
    const Result<QByteArray> key = loadKey(false);
    if (!key)
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed->constData());
    QByteArray plain(sealed->size() - nonceSize - macSize, Qt::Uninitialized);
    // A nonzero result means the MAC did not verify, because of a different key or altered bytes.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), nonce + nonceSize,
                                   quint64(sealed->size() - nonceSize), nonce,
                                   reinterpret_cast<const unsigned char *>(key->constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(plain);
}

} // namespace tarvo::api
