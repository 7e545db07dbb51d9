#pragma once

// The program's own Base64: every Base64 text of the protocol, the pages and the login answer
// goes through these functions so that one set of rules applies everywhere.
//
// Encoding uses the standard alphabet with "=" padding and never breaks lines.
// Decoding is strict about structure but lenient about separators: tab, space, line feed,
// carriage return and "-" are skipped wherever they stand; "=" in the first or second place of a
// group is an error, in the third or fourth it ends decoding at once (text after it is not read);
// input that ends inside a group, and any other character outside the alphabet (every byte of
// 128 or above included), is an error. An error is std::nullopt, never empty or partial bytes.
// A text means its UTF-8 bytes, on both sides.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

QByteArray base64Encode(QByteArrayView bytes);
std::optional<QByteArray> base64Decode(QByteArrayView text);

QString base64EncodeText(const QString &text);
std::optional<QString> base64DecodeText(QStringView text);

// The same rules over standard strings, for code that holds JSON byte strings.
std::string base64EncodeString(std::string_view bytes);
std::optional<std::string> base64DecodeString(std::string_view text);

} // namespace tarvo
