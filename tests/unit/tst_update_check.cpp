/*
 * Tests how VersionCheck turns the back end's version answer into calls on the main window, and
 * how UpdatePrompt serves that answer to its page and runs its buttons. RecordedShell and
 * RecordedActions write each call on the window and the system to a list, and RecordedPage
 * collects the scripts the prompt runs, so each test compares those lists with what it expects.
 * VersionCheck reads the update setting through a callback and checks patch addresses against
 * kArchives; UpdatePrompt receives answers through setUpdateData, delivers the first on loadEnd
 * and acts on the latest in beginDown, reboot and closeClick.
 */
#include "support/RecordedPage.h"

#include "common/Base64.h"
#include "update/core/ForcedShade.h"
#include "update/core/UpdatePrompt.h"
#include "update/core/VersionCheck.h"
#include "web/base/PageCall.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::update;

namespace {

// Answers as the back end sends them (written without raw strings, which moc does not read).
const QString kNothingNewer = QString::fromUtf8("{\"result\":false,\"error\":{\"message\":\"当前版本已是最新\"}}");
// An optional update: isMust is the string 0 and the archive lies under the service address; the
// other fields are only there for the page to read.
const QString kOptional = QString::fromUtf8(
    "{\"result\":true,\"data\":{\"isMust\":\"0\",\"updateUrl\":\"http://127.0.0.1:9/patches/p.zip\","
    "\"versionName\":\"1.0.128\",\"packSize\":\"12.3MB\",\"updateContent\":\"PHVsPjxsaT7kv67lpI08L2xpPjwvdWw+\"}}");
// A forced update: isMust is the string 1, with only an archive address besides.
const QString kForced = QString::fromUtf8(
    "{\"result\":true,\"data\":{\"isMust\":\"1\",\"updateUrl\":\"http://127.0.0.1:9/patches/must.zip\"}}");
// A forced update as some back ends send it: the flags as numbers.
const QString kForcedNumbers =
    QString::fromUtf8("{\"result\":1,\"data\":{\"isMust\":1,\"updateUrl\":\"http://127.0.0.1:9/n.zip\"}}");

// The deployment's service address, and an update address of its own for the patches.
const ArchiveSource kArchives{QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("https://patches.test/tarvo")};

// The main window around the check: what it was asked to show, in order.
struct RecordedShell : UpdateShell {
    // Each call the check made on the window, as readable strings in call order.
    QStringList shown;
    QString promptAnswer;
    // Only the first ensureUpdatePrompt is recorded, so a row lists build prompt at most once
    // however often it is asked for.
    int promptsBuilt = 0;
    void showTimedMessage(const QString &text, int ms) override
    {
        shown << QStringLiteral("message %1 %2").arg(text).arg(ms);
    }
    void showForcedShade() override { shown << QStringLiteral("shade"); }
    void ensureUpdatePrompt() override
    {
        if (promptsBuilt++ == 0)
            shown << QStringLiteral("build prompt");
    }
    void showUpdatePrompt(const QString &answer) override
    {
        shown << QStringLiteral("prompt");
        // Kept so the test can confirm the prompt received the answer text unchanged.
        promptAnswer = answer;
    }
};

// The prompt's window and the system: what the buttons did.
struct RecordedActions : UpdatePromptActions {
    QStringList done;
    void hidePrompt() override { done << QStringLiteral("hide"); }
    void endWorkstation() override { done << QStringLiteral("end workstation"); }
    bool startUpdater(const QString &program, const QStringList &arguments, const QString &folder) override
    {
        done << QStringLiteral("start %1 [%2] in %3").arg(program, arguments.join(QLatin1Char('|')), folder);
        return false; // as when the updater is missing: the prompt goes on all the same
    }
};

// page and actions are declared before prompt, so they are constructed before the prompt that is
// given references to them.
struct PromptFixture {
    web::fakes::RecordedPage page;
    RecordedActions actions;
    // The start line checked below shows 127 passed as the updater's first argument, and the
    // program path made from the folder and the name.
    UpdatePrompt prompt{page, actions,
                        UpdaterLaunch{127, QStringLiteral("/opt/tarvo"), QStringLiteral("TarvoServer_Update")}};
};

// The script the prompt is expected to run on its page: the answer, encoded with base64EncodeText,
// inside a setUpdateData call.
QString deliveredCall(const QString &answer)
{
    return QStringLiteral("setUpdateData('%1')").arg(base64EncodeText(answer));
}

} // namespace

Q_DECLARE_METATYPE(QStringList)

