#include "api/RequestSigning.h"

#include <QCryptographicHash>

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
    return query + QStringLiteral("&sign=") + md5Hex(query + signKey);
}

} // namespace tarvo::api
