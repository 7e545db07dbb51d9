#pragma once

#include "common/Result.h"
#include "updater/PatchIdentity.h"

#include <QByteArray>
#include <QString>

namespace tarvo::updater {

// The detached signature served beside a patch archive, at the archive's address + ".sig", so the
// downloaded bytes are checked before anything parses them:
//
//   tarvo-patch-archive 1
//   product <name>
//   build <number>
//   sha256 <64 lower-case hex digits of the archive>
//   signature <Base64 of the Ed25519 signature of the four lines above, line ends included>
//
// scripts/sign-patch writes it with the archive.
inline constexpr char kArchiveSignatureHeader[] = "tarvo-patch-archive 1";
inline constexpr char kArchiveSignatureSuffix[] = ".sig";
inline constexpr qsizetype kArchiveSignatureMaxBytes = 4096;

struct ArchiveStatement {
    PatchIdentity identity;
    QByteArray sha256Hex;
};

// The statement of a signature file signed by the key; the reason when it is not.
Result<ArchiveStatement> readArchiveSignature(const QByteArray &text, const QString &signerPublicKeyBase64);

} // namespace tarvo::updater
