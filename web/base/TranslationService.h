#pragma once

#include "web/base/FormBody.h"
#include "web/base/PageHttp.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace tarvo::web {

// Sends a page's text translation to the translation service, signed here: pages show outside
// text, so the credentials stay on this side and a page only names the text and the target
// language. The service's form: q, from "auto", to, appid, salt, sign, where sign is the lower-case
// hexadecimal MD5 of appid + q + salt + secret over UTF-8.
class TranslationService : public QObject {
    Q_OBJECT
public:
    // address: where the requests go (the page HTTP must allow it as its extra address).
    TranslationService(PageHttp *http, const QUrl &address, QObject *parent = nullptr);

    void setCredentials(const QString &appId, const QString &secret);

    // done gets the service's answer body as it came (the page reads it), or the failure.
    void translate(const QString &text, const QString &to, int timeoutMs, const QString &userAgent, QObject *context,
                   PageHttp::Done done);

    static QString signature(const QString &appId, const QString &text, const QString &salt, const QString &secret);
    static FormFields requestFields(const QString &text, const QString &to, const QString &appId, const QString &salt,
                                    const QString &secret);
    // Six decimal digits, fresh for each request so that no two signatures repeat.
    static QString freshSalt();

private:
    QPointer<PageHttp> m_http;
    QUrl m_address;
    QString m_appId;
    QString m_secret;
};

} // namespace tarvo::web