// The version check's answer, as the main window handles it, and the update prompt's buttons.
class UpdateCheckTest : public QObject {
    Q_OBJECT

private slots:
    // Rows trace the decision: setting 1 shows an optional prompt, 2 or empty hides it, and a
    // forced answer shows the shade and prompt whatever the setting.
    void answerDecidesWhatTheAgentSees_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<QString>("updateSet");
        QTest::addColumn<bool>("tipsAllowed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("manualAfter");

        const QString latest = QStringLiteral("message 当前版本已是最新! 2000");
        const QStringList prompt{"build prompt", "prompt"};
        // A forced update puts the shade up first, before the prompt is built.
        const QStringList forced{"shade", "build prompt", "prompt"};
        // answer, asked by the agent, "updateSet", prompting allowed -> shown, manual flag after
        QTest::newRow("nothing newer, automatic") << kNothingNewer << false << "1" << true << QStringList{} << false;
        // Only when the agent asked does an answer with nothing newer show a message, a fixed text
        // for 2000 ms; the check then clears the manual flag.
        QTest::newRow("nothing newer, manual") << kNothingNewer << true << "1" << true << QStringList{latest} << false;
        // An empty object counts as nothing newer and gets the same message, so that text comes
        // from the check, not from the answer.
        QTest::newRow("result missing, manual")
            << QStringLiteral("{}") << true << "1" << true << QStringList{latest} << false;
        QTest::newRow("optional, prompting on") << kOptional << false << "1" << true << prompt << false;
        // When an update is found, the manual flag is left set.
        QTest::newRow("optional, manual, prompting on") << kOptional << true << "1" << true << prompt << true;
        QTest::newRow("optional, updates by hand") << kOptional << false << "2" << true << QStringList{} << false;
        QTest::newRow("optional, manual, updates by hand") << kOptional << true << "2" << true << QStringList{} << true;
        QTest::newRow("optional, no setting") << kOptional << true << "" << true << QStringList{} << true;
        // With prompting not allowed, the prompt is still built but not shown.
        QTest::newRow("optional after an update started")
            << kOptional << false << "1" << false << QStringList{"build prompt"} << false;
        QTest::newRow("forced, updates by hand") << kForced << false << "2" << true << forced << false;
        // Forced but not allowed to prompt: shade and built prompt, no prompt shown, and the
        // manual flag stays set.
        QTest::newRow("forced after an update started")
            << kForced << true << "1" << false << QStringList{"shade", "build prompt"} << true;
        // Numeric result and isMust are read like the strings.
        QTest::newRow("forced, flags as numbers") << kForcedNumbers << false << "2" << true << forced << false;
    }

    void answerDecidesWhatTheAgentSees()
    {
        QFETCH(QString, answer);
        QFETCH(bool, manual);
        QFETCH(QString, updateSet);
        QFETCH(bool, tipsAllowed);
        QFETCH(QStringList, shown);
        QFETCH(bool, manualAfter);

        RecordedShell shell;
        // The setting is read through the lambda, so each row supplies its own updateSet value.
        VersionCheck check(
            shell, [&] { return updateSet; }, kArchives);
        bool manualFlag = manual;
        // manualFlag is passed by reference so the check can clear it.
        check.answerArrived(answer, manualFlag, tipsAllowed);
        QCOMPARE(shell.shown, shown);
        QCOMPARE(manualFlag, manualAfter);
        // The prompt gets the answer as it came, for the page to read the rest.
        if (shown.contains(QStringLiteral("prompt")))
            QCOMPARE(shell.promptAnswer, answer);
    }

