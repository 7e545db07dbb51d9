#pragma once

#include <QMap>
#include <QString>

namespace tarvo::api {

// 32 lower-case hexadecimal digits of the MD5 of the text's UTF-8 bytes.
QString md5Hex(const QString &text);

// "a=1&b=2&" + "&sign=" + md5Hex("a=1&b=2&" + key). Names are ordered by their characters
// and nothing is percent-encoded: the back end checks the signature over exactly this text.
QString signParams(const QMap<QString, QString> &parameters, const QString &signKey);

// The same signature, carried in a form body whose names and values are percent-encoded (UTF-8,
// everything but unreserved characters), so "&", "=", "+" and "%" in a value stay that value:
// "a=1&b=x%26y&" + "&sign=" + md5Hex("a=1&b=x&y&" + key). The back end decodes the form and
// checks the signature over the decoded values.
QString signedFormBody(const QMap<QString, QString> &parameters, const QString &signKey);

} // namespace tarvo::api
