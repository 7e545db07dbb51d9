/*
 * Compares signing, the login body and QApi's address builders against fixed expected strings. The
 * expected texts show the form being checked: fields as key=value joined by "&" in key order, then
 * "&&sign=" and a 32-digit hex digest. The builders are pointers to member functions carried in
 * data rows. Each is called on a QApi whose service and portal bases point to loopback ports 1 and
 * 2, after uid u7 and token t9 are set. The last two tests check that view addresses read the
 * token anew on every call and percent-encode it.
 */
#include "api/QApi.h"
#include "api/RequestSigning.h"

#include <QtTest>

using namespace tarvo::api;

using UrlBuilder = QString (QApi::*)() const;
// Lets QTest::addColumn and QFETCH carry the pointer-to-member type in data rows; without it the
// data function does not compile.
Q_DECLARE_METATYPE(UrlBuilder)

// Reference digests below were computed outside the program (md5sum over the exact bytes).
class ApiSigningAndUrlsTest : public QObject {
    Q_OBJECT

private:
    // The two ports appear only in the expected strings, so a builder that used the wrong base is
    // caught by its port number.
    static QApi apiWithKey(const QString &key)
    {
        tarvo::api::DeploymentSettings settings;
        settings.signKey = key;
        settings.serviceBaseUrl = QStringLiteral("http://127.0.0.1:1/");
        settings.portalBaseUrl = QStringLiteral("http://127.0.0.1:2/");
        return QApi(settings, tarvo::api::DataFolder(QDir::tempPath() + QStringLiteral("/unused")), QString());
    }

private slots:
    void singleParameterWithEmptyKey()
    {
        // Even an empty key produces a digest, joined by a doubled "&".
        QCOMPARE(tarvo::api::signParams({{QStringLiteral("a"), QStringLiteral("1")}}, QString()),
                 QStringLiteral("a=1&&sign=239ea966ba7d9d0eaca0f9b06a0196f7"));
    }

    void md5IsTakenOverUtf8()
    {
        // Non-ASCII input makes the byte encoding matter: hashing UTF-16 or Latin-1 bytes would
        // give a different digest.
        QCOMPARE(QApi::md5Hex(QStringLiteral("客服")), QStringLiteral("e7dea7c405682dbef5eeb0a8138b8f0a"));
    }

