/*
 * Writes and reads a patch's two identity lines, checks an identity against this updater's product
 * and installed build, and verifies Ed25519 detached signatures with libsodium. identityLines and
 * readIdentityLines are inverses: the text one writes parses back with the other. checkSignature
 * is what the manifest check relies on before anything is parsed.
 */
#include "updater/PatchIdentity.h"

#include "common/Base64.h"

#include <QRegularExpression>

#include <sodium.h>

namespace tarvo::updater {

QByteArray identityLines(const PatchIdentity &identity)
{
    // For product "X" and build 42 this gives "product X\nbuild 42\n".
    return "product " + identity.product.toUtf8() + "\nbuild " + QByteArray::number(identity.build) + '\n';
}

std::optional<PatchIdentity> readIdentityLines(const QList<QByteArray> &lines, qsizetype at)
{
    // Both lines must exist, so at + 1 has to be in range.
    if (at + 1 >= lines.size() || !lines.at(at).startsWith("product ") || !lines.at(at + 1).startsWith("build "))
        return std::nullopt;
    PatchIdentity identity;
    // Skips the 8 characters of "product ".
    identity.product = QString::fromUtf8(lines.at(at).mid(8));
    const QByteArray build = lines.at(at + 1).mid(6);
    // One to fifteen digits keeps the value within qint64 and admits no sign or blanks. "0042" is
    // read as 42, while "-3" or "4 2" fail. The pattern is static, so it is built once.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    if (identity.product.isEmpty() || !digits.match(QString::fromLatin1(build)).hasMatch())
        return std::nullopt;
    identity.build = build.toLongLong();
    return identity;
}

Status checkIdentity(const PatchIdentity &identity, const QString &product, qint64 installedBuild)
{
    if (identity.product != product)
        return Status::failure(QStringLiteral("the patch is for %1, not %2").arg(identity.product, product));
    // Equal builds are refused too: with 42 installed, a patch of build 42 fails.
    if (identity.build <= installedBuild)
        return Status::failure(QStringLiteral("the patch's build %1 is not newer than the installed %2")
                                   .arg(identity.build)
                                   .arg(installedBuild));
    return Status::success();
}

Status checkSignature(const QByteArray &message, const QByteArray &signatureBase64, const QString &publicKeyBase64)
{
    // sodium_init may be called again once initialised; only a negative result means the library
    // cannot be used.
    if (sodium_init() < 0)
        return Status::failure(QStringLiteral("the signature library cannot start"));
    // Surrounding whitespace in the setting is ignored, and the key must decode to exactly 32
    // bytes.
    const std::optional<QByteArray> key = base64Decode(publicKeyBase64.trimmed().toLatin1());
    if (!key || key->size() != crypto_sign_PUBLICKEYBYTES)
        return Status::failure(QStringLiteral("no usable update signer key in the deployment settings"));
    const std::optional<QByteArray> signature = base64Decode(signatureBase64.trimmed());
    // A detached Ed25519 signature must be exactly 64 bytes.
    if (!signature || signature->size() != crypto_sign_BYTES)
        return Status::failure(QStringLiteral("the signature is malformed"));
    // Returns 0 only when the signature matches the message under the key.
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature->constData()),
                                    reinterpret_cast<const unsigned char *>(message.constData()),
                                    static_cast<unsigned long long>(message.size()),
                                    reinterpret_cast<const unsigned char *>(key->constData())) != 0)
        return Status::failure(QStringLiteral("not signed by the update signer"));
    return Status::success();
}

} // namespace tarvo::updater
