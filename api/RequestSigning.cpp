/*
 * Builds request signatures. Both functions walk the map in key order, join each pair as
 * name=value&, and append &sign= with the MD5 of that unencoded text plus the key. They differ
 * only in whether the emitted pairs are percent-encoded.
 */
#include "api/RequestSigning.h"

#include <QCryptographicHash>
#include <QUrl>

namespace tarvo::api {

QString md5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString signParams(const QMap<QString, QString> &parameters, const QString &signKey)
{
    // QMap orders its keys with QString's operator<, a comparison of UTF-16 code units.
    QString query;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        query += it.key() + QLatin1Char('=') + it.value() + QLatin1Char('&');
    // With an empty map the result is "&sign=" followed by md5Hex of the key alone.
    return query + QStringLiteral("&sign=") + md5Hex(query + signKey);
}

QString signedFormBody(const QMap<QString, QString> &parameters, const QString &signKey)
{
    QString signedText;
    QString body;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        signedText += it.key() + QLatin1Char('=') + it.value() + QLatin1Char('&');
        // Only the transmitted copy is encoded; signedText keeps the raw pair, so the digest
        // covers the decoded values.
        body +=
            QString::fromLatin1(QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value()) + '&');
    }
    return body + QStringLiteral("&sign=") + md5Hex(signedText + signKey);
}

} // namespace tarvo::api
