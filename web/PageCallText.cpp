/*
 * Prepares text for page scripts. escapeScriptLiteral rewrites text so it can stand inside a
 * script string quoted with either quote sign. compactJson drops the whitespace a JSON writer puts
 * between tokens and copies string contents unchanged. The Base64 variants encode that compact
 * form, and the UTF-8 overloads decode to a QString first and then take the same path.
 */
#include "web/PageCallText.h"

#include "common/Base64.h"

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
    out.reserve(text.size() + text.size() / 8 + 2);
    for (QChar qc : text) {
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
            out += QStringLiteral("\\x3c");
            break;
        default:
            // Characters with no short escape above go through needsUnicodeEscape; any other
            // character is copied as it is.
            if (needsUnicodeEscape(c))
                appendUnicodeEscape(out, c);
            else
                out += qc;
        }
    }
    return out;
}

QString compactJson(QStringView writerText)
{
    QString out;
    out.reserve(writerText.size());
    bool inString = false;
    // escaped marks a backslash just seen inside a string, so in "a\"b" the quote after the
    // backslash does not end the string.
    bool escaped = false;
    for (QChar c : writerText) {
        if (inString) {
            out += c;
            if (escaped)
                escaped = false;
            else if (c == u'\\')
                escaped = true;
            else if (c == u'"')
                inString = false;
            continue;
        }
        // Whitespace is dropped only outside strings: { "a b": 1 } becomes {"a b":1}.
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == u' ')
            continue;
        if (c == u'"')
            inString = true;
        out += c;
    }
    return out;
}

QString compactJson(std::string_view writerTextUtf8)
{
    return compactJson(QString::fromUtf8(writerTextUtf8.data(), qsizetype(writerTextUtf8.size())));
}

QString compactJsonBase64(QStringView writerText)
{
    return base64EncodeText(compactJson(writerText));
}

QString compactJsonBase64(std::string_view writerTextUtf8)
{
    return base64EncodeText(compactJson(writerTextUtf8));
}

} // namespace tarvo::web
