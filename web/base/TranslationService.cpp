/*
 * Signs and sends translation requests. translate checks that a page HTTP is still alive and an
 * address is set, then posts the fields from requestFields, whose salt comes from freshSalt and
 * whose sign comes from signature, with the credentials given to setCredentials.
 */
#include "web/base/TranslationService.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTimer>

namespace tarvo::web {

TranslationService::TranslationService(PageHttp *http, const QUrl &address, QObject *parent)
    : QObject(parent)
    , m_http(http)
    , m_address(address)
{}

void TranslationService::setCredentials(const QString &appId, const QString &secret)
{
    m_appId = appId;
    m_secret = secret;
}

QString TranslationService::signature(const QString &appId, const QString &text, const QString &salt,
                                      const QString &secret)
{
    const QByteArray joined = (appId + text + salt + secret).toUtf8();
    // MD5 gives 16 bytes, so the sign is always 32 lower-case hexadecimal characters.
    return QString::fromLatin1(QCryptographicHash::hash(joined, QCryptographicHash::Md5).toHex());
}

FormFields TranslationService::requestFields(const QString &text, const QString &to, const QString &appId,
                                             const QString &salt, const QString &secret)
{
    return {{QStringLiteral("q"), text},    {QStringLiteral("from"), QStringLiteral("auto")},
            {QStringLiteral("to"), to},     {QStringLiteral("appid"), appId},
            {QStringLiteral("salt"), salt}, {QStringLiteral("sign"), signature(appId, text, salt, secret)}};
}

QString TranslationService::freshSalt()
{
    // bounded excludes its upper end, so the salt runs from 100000 to 999999 and always has six
    // digits.
    return QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
}

void TranslationService::translate(const QString &text, const QString &to, int timeoutMs, const QString &userAgent,
                                   QObject *context, PageHttp::Done done)
{
    if (!m_http || m_address.isEmpty()) {
        // The refusal is delivered from the event loop, so done never runs before translate
        // returns; if the context object is destroyed first, it never runs at all.
        QTimer::singleShot(0, context ? context : this, [done] {
            done(Result<QString>::failure(QStringLiteral("refused: no translation address is set")));
        });
        return;
    }
    m_http->post(m_address.toString(), requestFields(text, to, m_appId, freshSalt(), m_secret), timeoutMs, userAgent,
                 context, std::move(done));
}

} // namespace tarvo::web