    void answerThatIsNoJsonIsIgnored()
    {
        RecordedShell shell;
        VersionCheck check(
            shell, [] { return QStringLiteral("1"); }, kArchives);
        // An empty string, HTML and a JSON array all fail as objects; each logs a warning, shows
        // nothing and leaves manual set.
        for (const QString &answer : {QString(), QStringLiteral("<html>502</html>"), QStringLiteral("[1,2]")}) {
            bool manual = true;
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("version check answer is no JSON object"));
            check.answerArrived(answer, manual, true);
            QVERIFY(manual);
        }
        QCOMPARE(shell.shown, QStringList());
    }

    // "立即更新" hands the address to the updater, which installs what it finds there: an answer
    // naming any other place is no update at all, whether forced or not.
    void archiveAddressMustLieUnderTheServiceOrUpdateAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("taken");
        // Accepted when scheme, host and port match the service address and the path lies below
        // it.
        QTest::newRow("under the service address") << "http://127.0.0.1:9/patches/p.zip" << true;
        QTest::newRow("under the update address") << "https://patches.test/tarvo/1.0.128/p.zip" << true;
        QTest::newRow("none at all: the prompt shows, the button does nothing") << "" << true;
        QTest::newRow("another host") << "http://127.0.0.2:9/patches/p.zip" << false;
        QTest::newRow("another port") << "http://127.0.0.1:10/patches/p.zip" << false;
        QTest::newRow("the update host, plain http") << "http://patches.test/tarvo/p.zip" << false;
        QTest::newRow("the update host, beside its folder") << "https://patches.test/other/p.zip" << false;
        // The path must lie below the update folder itself, so a sibling whose name merely starts
        // the same way is refused.
        QTest::newRow("a folder named like it") << "https://patches.test/tarvoX/p.zip" << false;
        // A path climbing out of the update folder with dot segments, literal or percent-encoded,
        // is refused.
        QTest::newRow("leaving by dots") << "https://patches.test/tarvo/../other/p.zip" << false;
        QTest::newRow("leaving by encoded dots") << "https://patches.test/tarvo/%2e%2e/other/p.zip" << false;
        QTest::newRow("a user part") << "http://evil@127.0.0.1:9/patches/p.zip" << false;
        QTest::newRow("a file") << "file:///tmp/p.zip" << false;
        QTest::newRow("a share") << "\\\\host\\share\\p.zip" << false;
        QTest::newRow("a path only") << "patches/p.zip" << false;
        QTest::newRow("no host") << "http:///patches/p.zip" << false;
        QTest::newRow("a script") << "javascript:alert(1)" << false;
    }

    void archiveAddressMustLieUnderTheServiceOrUpdateAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, taken);
        // Backslashes are doubled so the share path stays a valid JSON string.
        const QString answer = QStringLiteral("{\"result\":true,\"data\":{\"isMust\":\"1\",\"updateUrl\":\"%1\"}}")
                                   .arg(QString(address).replace(QLatin1Char('\\'), QLatin1String("\\\\")));
        RecordedShell shell;
        VersionCheck check(
            shell, [] { return QStringLiteral("1"); }, kArchives);
        bool manual = true;
        // Each refused address is logged as a warning.
        if (!taken)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("patch archive outside the service and update"));
        check.answerArrived(answer, manual, true);
        const QStringList forced{"shade", "build prompt", "prompt"};
        // A refused address counts as nothing newer: with manual set, the fixed message appears
        // instead of the forced prompt.
        QCOMPARE(shell.shown, taken ? forced : QStringList{QStringLiteral("message 当前版本已是最新! 2000")});
    }

    void promptGetsItsFirstAnswerOnceWhicheverComesFirst()
    {
        {
            // The answer before the page.
            PromptFixture f;
            // Before the page has loaded, the answer is only stored and nothing runs on the page.
            f.prompt.setUpdateData(kOptional);
            QCOMPARE(f.page.scripts, QStringList());
            // loadEnd delivers the stored answer once.
            f.prompt.loadEnd();
            QCOMPARE(f.page.scripts, QStringList{deliveredCall(kOptional)});
            // A later answer is kept for the buttons; the page keeps showing the first.
            f.prompt.setUpdateData(kForced);
            // A second loadEnd after delivery runs nothing more.
            f.prompt.loadEnd();
            QCOMPARE(f.page.scripts.size(), 1);
            QCOMPARE(f.prompt.updateData(), kForced);
        }
        {
            // The page before the answer: a page with nothing to show is not marked served.
            PromptFixture f;
            // Loading with no answer yet delivers nothing and leaves the page waiting for one.
            f.prompt.loadEnd();
            QCOMPARE(f.page.scripts, QStringList());
            // With the page already loaded, the first answer is delivered at once; the second is
            // only stored.
            f.prompt.setUpdateData(kForced);
            f.prompt.setUpdateData(kOptional);
            QCOMPARE(f.page.scripts, QStringList{deliveredCall(kForced)});
        }
    }

    void updateNowStartsTheUpdaterOnce()
    {
        PromptFixture f;
        QSignalSpy stop(&f.prompt, &UpdatePrompt::noUpdateTips);
        f.prompt.setUpdateData(kOptional);
        // beginDown starts the updater from the install folder with 127 and the archive address,
        // in the install folder as working folder, then hides the prompt even though startUpdater
        // reported failure.
        f.prompt.beginDown();
        QCOMPARE(
            f.actions.done,
            QStringList(
                {"start /opt/tarvo/TarvoServer_Update [127|http://127.0.0.1:9/patches/p.zip] in /opt/tarvo", "hide"}));
        // noUpdateTips is emitted once for the start.
        QCOMPARE(stop.count(), 1);

        // Without an archive to fetch the button does nothing.
        for (const QString &answer :
             {QString::fromUtf8("{\"result\":true,\"data\":{\"isMust\":\"1\"}}"), QStringLiteral("not json")}) {
            f.actions.done.clear();
            f.prompt.setUpdateData(answer);
            // An answer without updateUrl, or not JSON at all, logs a warning and leaves the
            // button without effect.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no patch archive"));
            f.prompt.beginDown();
            QCOMPARE(f.actions.done, QStringList());
        }
        // Neither ineffective click emitted noUpdateTips.
        QCOMPARE(stop.count(), 1);
    }

    // The updater runs in the workstation's working folder (its data), found in the installation.
    void updaterRunsInTheWorkstationsWorkingFolder()
    {
        web::fakes::RecordedPage page;
        RecordedActions actions;
        // Given only the number and the install folder, the updater's name is still
        // TarvoServer_Update, as the start line below shows.
        UpdaterLaunch launch{127, QStringLiteral("/opt/tarvo")};
        // Only the working folder changes; the program path still comes from the install folder.
        launch.workingFolder = QStringLiteral("/home/a/.local/share/TarvoDesk");
        UpdatePrompt prompt(page, actions, launch);
        prompt.setUpdateData(kOptional);
        prompt.beginDown();
        QCOMPARE(actions.done.value(0), QStringLiteral("start /opt/tarvo/TarvoServer_Update "
                                                       "[127|http://127.0.0.1:9/patches/p.zip] in "
                                                       "/home/a/.local/share/TarvoDesk"));
    }

    // Where the system's package manager brings new builds the page is told so, and no button
    // starts the updater; a forced update still ends the workstation when declined.
    void packageManagedInstallationNeverStartsTheUpdater()
    {
        web::fakes::RecordedPage page;
        RecordedActions actions;
        UpdaterLaunch launch{127, QStringLiteral("/usr/lib/tarvodesk")};
        launch.bySystemPackage = true;
        UpdatePrompt prompt(page, actions, launch);
        QSignalSpy stop(&prompt, &UpdatePrompt::noUpdateTips);
        prompt.setUpdateData(kForced);
        prompt.loadEnd();
        // For a package-managed installation the script gets a second argument, 'package', after
        // the encoded answer.
        QCOMPARE(page.scripts, QStringList{deliveredCall(kForced).chopped(1) + QStringLiteral(",'package')")});
        prompt.beginDown();
        // Together the update button and reboot start nothing and leave a single hide.
        prompt.reboot(QStringLiteral("http://127.0.0.1:9/patches/p.zip"));
        QCOMPARE(actions.done, QStringList{"hide"});
        // No update began, so noUpdateTips is not emitted.
        QCOMPARE(stop.count(), 0);
        prompt.closeClick();
        // Declining the forced update still ends the workstation.
        QCOMPARE(actions.done, (QStringList{"hide", "end workstation"}));
    }

    void laterEndsTheWorkstationOnlyForAForcedUpdate_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("done");
        QTest::newRow("forced") << kForced << "end workstation";
        QTest::newRow("forced, as a number") << kForcedNumbers << "end workstation";
        QTest::newRow("optional") << kOptional << "hide";
        // A cut-off answer cannot be read as forced, so Later only hides.
        QTest::newRow("unreadable") << QStringLiteral("{\"result\":true,\"data\":") << "hide";
        // With no answer at all, Later also just hides.
        QTest::newRow("none yet") << QString() << "hide";
    }

    void laterEndsTheWorkstationOnlyForAForcedUpdate()
    {
        QFETCH(QString, answer);
        QFETCH(QString, done);
        PromptFixture f;
        QSignalSpy stop(&f.prompt, &UpdatePrompt::noUpdateTips);
        f.prompt.setUpdateData(answer);
        f.prompt.closeClick();
        QCOMPARE(f.actions.done, QStringList{done});
        // Declining never emits noUpdateTips.
        QCOMPARE(stop.count(), 0);
    }

    void shadeCoversTheWindowAndFollowsItsSize()
    {
        QWidget window;
        window.resize(1425, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *other = new QWidget(&window);
        // Built hidden over the window; a sibling raised afterwards checks that showOver brings
        // the shade back on top.
        auto *shade = new ForcedShade(&window);
        other->raise(); // a child raised after the shade was built
        QVERIFY(shade->isHidden());
        QCOMPARE(shade->objectName(), QStringLiteral("widget"));

        shade->showOver();
        // The shade keeps 6 px from the left, right and top edges and 4 px from the bottom: 1425 -
        // 12 = 1413 and 900 - 10 = 890.
        QCOMPARE(shade->geometry(), QRect(6, 6, 1413, 890));
        QCOMPARE(window.children().last(), shade); // on top of its siblings
        window.resize(1100, 700);
        // Resizing the window resizes the shade without another showOver: 1100 - 12 = 1088 and 700
        // - 10 = 690.
        QCOMPARE(shade->geometry(), QRect(6, 6, 1088, 690));
    }
};

// A full application object is needed because the last test builds widgets.
QTEST_MAIN(UpdateCheckTest)
#include "tst_update_check.moc"
