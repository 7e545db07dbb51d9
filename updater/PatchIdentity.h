#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::updater {

// What a patch says it is: the product it belongs to and the build number it installs. Both the
// signed manifest and the archive's detached signature carry it as two lines,
//   product <name>
//   build <decimal number>
// and an updater takes a patch only for its own product and newer than the installed build.
struct PatchIdentity {
    QString product;
    qint64 build = 0;
};

// The product this updater installs patches of (scripts/sign-patch --product, its default).
inline constexpr char kProductName[] = "TarvoDesk";

// The two lines, each ending in "\n".
QByteArray identityLines(const PatchIdentity &identity);

// Reads the two lines at lines[at] and lines[at + 1]; nothing when they are not exactly that.
std::optional<PatchIdentity> readIdentityLines(const QList<QByteArray> &lines, qsizetype at);

// Passes for a patch of `product` whose build is newer than `installedBuild`.
Status checkIdentity(const PatchIdentity &identity, const QString &product, qint64 installedBuild);

// Passes when the Base64 signature is the Ed25519 signature of `message` by the Base64 public key
// (the deployment setting update/signerPublicKey).
Status checkSignature(const QByteArray &message, const QByteArray &signatureBase64, const QString &publicKeyBase64);

} // namespace tarvo::updater
