/*
 * Tests the update prompt window with its real page. One test reads the bridge's meta-object to
 * prove that it adds only two public slots, no signals and no properties. The other runs a copy of
 * sleep under a name unique to this run and checks that building the window ends it. It then puts
 * a shell script at the same path and feeds the window an optional-update answer. Finally it
 * clicks the page's "now" button and reads back the folder and arguments the script recorded.
 */
#include "support/WebTest.h"

#include "common/Base64.h"
#include "update/UpdateTips.h"
#include "web/PageHost.h"

#include <QMetaMethod>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <unistd.h>

using namespace tarvo;
using namespace tarvo::update;

namespace {

// The script only records this address, so it has to reach the updater's arguments unchanged but
// is never fetched.
const QString kArchive = QStringLiteral("http://127.0.0.1:9/patches/TarvoServicePatch.zip");

// Gives the window a server answer: "isMust" "0" makes the headline say the upgrade is optional,
// and the version and size appear in that headline. The change notes are Base64-encoded so that
// their HTML and quotes travel as one plain JSON string.
QString optionalAnswer(const QString &changes)
{
    return QStringLiteral(
               "{\"result\":true,\"data\":{\"isMust\":\"0\",\"updateUrl\":\"%1\",\"versionName\":\"1.0.128\","
               "\"packSize\":\"12.3MB\",\"updateContent\":\"%2\"}}")
        .arg(kArchive, base64EncodeText(changes));
}

} // namespace

// The update prompt with its real page: building it ends an updater left running, and "立即更新"
// starts the updater from the installation folder with the build number and the archive URL.
class UpdatePromptTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_install;
    // A name of this run only, so no other updater on the machine is touched.
    const QString m_updaterName = QStringLiteral("tarvo-updater-%1").arg(::getpid());

    QString updaterPath() const { return m_install.filePath(m_updaterName); }

private slots:
    // Starting the loop at methodOffset skips QObject's own methods. The sorted result must equal
    // exactly two signatures, so any other invokable or signal added to the bridge makes this test
    // fail.
    void bridgeOffersExactlyWhatThePageCalls()
    {
        const QMetaObject &bridge = UpdateTipsBridge::staticMetaObject;
        QCOMPARE(bridge.superClass(), &QObject::staticMetaObject);
        // Equal counts mean the bridge declares no property of its own.
        QCOMPARE(bridge.propertyCount(), bridge.propertyOffset());
        QStringList found;
        for (int i = bridge.methodOffset(); i < bridge.methodCount(); ++i) {
            const QMetaMethod method = bridge.method(i);
            QCOMPARE(method.methodType(), QMetaMethod::Slot);
            QCOMPARE(method.access(), QMetaMethod::Public);
            found << QString::fromLatin1(method.methodSignature());
        }
        found.sort();
        QCOMPARE(found, QStringList({"beginDown(QString)", "closeClick()"}));
    }

    void updateNowStartsTheUpdaterAfterOldOnesAreEnded()
    {
        // An updater of an earlier attempt, still running.
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), updaterPath()));
        // Runs sleep for 60 seconds under the updater's name, so the window has a running updater
        // to end.
        QProcess old;
        old.start(updaterPath(), {QStringLiteral("60")});
        QVERIFY(old.waitForStarted());

        UpdateTips window(UpdaterLaunch{127, m_install.path(), m_updaterName});
        QVERIFY(old.waitForFinished(5000));
        QCOMPARE(old.exitStatus(), QProcess::CrashExit); // ended by a signal
        QCOMPARE(window.windowTitle(), QStringLiteral("UpdateTips"));
        QCOMPARE(window.size(), QSize(406, 426));
        // Compared as a raw integer, so any added or dropped window flag fails the test.
        QCOMPARE(window.windowFlags().toInt(), 0x4E80B);

        // The updater the agent starts now: it notes its folder and arguments.
        QVERIFY(QFile::remove(updaterPath()));
        QFile script(updaterPath());
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Writing to started.tmp and then renaming it means the test never reads a half-written
        // file. The pwd line records the working folder the updater was started in.
        script.write("#!/bin/sh\n{ pwd; printf '%s\\n' \"$@\"; } > started.tmp && mv started.tmp started.txt\n");
        script.close();
        // Without the owner execute bit the window could not start the script.
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));

        // Prompted before the page is ready: the page still gets it.
        window.setUpdateData(optionalAnswer(
            QStringLiteral("<ul><li>修复转接失败</li></ul><img src=x onerror=\"document.title='ran'\">")));
        window.showFadeIn();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(waitPageReady(window.pageHost()));
        // Retried because the page fills its text asynchronously after it reports ready.
        QTRY_COMPARE(pageText(window.pageHost(), QStringLiteral("$('#headline').text()")),
                     QStringLiteral("发现新的客户端版本 1.0.128 (12.3MB)，可选升级！"));
        QCOMPARE(pageText(window.pageHost(), QStringLiteral("$('#changes').text()")), QStringLiteral("修复转接失败"));
        // The notes contain an img whose onerror would set the title to "ran". The unchanged title
        // shows that the markup was not run, and the text() check above shows that only the list
        // text was kept.
        QCOMPARE(pageText(window.pageHost(), QStringLiteral("document.title")), QStringLiteral("系统更新"));

        QSignalSpy noMoreTips(&window, &UpdateTips::noUpdateTips);
        QVERIFY(clickInPage(window.pageHost(), QStringLiteral("#now")));
        QVERIFY(noMoreTips.wait(10000));
        QVERIFY(!window.isVisible());
        const QString started = m_install.filePath(QStringLiteral("started.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(started), 10000);
        QFile said(started);
        QVERIFY(said.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(said.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link that pwd resolves.
        QCOMPARE(QFileInfo(lines[0]).canonicalFilePath(), QFileInfo(m_install.path()).canonicalFilePath());
        // The first line is the folder, followed by the build number and the archive URL in that
        // order.
        QCOMPARE(lines.mid(1), QStringList({"127", kArchive}));
    }
};

TARVO_WEB_TEST_MAIN(UpdatePromptTest)
#include "tst_update_prompt.moc"
