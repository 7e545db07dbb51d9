// The main window's action centre against the reference back end and its seed: the canned
// replies (the agent's own, then a filter with its F-key numbers, a line being edited) and the
// knowledge base with an answer open.
#include "support/BackendProcess.h"
#include "support/ScreenShot.h"

#include "api/QApi.h"
#include "common/Base64.h"
#include "common/Json.h"
#include "web/PageCall.h"
#include "web/PageHost.h"
#include "web/WebEngineSetup.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/WorkstationController.h"

#include <QApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>

using namespace tarvo;
using namespace tarvo::workstation;

namespace {

constexpr int kAnswerMs = 15000;

bool ready(web::PageHost *page)
{
    QSignalSpy spy(page, &web::PageHost::ready);
    return page->isReady() || spy.wait(30000);
}

// The agent record of a real login of alice.
api::AgentRecord login(const api::QApi &api)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(api.getCheckLoginUrl())};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    QNetworkReply *reply =
        network.post(request, api.buildLoginBody(QStringLiteral("alice"), QStringLiteral("alice123")).toLatin1());
    QSignalSpy finished(reply, &QNetworkReply::finished);
    finished.wait(kAnswerMs);
    Json::Object answer;
    answer.parse(Json::view(reply->readAll()));
    reply->deleteLater();
    const auto &data = answer.get<Json::Object>("data");
    api::AgentRecord agent;
    agent.username = QStringLiteral("alice");
    agent.nickName = QStringLiteral("小爱");
    agent.uid = base64DecodeText(Json::text(data, "uid")).value_or(QString());
    agent.token = base64DecodeText(Json::text(data, "token")).value_or(QString());
    agent.companyId = QStringLiteral("1001");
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

    BackendProcess backend;
    const Status started = backend.start();
    if (!started) {
        qWarning("screens: the back end did not start: %s", qPrintable(started.error()));
        return 1;
    }
    QTemporaryDir dir;
    api::DeploymentSettings settings;
    settings.serviceBaseUrl = backend.serviceBaseUrl().toString();
    settings.portalBaseUrl = settings.serviceBaseUrl + QStringLiteral("portal/");
    settings.signKey = backend.signKey();
    settings.socketUrl = QStringLiteral("http://127.0.0.1");
    settings.socketPort = QStringLiteral("9"); // no socket: the action centre is what is looked at
    api::QApi api(settings, api::DataFolder(dir.filePath(QStringLiteral("Data"))),
                  dir.filePath(QStringLiteral("password.key")));
    const api::AgentRecord agent = login(api);

    TarvoDesk_Service window(api);
    window.setLoginData(QString(), QString(), agent);
    window.move(0, 0);
    window.resize(1425, 900);
    bool ok = ready(window.userListPage()) && ready(window.chatPage()) && ready(window.actionCenterPage());
    window.controller().checkAuthSuccess(QStringLiteral("yes"));

    web::PageHost *centre = window.actionCenterPage();
    const QString player = QStringLiteral("dragon___ios___90001");
    centre->call(web::PageCall(QStringLiteral("selectPlayer")).literal(player).literal(QStringLiteral("0")));
    ok &= waitFor(centre, QStringLiteral("$('#replyList .reply-line').length > 0"));
    // A second reply of her own, added as the agent does.
    run(centre, QStringLiteral("$('#replyAdd').val('请您稍等，我这边马上为您查询处理，查询结果出来后第一时间回复您。');"
                               " $('#replyAddButton').click(); true"));
    ok &= waitFor(centre, QStringLiteral("$('#replyList .reply-line.is-personal').length > 1"));
    centre->call(web::PageCall(QStringLiteral("selectPage")).literal(QStringLiteral("[data-page=sayType]")));
    window.show();
    ok &= screens::saveScreen(&window, QStringLiteral("replies-personal"), 1500);

    centre->call(web::PageCall(QStringLiteral("searchHs")).literal(QStringLiteral("您 充值")));
    ok &= screens::saveScreen(&window, QStringLiteral("replies-filter"), 600);

    run(centre, QStringLiteral("$('#replyList .reply-line.is-personal').last()"
                               ".trigger($.Event('contextmenu', { clientX: 10, clientY: 10 })); true"));
    ok &= screens::saveScreen(&window, QStringLiteral("replies-edit"), 600);

    centre->call(web::PageCall(QStringLiteral("searchProblem")).literal(QStringLiteral("账号")));
    ok &= waitFor(centre, QStringLiteral("$('#knowledgeList .knowledge-title').length > 0"));
    run(centre, QStringLiteral("$('#knowledgeField').val(''); searchKnowledge(); true"));
    ok &= waitFor(centre, QStringLiteral("$('#knowledgeList .knowledge-title').length > 2"));
    run(centre, QStringLiteral("$('#knowledgeList .knowledge-title').eq(1).click(); true"));
    ok &= screens::saveScreen(&window, QStringLiteral("replies-knowledge"), 600);
    return ok ? 0 : 1;
}
