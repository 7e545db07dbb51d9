/*
 * Builds a page-function call step by step: each adder appends one argument that is already
 * encoded, and script() puts every argument in single quotes after the function name. Equality
 * compares the name and the encoded arguments, so two calls built the same way compare equal.
 */
#include "web/base/PageCall.h"

#include "common/Base64.h"
#include "common/Json.h"
#include "web/base/PageCallText.h"

#include <QRegularExpression>

namespace tarvo::web {

PageCall::PageCall(QString functionName)
    : m_name(std::move(functionName))
{}

PageCall &PageCall::literal(const QString &text)
{
    m_arguments << escapeScriptLiteral(text);
    return *this;
}

PageCall &PageCall::literal(qint64 number)
{
    // Numbers are quoted too, so the page receives them as strings: literal(5) gives '5'.
    m_arguments << QString::number(number);
    return *this;
}

PageCall &PageCall::base64(const QString &text)
{
    m_arguments << base64EncodeText(text);
    return *this;
}

PageCall &PageCall::jsonBase64(QStringView writerText)
{
    m_arguments << compactJsonBase64(writerText);
    return *this;
}

PageCall &PageCall::jsonBase64(std::string_view writerTextUtf8)
{
    m_arguments << compactJsonBase64(writerTextUtf8);
    return *this;
}

// Compact JSON keeps its backslash escapes; escaping it as a literal is what lets the page's
// JSON.parse see them, instead of the script engine consuming them first.
PageCall &PageCall::jsonText(QStringView writerText)
{
    return jsonText(Json::utf8(writerText.toString()));
}

PageCall &PageCall::jsonText(std::string_view writerTextUtf8)
{
    m_arguments << escapeScriptLiteral(Json::qstr(Json::compact(writerTextUtf8)));
    return *this;
}

bool PageCall::isValid() const
{
    // Accepts dotted names such as ns.show. Rejects empty names, names starting with a digit,
    // empty segments like a..b, and anything with brackets or spaces.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*(\\.[A-Za-z_$][A-Za-z0-9_$]*)*$"));
    return name.match(m_name).hasMatch();
}

QString PageCall::script() const
{
    QString text = m_name + QLatin1Char('(');
    for (qsizetype i = 0; i < m_arguments.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        // With the name f and the arguments a and 5, the result is f('a','5').
        text += QLatin1Char('\'') + m_arguments[i] + QLatin1Char('\'');
    }
    return text + QLatin1Char(')');
}

bool PageCall::operator==(const PageCall &other) const
{
    return m_name == other.m_name && m_arguments == other.m_arguments;
}

} // namespace tarvo::web