    void loginBody_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain name")
            << QStringLiteral("alice")
            << QStringLiteral("password=5eb65d433a752f20d1da4eb86c784c8a&platform=1&username=alice&version=127"
                              "&&sign=21d940bc1cc4a88c104f8095d49dad90");
        // The signature is over the plain values; on the wire a name is percent-encoded so its
        // separators cannot end it or add fields.
        QTest::newRow("name with & and =")
            << QStringLiteral("a&b=c")
            << QStringLiteral("password=5eb65d433a752f20d1da4eb86c784c8a&platform=1&username=a%26b%3Dc&version=127"
                              "&&sign=fc34775228f754a2ede262bd4bc1a2f4");
        // "+" and "%" are encoded too, as %2B and %25, so a decoder on the other side cannot turn
        // them into a blank or a different byte.
        QTest::newRow("name with & = + %")
            << QStringLiteral("a&b=c+%")
            << QStringLiteral("password=5eb65d433a752f20d1da4eb86c784c8a&platform=1&username=a%26b%3Dc%2B%25"
                              "&version=127&&sign=2fe314265170d8a21aec0b8bef7df491");
        // The blank becomes %20, and each Chinese character becomes its three UTF-8 bytes.
        QTest::newRow("chinese name with a blank")
            << QStringLiteral("客服 小王")
            << QStringLiteral("password=5eb65d433a752f20d1da4eb86c784c8a&platform=1"
                              "&username=%E5%AE%A2%E6%9C%8D%20%E5%B0%8F%E7%8E%8B&version=127"
                              "&&sign=bbb21aaa60e810562d1f00f05ae4c035");
    }

    void loginBody()
    {
        QFETCH(QString, username);
        QFETCH(QString, expected);
        const QApi api = apiWithKey(QStringLiteral("k3y"));
        const QString body = api.buildLoginBody(username, QStringLiteral("secret"));
        QCOMPARE(body, expected);
        // The password may appear only in some other form, never as the plain text that was given.
        QVERIFY(!body.contains(QStringLiteral("secret")));
    }

    void urlBuilders_data()
    {
        // The portal's own spellings ("argeement", "Gongdan") are what it serves; keep them.
        using Builder = UrlBuilder;
        QTest::addColumn<Builder>("builder");
        QTest::addColumn<QString>("expected");
        const QString portal = QStringLiteral("http://127.0.0.1:2/");
        QTest::newRow("check login") << Builder(&QApi::getCheckLoginUrl)
                                     << QStringLiteral("http://127.0.0.1:1/api/checkLogin");
        // The login page puts token before uid, while the view addresses below put uid first; the
        // comparison is exact, so the order matters.
        QTest::newRow("login page") << Builder(&QApi::getLoginPageUrl)
                                    << portal + QStringLiteral("login.html?token=t9&uid=u7");
        QTest::newRow("register") << Builder(&QApi::getRegisterUrl) << portal + QStringLiteral("register.html");
        QTest::newRow("find password") << Builder(&QApi::getFindPasswordUrl) << portal + QStringLiteral("base/findPwd");
        QTest::newRow("vip") << Builder(&QApi::getVipUrl) << portal + QStringLiteral("vip.html");
        QTest::newRow("point") << Builder(&QApi::getPointUrl) << portal + QStringLiteral("point.html");
        QTest::newRow("agreement") << Builder(&QApi::getAgreementUrl) << portal + QStringLiteral("argeement.html");
        QTest::newRow("help") << Builder(&QApi::getHelpUrl) << portal + QStringLiteral("help.html");
        QTest::newRow("job orders") << Builder(&QApi::getJobOrderViewUrl)
                                    << portal + QStringLiteral("client/serviceGongdan?platform=1&uid=u7&token=t9");
        QTest::newRow("checks") << Builder(&QApi::getCheckViewUrl)
                                << portal + QStringLiteral("client/serviceCheck?platform=1&uid=u7&token=t9");
        QTest::newRow("data") << Builder(&QApi::getDataViewUrl)
                              << portal + QStringLiteral("client/serviceData?platform=1&uid=u7&token=t9");
    }

    void urlBuilders()
    {
        using Builder = UrlBuilder;
        QFETCH(Builder, builder);
        QFETCH(QString, expected);
        QApi api = apiWithKey(QString());
        api.setUid(QStringLiteral("u7"));
        api.setToken(QStringLiteral("t9"));
        // Calls whichever builder the row carries on this api.
        QCOMPARE((api.*builder)(), expected);
    }

    void urlsFollowALaterLogin()
    {
        QApi api = apiWithKey(QString());
        api.setUid(QStringLiteral("u7"));
        api.setToken(QStringLiteral("t9"));
        api.getDataViewUrl(); // a builder that cached its first answer would fail below
        api.setToken(QStringLiteral("t10"));
        QCOMPARE(api.getDataViewUrl(),
                 QStringLiteral("http://127.0.0.1:2/client/serviceData?platform=1&uid=u7&token=t10"));
    }

    // The work views' addresses carry the token as a query value: its own "&", "+" and "=" are
    // percent-encoded, so the portal reads the token that was given.
    void viewUrlsEncodeTheToken()
    {
        QApi api = apiWithKey(QString());
        api.setUid(QStringLiteral("u7"));
        api.setToken(QStringLiteral("a+b/c=&platform=2"));
        // Each special character becomes its escape: + as %2B, / as %2F, = as %3D and & as %26. As
        // a result "platform=2" stays inside the token, and the query keeps a single platform
        // field.
        QCOMPARE(api.getCheckViewUrl(), QStringLiteral("http://127.0.0.1:2/client/serviceCheck?platform=1&uid=u7"
                                                       "&token=a%2Bb%2Fc%3D%26platform%3D2"));
    }
};

QTEST_GUILESS_MAIN(ApiSigningAndUrlsTest)
#include "tst_api_signing_and_urls.moc"
