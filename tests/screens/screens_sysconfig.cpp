// The configuration window against the reference back end and its seed: its sections, the locks
// of an agent without management rights, and the game manager with and without the right to edit.
#include "support/BackendProcess.h"
#include "support/PageScript.h"
#include "support/ReferenceBackend.h"
#include "support/ScreenShot.h"

#include "api/QApi.h"
#include "web/PageHost.h"
#include "web/WebEngineSetup.h"
#include "web/base/PageHttp.h"
#include "windows/config/SystemConfig.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvo;
using namespace tarvo::screens;
using namespace tarvo::windows;

// Starts the back end and signs in boss, bob and alice in turn on one configuration window. It
// pictures boss's status and three sections, bob's locked items and game list, and alice's
// editable game list.
int main(int argc, char **argv)
{
    web::prepareWebEngine();
    QApplication app(argc, argv);
    bool ok = true;

    BackendProcess backend;
    if (!startBackend(backend))
        return 1;
    QTemporaryDir dataDir;
    api::QApi api(backendSettings(backend), api::DataFolder(dataDir.filePath(QStringLiteral("Data"))),
                  dataDir.filePath(QStringLiteral("password.key")));
    // The page client talks to the back end's service URL directly, apart from the api object.
    web::PageHttp http(web::ServiceAddress(backend.serviceBaseUrl()));

    SystemConfigController::Environment environment = systemConfigEnvironment(api);
    environment.startAtLogon = [](bool) { return true; }; // the pictures leave no entry behind

    // The boss's sign-in record goes straight into the window; bob and alice are opened later on
    // this same window and page host.
    SystemConfig config(signIn(api, QStringLiteral("boss"), QStringLiteral("boss123")), environment, &http);
    config.move(60, 60);
    config.show();
    web::PageHost *host = config.pageHost();
    // A filled nickname field shows the agent's data has reached the page.
    ok &= waitFor(host, QStringLiteral("$('#nickName').val() !== ''"));
    ok &= screens::saveScreen(&config, QStringLiteral("systemconfig-status"), 900);
    // The picture name drops the seven letters of "section" and lowercases the rest, so
    // "sectionHotKey" becomes "systemconfig-hotkey".
    for (const char *section : {"sectionHotKey", "sectionTranslate", "sectionClose"}) {
        run(host, QStringLiteral("$('#nav a[data-section=%1]').click(); true").arg(QLatin1String(section)));
        // Section switches have no page condition to wait on, so a fixed half-second wait precedes
        // each picture.
        QTest::qWait(500);
        ok &= screens::saveScreen(&config,
                                  QStringLiteral("systemconfig-") + QString::fromLatin1(section).mid(7).toLower(), 300);
    }

    // Bob holds none of the management rights: his items are locked.
    config.open(signIn(api, QStringLiteral("bob"), QStringLiteral("bob123")));
    // Waiting for bob's nickname confirms that the page has switched to the new agent before the
    // locked pictures.
    ok &= waitFor(host, QStringLiteral("$('#nickName').val() === '小博'"));
    ok &= screens::saveScreen(&config, QStringLiteral("systemconfig-locks-status"), 900);
    // The scroll puts the personal section 180 px past its top in view, to show its locked items.
    run(host, QStringLiteral("$('#main').scrollTop($('#sectionPersonal').position().top + 180); true"));
    ok &= screens::saveScreen(&config, QStringLiteral("systemconfig-locks-personal"), 300);
    run(host, QStringLiteral("$('#openGames').click(); true"));
    ok &= waitFor(host, QStringLiteral("$('#gamesList .config-check').length > 0"));
    ok &= screens::saveScreen(&config, QStringLiteral("systemconfig-games-locked"), 300);

    config.open(signIn(api, QStringLiteral("alice"), QStringLiteral("alice123")));
    // Alice's nickname confirms the switch before her game list is opened.
    ok &= waitFor(host, QStringLiteral("$('#nickName').val() === '小爱'"));
    run(host, QStringLiteral("$('#openGames').click(); true"));
    ok &= waitFor(host, QStringLiteral("$('#gamesList .config-check').length > 0"));
    ok &= screens::saveScreen(&config, QStringLiteral("systemconfig-games"), 300);
    return ok ? 0 : 1;
}
