#pragma once

#include <QString>
#include <QStringList>

#include <string_view>

namespace tarvo::web {

// One call of a page function, as the script text "name('a','b')". Every argument is placed
// between single quotes; the encoding is chosen per argument:
//   literal()    identifiers, codes, numbers and any other text, as an escaped literal;
//   base64()     any free text, as Base64 of its UTF-8 bytes (pages decode with base64_decode);
//   jsonBase64() a JSON writer text, compacted, as Base64 (compactJsonBase64);
//   jsonText()   a JSON writer text, compacted, as the literal itself.
// Identifiers (uids, tokens, codes) go through literal() too: they often come from the back end,
// and one without quotes or backslashes is left exactly as it is, so escaping costs nothing.
class PageCall {
public:
    explicit PageCall(QString functionName);

    PageCall &literal(const QString &text);
    PageCall &literal(qint64 number);
    PageCall &base64(const QString &text);
    PageCall &jsonBase64(QStringView writerText);
    PageCall &jsonBase64(std::string_view writerTextUtf8);
    PageCall &jsonText(QStringView writerText);
    PageCall &jsonText(std::string_view writerTextUtf8);

    const QString &functionName() const { return m_name; }
    // The arguments as they stand between the quotes.
    const QStringList &arguments() const { return m_arguments; }
    // A function name that is not a plain (dotted) script name would turn the call into
    // arbitrary script; such a call is never run.
    bool isValid() const;
    QString script() const;

    bool operator==(const PageCall &other) const;
    bool operator!=(const PageCall &other) const { return !(*this == other); }

private:
    QString m_name;
    QStringList m_arguments;
};

} // namespace tarvo::web
