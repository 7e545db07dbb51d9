#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tarvo::api {

// The whole UTF-8 text of a file, or nothing when there is no file to read. A file that is there
// but cannot be read counts as missing too, with a warning.
std::optional<QString> readTextFile(const QString &path);

// Replaces the file with the text, creating its folder when missing. The new content is
// written beside the file and moved over it only when complete, so a failed write leaves
// the previous file as it was.
Status writeTextFile(const QString &path, const QString &text);

// The same for bytes that are not text (downloads).
Status writeBinaryFile(const QString &path, const QByteArray &bytes);

} // namespace tarvo::api
