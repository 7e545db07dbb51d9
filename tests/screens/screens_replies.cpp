// The main window's action centre against the reference back end and its seed: the canned
// replies (the agent's own, then a filter with its F-key numbers, a line being edited) and the
// knowledge base with an answer open.
#include "support/BackendProcess.h"
#include "support/MainWindowSetup.h"
#include "support/PageScript.h"
#include "support/ReferenceBackend.h"
#include "support/ScreenShot.h"

#include "api/QApi.h"
#include "web/PageHost.h"
#include "web/WebEngineSetup.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/core/WorkstationController.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::screens;
using namespace tarvo::workstation;

int main(int argc, char **argv)
{
    web::prepareWebEngine();
    QApplication app(argc, argv);

    BackendProcess backend;
    if (!startBackend(backend))
        return 1;
    QTemporaryDir dir;
    api::DeploymentSettings settings = backendSettings(backend);
    settings.socketPort = QStringLiteral("9"); // no socket: the action centre is what is looked at
    api::QApi api(settings, api::DataFolder(dir.filePath(QStringLiteral("Data"))),
                  dir.filePath(QStringLiteral("password.key")));
    // Alice as the other pictures know her, with the uid and token of a real login.
    const api::AgentRecord signedIn = signIn(api, QStringLiteral("alice"), QStringLiteral("alice123"));
    api::AgentRecord agent = alice();
    agent.uid = signedIn.uid;
    agent.token = signedIn.token;

    TarvoDesk_Service window(api);
    bool ok = prepareMainWindow(window, agent) && !agent.uid.isEmpty();
    window.controller().checkAuthSuccess(QStringLiteral("yes"));

    web::PageHost *centre = window.actionCenterPage();
    const QString player = QStringLiteral("dragon___ios___90001");
    literalCall(centre, QStringLiteral("selectPlayer"), {player, QStringLiteral("0")});
    ok &= waitFor(centre, QStringLiteral("$('#replyList .reply-line').length > 0"));
    // A second reply of her own, added as the agent does.
    run(centre, QStringLiteral("$('#replyAdd').val('请您稍等，我这边马上为您查询处理，查询结果出来后第一时间回复您。');"
                               " $('#replyAddButton').click(); true"));
    ok &= waitFor(centre, QStringLiteral("$('#replyList .reply-line.is-personal').length > 1"));
    literalCall(centre, QStringLiteral("selectPage"), {QStringLiteral("[data-page=sayType]")});
    window.show();
    ok &= screens::saveScreen(&window, QStringLiteral("replies-personal"), 1500);

    literalCall(centre, QStringLiteral("searchHs"), {QStringLiteral("您 充值")});
    ok &= screens::saveScreen(&window, QStringLiteral("replies-filter"), 600);

    run(centre, QStringLiteral("$('#replyList .reply-line.is-personal').last()"
                               ".trigger($.Event('contextmenu', { clientX: 10, clientY: 10 })); true"));
    ok &= screens::saveScreen(&window, QStringLiteral("replies-edit"), 600);

    literalCall(centre, QStringLiteral("searchProblem"), {QStringLiteral("账号")});
    ok &= waitFor(centre, QStringLiteral("$('#knowledgeList .knowledge-title').length > 0"));
    run(centre, QStringLiteral("$('#knowledgeField').val(''); searchKnowledge(); true"));
    ok &= waitFor(centre, QStringLiteral("$('#knowledgeList .knowledge-title').length > 2"));
    // The field's own search may answer after the click and draw the list closed again: open the
    // answer until it stays open.
    ok &= waitFor(centre, QStringLiteral("(function () { if (!$('#knowledgeList .is-open').length)"
                                         " $('#knowledgeList .knowledge-title').eq(1).click();"
                                         " return $('#knowledgeList .is-open').length > 0; })()"));
    ok &= screens::saveScreen(&window, QStringLiteral("replies-knowledge"), 600);
    return ok ? 0 : 1;
}
