/*
 * Checks a patch archive's signature file and reads it in three steps: a size cap, then the
 * signature check over everything before the signature line, then a strict parse of the signed
 * lines.
 */
#include "updater/ArchiveSignature.h"

#include <QRegularExpression>

namespace tarvo::updater {

Result<ArchiveStatement> readArchiveSignature(const QByteArray &text, const QString &signerPublicKeyBase64)
{
    using Answer = Result<ArchiveStatement>;
    if (text.size() > kArchiveSignatureMaxBytes)
        return Answer::failure(QStringLiteral("the archive signature is too long"));
    const qsizetype signatureAt = text.indexOf("\nsignature ");
    if (signatureAt < 0)
        return Answer::failure(QStringLiteral("the archive signature has no signature line"));
    // The statement keeps its last newline because the signed lines include their line ends; 11 is
    // the length of "\nsignature ".
    const QByteArray statement = text.left(signatureAt + 1);
    const Status signedBy = checkSignature(statement, text.mid(signatureAt + 11), signerPublicKeyBase64);
    if (!signedBy)
        return Answer::failure(QStringLiteral("the archive signature fails: %1").arg(signedBy.error()));

    // Signed, so written by the publisher's tool; still read strictly.
    const QList<QByteArray> lines = statement.split('\n');
    static const QRegularExpression hex(QStringLiteral("^sha256 [0-9a-f]{64}$"));
    const std::optional<PatchIdentity> identity = readIdentityLines(lines, 1);
    // Four newline-ended lines split into five parts, the last one empty. Parts 1 and 2 hold the
    // identity and part 3 the hash.
    if (lines.size() != 5 || lines.at(0) != kArchiveSignatureHeader || !identity ||
        !hex.match(QString::fromLatin1(lines.at(3))).hasMatch() || !lines.at(4).isEmpty())
        return Answer::failure(QStringLiteral("the archive signature is of an unknown kind"));
    // mid(7) drops "sha256 " and leaves the 64 hex digits.
    return Answer::success(ArchiveStatement{*identity, lines.at(3).mid(7)});
}

} // namespace tarvo::updater
