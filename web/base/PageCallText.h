#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

namespace tarvo::web {

// Text transforms behind page-call arguments. Every argument ends up between single quotes in a
// script the page evaluates, so each must survive as exactly one string literal.

// Escapes a text so that '<text>' in script source is a literal holding exactly that text: quotes,
// backslashes, every character a script treats as a line break, control characters and surrogate
// halves are escaped, and "<" is escaped so the literal can never close a surrounding script element.
QString escapeScriptLiteral(QStringView text);

// Base64 of the UTF-8 bytes of the writer text in the compact layout (Json::compact): the standard
// structured page argument.
QString compactJsonBase64(QStringView writerText);
QString compactJsonBase64(std::string_view writerTextUtf8);

} // namespace tarvo::web
