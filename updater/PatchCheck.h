#pragma once

#include "common/Result.h"
#include "updater/PatchIdentity.h"

#include <QByteArray>
#include <QString>

namespace tarvo::updater {

// A patch carries, at the top of its folder, a manifest naming every file it holds with the
// file's SHA-256, and the publisher's Ed25519 signature of that manifest:
//
//   .patch-manifest      "tarvo-patch 2\n", the product and build lines of PatchIdentity.h, then
//                        one line per file: 64 hex digits, two blanks, the path relative to the
//                        patch folder with "/" separators (sorted)
//   .patch-manifest.sig  Base64 of the 64-byte detached signature of the manifest's exact bytes
//
// scripts/sign-patch writes both. The signer's public key (Base64 of 32 bytes) is the deployment
// setting update/signerPublicKey.
inline constexpr char kManifestName[] = ".patch-manifest";
inline constexpr char kSignatureName[] = ".patch-manifest.sig";
// Manifests of "tarvo-patch 1" named no product or build; they are refused, since nothing in them
// stops an older patch from going over a newer installation.
inline constexpr char kManifestHeader[] = "tarvo-patch 2";

// The patch's identity when the manifest is signed by the key, names `product` and a build newer
// than `installedBuild`, every file in the folder (hidden ones included, the two manifest files
// excepted) is listed with its hash, every listed file is there, and nothing in the folder is a
// link or special file. Otherwise the reason names what failed.
Result<PatchIdentity> checkPatch(const QString &folder, const QString &signerPublicKeyBase64, const QString &product,
                                 qint64 installedBuild);

// The lines of a manifest for the folder's files (used to build patches in tests and tools).
QByteArray manifestFor(const QString &folder, const PatchIdentity &identity);

} // namespace tarvo::updater
