/*
 * Runs the reference back end as a separate process and checks both sides of the workstation's
 * contract with it. Each login case builds a QApi whose addresses point at that back end and whose
 * sign key is either the back end's own or a foreign one. It posts QApi's login body with a plain
 * QNetworkAccessManager and reads the JSON answer. The page case logs in first to get a uid and
 * token, then has a fixture page in a PageHost, wired to a PageHttp for the same back end, post
 * with them. initTestCase must start the back end first, since every address and key is taken from
 * it.
 */
#include "api/QApi.h"
#include "common/Base64.h"
#include "common/Json.h"
#include "support/BackendProcess.h"
#include "support/WebTest.h"
#include "web/PageHost.h"
#include "web/base/PageHttp.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QWidget>

using namespace tarvo::api;
using namespace tarvo::web;
using namespace tarvo;

// The workstation's side of the contract with the reference back end: the signed login body
// that QApi builds is what the back end checks, and a page's service.post reaches it with the
// agent's identity.
class WebBackendTest : public QObject {
    Q_OBJECT

    BackendProcess backend;
    // One temporary folder shared by every QApi of this test; each API's data folder and password
    // key file live inside it.
    QTemporaryDir dataDir;
    QNetworkAccessManager network;
    // Parent widget for the PageHost of the page test.
    QWidget window;

    // The portal address is the service address with "portal/" appended; signKey alone decides
    // whether the back end will accept this API's signatures.
    std::unique_ptr<QApi> apiSignedWith(const QString &signKey)
    {
        DeploymentSettings settings;
        settings.serviceBaseUrl = backend.serviceBaseUrl().toString();
        settings.portalBaseUrl = settings.serviceBaseUrl + QStringLiteral("portal/");
        settings.signKey = signKey;
        return std::make_unique<QApi>(settings, DataFolder(dataDir.filePath(QStringLiteral("Data"))),
                                      dataDir.filePath(QStringLiteral("password.key")));
    }

    // Posts the body as the login window does (Latin-1 form body) and reads the answer.
    Json::Object postLogin(const QApi &api, const QByteArray &body)
    {
        // The login address comes from QApi itself, so the test posts exactly where the login
        // window would.
        QNetworkRequest request{QUrl(api.getCheckLoginUrl())};
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
        QNetworkReply *reply = network.post(request, body);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        Json::Object answer;
        // Without a finished reply within kAnswerMs the returned object stays empty, so the
        // caller's check for "result" fails and reports the body.
        if (finished.wait(kAnswerMs))
            answer.parse(Json::view(reply->readAll()));
        reply->deleteLater();
        return answer;
    }

    // Answer fields arrive as Base64 text; a field that does not decode becomes a marker text, so
    // a comparison shows it instead of matching an empty value.
    static QString decoded(const Json::Object &data, const char *key)
    {
        return tarvo::base64DecodeText(Json::text(data, key)).value_or(QStringLiteral("<not Base64>"));
    }

private slots:
    void initTestCase()
    {
        const tarvo::Status started = backend.start();
        QVERIFY2(started, qPrintable(started.error()));
    }

