// The configuration window against the reference back end and its seed: its sections, the locks
// of an agent without management rights, and the game manager with and without the right to edit.
#include "support/BackendProcess.h"
#include "support/ScreenShot.h"

#include "api/QApi.h"
#include "common/Base64.h"
#include "common/Json.h"
#include "web/PageHost.h"
#include "web/PageHttp.h"
#include "web/WebEngineSetup.h"
#include "windows/SystemConfig.h"

#include <QApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>

using namespace tarvo;
using namespace tarvo::windows;

namespace {

constexpr int kAnswerMs = 15000;

// The agent record of a real login, as the login window reads it.
api::AgentRecord login(const api::QApi &api, const QString &username, const QString &password)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(api.getCheckLoginUrl())};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    QNetworkReply *reply = network.post(request, api.buildLoginBody(username, password).toLatin1());
    QSignalSpy finished(reply, &QNetworkReply::finished);
    finished.wait(kAnswerMs);
    Json::Object answer;
    answer.parse(Json::view(reply->readAll()));
    reply->deleteLater();
    const auto &data = answer.get<Json::Object>("data");
    const auto plain = [&data](const char *key) { return base64DecodeText(Json::text(data, key)).value_or(QString()); };
    api::AgentRecord agent;
    agent.username = username;
    agent.uid = plain("uid");
    agent.token = plain("token");
    agent.nickName = plain("nickName");
    agent.welcomeSay = plain("welcomeSay");
    agent.isTopUser = Json::text(data, "isTopUser");
    agent.autoGetPlayerNum = Json::text(data, "autoGetPlayerNum");
    agent.productList = Json::text(data, "productList");
    agent.mustPutOrder = Json::text(data, "mustPutOrder").toInt();
    for (const Json::Value &right : data.get<Json::Array>("rightArray"))
        agent.rightArray << Json::qstr(right.get<Json::String>());
    return agent;
}

QString run(web::PageHost *host, const QString &script)
{
    QEventLoop loop;
    QString result;
    host->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value.toString();
        loop.quit();
    });
    loop.exec();
    return result;
}

bool waitFor(web::PageHost *host, const QString &script)
{
    return QTest::qWaitFor([&] { return run(host, script) == QLatin1String("true"); }, kAnswerMs);
}

} // namespace

int main(int argc, char **argv)
{
    web::prepareWebEngine();
    QApplication app(argc, argv);
    bool ok = true;

    BackendProcess backend;
    const Status started = backend.start();
    if (!started) {
        qWarning("screens: the back end did not start: %s", qPrintable(started.error()));
        return 1;
    }
    QTemporaryDir dataDir;
    api::DeploymentSettings settings;
    settings.serviceBaseUrl = backend.serviceBaseUrl().toString();
    settings.signKey = backend.signKey();
    api::QApi api(settings, api::DataFolder(dataDir.filePath(QStringLiteral("Data"))),
                  dataDir.filePath(QStringLiteral("password.key")));
    web::PageHttp http(web::ServiceAddress(backend.serviceBaseUrl()));

    SystemConfigController::Environment environment = systemConfigEnvironment(api);
    environment.startAtLogon = [](bool) { return true; }; // the pictures leave no entry behind

    SystemConfig config(login(api, QStringLiteral("boss"), QStringLiteral("boss123")), environment, &http);
    config.move(60, 60);
    config.show();
    web::PageHost *host = config.pageHost();
    ok &= waitFor(host, QStringLiteral("$('#nickName').val() !== ''"));
    ok &= screens::saveScreen(&config, QStringLiteral("systemconfig-status"), 900);
    for (const char *section : {"sectionHotKey", "sectionTranslate", "sectionClose"}) {
        run(host, QStringLiteral("$('#nav a[data-section=%1]').click(); true").arg(QLatin1String(section)));
        QTest::qWait(500);
        ok &= screens::saveScreen(&config,
                                  QStringLiteral("systemconfig-") + QString::fromLatin1(section).mid(7).toLower(), 300);
    }

    // Bob holds none of the management rights: his items are locked.
    config.open(login(api, QStringLiteral("bob"), QStringLiteral("bob123")));
    ok &= waitFor(host, QStringLiteral("$('#nickName').val() === '小博'"));
    ok &= screens::saveScreen(&config, QStringLiteral("systemconfig-locks-status"), 900);
    run(host, QStringLiteral("$('#main').scrollTop($('#sectionPersonal').position().top + 180); true"));
    ok &= screens::saveScreen(&config, QStringLiteral("systemconfig-locks-personal"), 300);
    run(host, QStringLiteral("$('#openGames').click(); true"));
    ok &= waitFor(host, QStringLiteral("$('#gamesList .config-check').length > 0"));
    ok &= screens::saveScreen(&config, QStringLiteral("systemconfig-games-locked"), 300);

    config.open(login(api, QStringLiteral("alice"), QStringLiteral("alice123")));
    ok &= waitFor(host, QStringLiteral("$('#nickName').val() === '小爱'"));
    run(host, QStringLiteral("$('#openGames').click(); true"));
    ok &= waitFor(host, QStringLiteral("$('#gamesList .config-check').length > 0"));
    ok &= screens::saveScreen(&config, QStringLiteral("systemconfig-games"), 300);
    return ok ? 0 : 1;
}
