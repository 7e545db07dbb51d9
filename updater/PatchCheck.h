#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>

namespace tarvo::updater {

// A patch carries, at the top of its folder, a manifest naming every file it holds with the
// file's SHA-256, and the publisher's Ed25519 signature of that manifest:
//
//   .patch-manifest      "tarvo-patch 1\n", then one line per file: 64 hex digits, two blanks,
//                        the path relative to the patch folder with "/" separators (sorted)
//   .patch-manifest.sig  Base64 of the 64-byte detached signature of the manifest's exact bytes
//
// scripts/sign-patch writes both. The signer's public key (Base64 of 32 bytes) is the deployment
// setting update/signerPublicKey.
inline constexpr char kManifestName[] = ".patch-manifest";
inline constexpr char kSignatureName[] = ".patch-manifest.sig";
inline constexpr char kManifestHeader[] = "tarvo-patch 1";

// Passes when the manifest is signed by the key, every file in the folder (hidden ones included,
// the two manifest files excepted) is listed with its hash, every listed file is there, and
// nothing in the folder is a link or special file. The reason names what failed.
Status checkPatch(const QString &folder, const QString &signerPublicKeyBase64);

// The lines of a manifest for the folder's files (used to build patches in tests and tools).
QByteArray manifestFor(const QString &folder);

} // namespace tarvo::updater
