#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tarvo::api {

// The whole UTF-8 text of a file, or nothing when it cannot be read.
std::optional<QString> readTextFile(const QString &path);

// Replaces the file with the text, creating its folder when missing. The new content is
// written beside the file and moved over it only when complete, so a failed write leaves
// the previous file as it was.
bool writeTextFile(const QString &path, const QString &text);

// The same for bytes that are not text (downloads).
bool writeBinaryFile(const QString &path, const QByteArray &bytes);

} // namespace tarvo::api
