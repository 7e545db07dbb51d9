/*
 * Runs the workstation's version check against a reference back end started locally, in two cases:
 * a manual check when nothing newer exists, and a forced update set up through the back end's
 * "version" setting. Each test starts its own BackendProcess and builds a QApi over a temporary
 * folder before it creates the main window, so the window talks only to that back end. In the
 * forced case the updater is swapped for a shell script that records its arguments. The test then
 * checks those arguments, the shade's geometry, and that a later check keeps the window dimmed and
 * the prompt hidden.
 */
#include "support/BackendProcess.h"
#include "support/WebTest.h"
#include "support/desk/SignedInDesk.h"

#include "api/QApi.h"
#include "update/UpdateTips.h"
#include "update/core/ForcedShade.h"
#include "web/PageHost.h"
#include "windows/dialogs/TvMessageBox.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/UpdateWindowShell.h"
#include "workstation/core/WorkstationController.h"

#include <QTemporaryDir>

#include <unistd.h>

using namespace tarvo;
using namespace tarvo::workstation;

namespace {

// Keeps the data folder and password key file under the given folder, so each test gets fresh
// storage inside its own temporary directory.
std::unique_ptr<api::QApi> apiFor(const BackendProcess &backend, const QString &folder)
{
    return std::make_unique<api::QApi>(backendSettings(backend), api::DataFolder(folder + QStringLiteral("/Data")),
                                       folder + QStringLiteral("/password.key"));
}

} // namespace

// The version check from the main window through the action centre page to the reference back end
// and back: what the agent sees, and the updater started from the prompt.
class WorkstationUpdateTest : public QObject {
    Q_OBJECT

private slots:
    void manualCheckWithNothingNewerSaysSo()
    {
        BackendProcess backend;
        const Status started = backend.start();
        // If the back end fails to start, the test stops here with the back end's own error text.
        QVERIFY2(started, qPrintable(started.error()));
        QTemporaryDir dir;
        std::unique_ptr<api::QApi> api = apiFor(backend, dir.path());
        TarvoDesk_Service window(*api);
        // The check is answered through the action centre page, so it must be ready before a check
        // is started.
        QVERIFY(waitPageReady(window.actionCenterPage()));

        windows::TvMessageBox *box = windows::TvMessageBox::instance();
        // With no newer version set on the back end, the manual check ends in the "up to date"
        // text in the shared message box, which counts down to close.
        window.assembly().checkVersionPlayer();
        QTRY_VERIFY_WITH_TIMEOUT(box->isVisible(), kAnswerMs);
        QCOMPARE(box->message(), QStringLiteral("当前版本已是最新!"));
        QVERIFY(box->isCountingDown());
        // Once answered, the manual-check flag is cleared and no update prompt is built.
        QVERIFY(!window.controller().state().manualVersionCheck);
        QVERIFY(!window.updatePrompt()->prompt());
        // The box is a shared instance, so it is closed here to keep it from lingering into later
        // tests.
        box->closeClick();
    }

    void forcedUpdateDimsTheWindowAndStartsTheUpdater()
    {
        BackendProcess backend;
        Json::Object version;
        // Build 128 with isMust "1" is above the 127 given to the launch below, and it is marked
        // as forced.
        version.set("latest", 128);
        version.set("isMust", "1");
        version.set("updateUrl", "patches/TarvoServicePatch.zip");
        version.set("versionName", "1.0.128");
        version.set("packSize", "12.3MB");
        version.set("updateContent", "<ul><li>修复转接失败</li></ul>");
        backend.setSetting("version", version);
        const Status started = backend.start();
        QVERIFY2(started, qPrintable(started.error()));

        QTemporaryDir dir;
        std::unique_ptr<api::QApi> api = apiFor(backend, dir.path());
        TarvoDesk_Service window(*api);
        // A stand-in updater under a name of this run, so no real updater on the machine is ended.
        const QString updater = QStringLiteral("tarvo-updater-%1").arg(::getpid());
        QFile script(dir.filePath(updater));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // printf writes each argument on its own line into a temporary file, which is then renamed
        // to started.txt, so the test never reads a half-written file.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > started.tmp && mv started.tmp started.txt\n");
        script.close();
        // Without the owner execute bit the script could not be started as the updater.
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        window.updatePrompt()->setLaunch(update::UpdaterLaunch{127, dir.path(), updater});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(waitPageReady(window.actionCenterPage()));

        // The check at start-up finds the forced update: whatever the agent's update setting.
        window.assembly().checkVersionUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(window.updatePrompt()->prompt() && window.updatePrompt()->prompt()->isVisible(),
                                 kAnswerMs);
        update::UpdateTips *prompt = window.updatePrompt()->prompt();
        update::ForcedShade *shade = window.updatePrompt()->shade();
        QVERIFY(shade && shade->isVisible());
        // The shade is inset 6 px at the top and left and is 12 px narrower and 10 px shorter than
        // the window: a 1000x700 window gives a 988x690 shade at (6,6).
        QCOMPARE(shade->geometry(), QRect(QPoint(6, 6), window.size() - QSize(12, 10)));
        window.resizeBy(-200, -100);
        // After the resize the shade has followed the new window size.
        QCOMPARE(shade->geometry(), QRect(QPoint(6, 6), window.size() - QSize(12, 10)));
        QVERIFY(waitPageReady(prompt->pageHost()));
        // The headline combines versionName and packSize from the back end's setting.
        QTRY_COMPARE(evaluate(prompt->pageHost()->page(), QStringLiteral("$('#headline').text()")).toString(),
                     QStringLiteral("发现新的客户端版本 1.0.128 (12.3MB)，强制升级！"));

        // "立即更新": the updater gets the build number and the archive's address on the back end.
        prompt->beginDown(QString());
        const QString startedFile = dir.filePath(QStringLiteral("started.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(startedFile), 10000);
        QFile said(startedFile);
        QVERIFY(said.open(QIODevice::ReadOnly));
        // The updater receives "127" first, then the service base URL joined with updateUrl.
        QCOMPARE(QString::fromUtf8(said.readAll()), QStringLiteral("127\n") + backend.serviceBaseUrl().toString() +
                                                        QStringLiteral("patches/TarvoServicePatch.zip\n"));
        QVERIFY(!prompt->isVisible());
        // After the updater is launched, the controller no longer allows update tips.
        QVERIFY(!window.controller().state().updateTipsAllowed);

        // Asked again: the window stays dimmed, the prompt stays away.
        window.assembly().checkVersionPlayer();
        // Nothing is expected to happen, so a fixed wait stands in for a condition to poll.
        QTest::qWait(1500);
        QVERIFY(!prompt->isVisible());
        QVERIFY(shade->isVisible());
    }
};

TARVO_WEB_TEST_MAIN(WorkstationUpdateTest)
#include "tst_workstation_update.moc"
