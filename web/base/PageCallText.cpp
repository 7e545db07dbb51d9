#include "web/base/PageCallText.h"

#include "common/Base64.h"
#include "common/Json.h"

namespace tarvo::web {

namespace {

bool needsUnicodeEscape(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) // control characters, C1 line breaks (U+0085)
           || c == 0x2028 || c == 0x2029        // script line terminators
           || (c >= 0xd800 && c <= 0xdfff)      // surrogates: escaped halves rebuild the same text
           || c == 0xfeff;
}

void appendUnicodeEscape(QString &out, char16_t c)
{
    out += QStringLiteral("\\u");
    out += QString::number(c, 16).rightJustified(4, QLatin1Char('0'));
}

} // namespace

QString escapeScriptLiteral(QStringView text)
{
    QString out;
    // Reserves about an eighth extra room for escapes, plus two.
    out.reserve(text.size() + text.size() / 8 + 2);
    for (QChar qc : text) {
        // Works per UTF-16 unit, so a surrogate pair becomes two escapes, which the script engine
        // joins back into one character.
        const char16_t c = qc.unicode();
        switch (c) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\'':
            out += QStringLiteral("\\'");
            break;
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'<':
            // Written as a hex escape so that a literal never contains the text of a closing
            // script tag.
            out += QStringLiteral("\\x3c");
            break;
        default:
            if (needsUnicodeEscape(c))
                appendUnicodeEscape(out, c);
            else
                out += qc;
        }
    }
    return out;
}

QString compactJsonBase64(QStringView writerText)
{
    return compactJsonBase64(Json::utf8(writerText.toString()));
}

QString compactJsonBase64(std::string_view writerTextUtf8)
{
    const std::string encoded = base64EncodeString(Json::compact(writerTextUtf8));
    // Base64 output is plain ASCII, so reading it as Latin-1 leaves it unchanged.
    return QString::fromLatin1(encoded.data(), qsizetype(encoded.size()));
}

} // namespace tarvo::web