    // ownKey false signs with a key the back end does not know; alterAfterSigning edits the body
    // after signing; accepted is the "result" the back end must give.
    void loginSignatureAndPassword_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("ownKey");
        QTest::addColumn<bool>("alterAfterSigning");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("good") << "boss"
                              << "boss123" << true << false << true;
        QTest::newRow("wrong password") << "boss"
                                        << "boss124" << true << false << false;
        QTest::newRow("locked account") << "dave"
                                        << "dave123" << true << false << false;
        QTest::newRow("other signing key") << "boss"
                                           << "boss123" << false << false << false;
        QTest::newRow("body altered after signing") << "boss"
                                                    << "boss123" << true << true << false;
    }

    void loginSignatureAndPassword()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(bool, ownKey);
        QFETCH(bool, alterAfterSigning);
        QFETCH(bool, accepted);

        const auto api = apiSignedWith(ownKey ? backend.signKey() : QStringLiteral("not-the-key"));
        QByteArray body = api->buildLoginBody(username, password).toLatin1();
        // Swapping only the name keeps the body a well-formed form, so a refusal can come from the
        // signature check alone: "username=boss" becomes "username=alice".
        if (alterAfterSigning)
            body.replace("username=boss", "username=alice");
        const Json::Object answer = postLogin(*api, body);
        // The posted body is the failure text, so a missing "result" shows what was sent.
        QVERIFY2(answer.has<Json::Boolean>("result"), body.constData());
        QCOMPARE(answer.get<Json::Boolean>("result"), accepted);
        // A refused login carries no data to check.
        if (!accepted)
            return;
        const auto &data = answer.get<Json::Object>("data");
        // The port the back end reports must be the one it actually listens on.
        QCOMPARE(decoded(data, "socketPort"), QString::number(backend.socketPort()));
        QVERIFY(!decoded(data, "token").isEmpty());
        QCOMPARE(decoded(data, "username"), username);
    }

    void pagePostCarriesTheAgentToTheBackEnd()
    {
        const auto api = apiSignedWith(backend.signKey());
        // A real login as alice supplies a uid and token the back end has issued, for the page to
        // post with.
        const Json::Object login =
            postLogin(*api, api->buildLoginBody(QStringLiteral("alice"), QStringLiteral("alice123")).toLatin1());
        QVERIFY(login.has<Json::Object>("data"));
        const auto &data = login.get<Json::Object>("data");
        const QString uid = decoded(data, "uid");
        const QString token = decoded(data, "token");
        QVERIFY(!uid.isEmpty() && !token.isEmpty());

        // The page's HTTP bridge goes to the same back end that issued the token.
        PageHttp http(ServiceAddress(backend.serviceBaseUrl()));
        PageHost host(&window);
        host.setPageHttp(&http);
        // The spy exists before load, so a ready emitted while loading is not missed.
        QSignalSpy ready(&host, &PageHost::ready);
        QVERIFY(host.load(fixturePage(QStringLiteral("post.html"))));
        QVERIFY(ready.wait(kPageLoadMs));

        // Starts a named post through the fixture's doPost, then polls window.posts[name] until
        // the page has stored the answer. An empty object stands for no answer within kAnswerMs.
        const auto post = [&](const QString &name, const QString &fields) {
            evaluate(host.page(), QStringLiteral("doPost('%1','api/ol_check',%2,5000)").arg(name, fields));
            const QString done = QStringLiteral("window.posts['%1']").arg(name);
            if (!QTest::qWaitFor([&] { return evaluate(host.page(), QStringLiteral("!!") + done).toBool(); },
                                 kAnswerMs))
                return Json::Object();
            Json::Object answer;
            answer.parse(Json::utf8(evaluate(host.page(), done + QStringLiteral(".text")).toString()));
            return answer;
        };

        const Json::Object good =
            post(QStringLiteral("good"), QStringLiteral("{format:'json',uid:'%1',token:'%2'}").arg(uid, token));
        QVERIFY(good.has<Json::Boolean>("result"));
        QVERIFY(good.get<Json::Boolean>("result"));
        QVERIFY(good.has<Json::Object>("data"));

        // Appending "x" makes a token the back end never issued, so the post must come back
        // refused with a non-empty error message.
        const Json::Object stale =
            post(QStringLiteral("stale"), QStringLiteral("{format:'json',uid:'%1',token:'%2x'}").arg(uid, token));
        QVERIFY(stale.has<Json::Boolean>("result"));
        QVERIFY(!stale.get<Json::Boolean>("result"));
        QVERIFY(stale.has<Json::Object>("error"));
        QVERIFY(!Json::text(stale.get<Json::Object>("error"), "message").isEmpty());
    }
};

// Prepares the web engine before QApplication exists, and fails the run on any uncaught page
// error.
TARVO_WEB_TEST_MAIN(WebBackendTest)
#include "tst_backend_contract.moc"
