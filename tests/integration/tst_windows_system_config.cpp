/*
 * Runs the configuration window inside a signed-in workstation against a back end process, with a
 * tray host on the display and XDG_CONFIG_HOME pointed into a temporary folder. A conf file for
 * the first agent is written before anyone signs in, so the window opens on known values. The
 * first slot changes settings with real clicks in the page, closes the window with its button and
 * checks both the stored values and their effects. The second slot depends on that agent still
 * being signed in, changes account and checks that the same window now serves the next agent. Conf
 * files live under Data/Conf in that folder, one per username.
 */
#include "api/QApi.h"
#include "login/LoginPanel.h"
#include "support/BackendProcess.h"
#include "support/TestFiles.h"
#include "support/WebTest.h"
#include "support/desk/SignedInDesk.h"
#include "web/PageHost.h"
#include "windows/config/SystemConfig.h"
#include "windows/dialogs/CloseConfirm.h"
#include "windows/dialogs/TvMessageBox.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/core/NotificationsController.h"
#include "workstation/core/WorkstationController.h"

#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QWebEnginePage>

using namespace tarvo;
using namespace tarvo::workstation;

// The configuration window in the signed-in workstation against the reference back end: what the
// agent sets is written when the window closes and acts at once; after a change of account the
// window shows the new agent and never writes into the previous agent's file.
class WindowsSystemConfigTest : public QObject {
    Q_OBJECT

    BackendProcess m_backend;
    // The tray host process, started in initTestCase and terminated in cleanupTestCase.
    QProcess m_trayHost;
    QTemporaryDir m_dir;
    SignedInDesk m_desk;

    TarvoDesk_Service *window() const { return m_desk.window(); }

    // For "alice" this gives <dir>/Data/Conf/alice_SystemConf.data.
    QString confFile(const QString &username) const
    {
        return m_dir.filePath(QStringLiteral("Data/Conf/") + username + QStringLiteral("_SystemConf.data"));
    }

    // Opens the window from the main window and waits until the page shows this nick name.
    windows::SystemConfig *openConfig(const QString &nickName)
    {
        // systemConfig() is read only after openConfigPanel. A null window, or a page that never
        // becomes ready, makes the helper return nullptr for the caller's QVERIFY.
        window()->assembly().openConfigPanel();
        windows::SystemConfig *config = window()->systemConfig();
        if (!config || !waitPageReady(config->pageHost()))
            return nullptr;
        // Waiting for the nick name, not just for page readiness, ensures the page already holds
        // the current agent's data; this matters after a change of account, when the same page is
        // reused.
        if (!QTest::qWaitFor(
                [&] { return pageText(config->pageHost(), QStringLiteral("$('#nickName').val()")) == nickName; },
                kAnswerMs))
            return nullptr;
        return config;
    }

    QString startEntry() const
    {
        // The entry is named after the test binary's file name plus .desktop, under the folder set
        // as XDG_CONFIG_HOME in initTestCase.
        return m_dir.filePath(QStringLiteral("xdg/autostart/")) +
               QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QStringLiteral(".desktop");
    }

    static QString shownGroup(windows::SystemConfig *config, const char *group)
    {
        // Returns the data-value of the option marked is-on in that group, or "" when none is on,
        // since attr gives undefined on an empty set and || '' turns that into an empty string.
        return pageText(config->pageHost(),
                        QStringLiteral("$('[data-group=\"%1\"] .config-option.is-on').attr('data-value') || ''")
                            .arg(QLatin1String(group)));
    }

    // A real click on the item, scrolled into sight first.
    static bool clickItem(windows::SystemConfig *config, const QString &selector)
    {
        // Single quotes in the selector are escaped because the selector is placed inside a quoted
        // JS string; the trailing '' makes the script return a string.
        pageText(config->pageHost(),
                 QStringLiteral("document.querySelector('%1').scrollIntoView({block: 'center'}); ''")
                     .arg(QString(selector).replace(QLatin1Char('\''), QStringLiteral("\\'"))));
        return clickInPage(config->pageHost(), selector);
    }

    static void closeWithButton(windows::SystemConfig *config)
    {
        QPushButton *close = config->findChild<QPushButton *>(QStringLiteral("closeButton"));
        QVERIFY(close);
        // The tooltip is checked so the click goes to the close-and-save button and not to some
        // other button that has the same name.
        QCOMPARE(close->toolTip(), QStringLiteral("关闭并保存配置"));
        QTest::mouseClick(close, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const tarvo::Status started = m_backend.start();
        QVERIFY2(started, qPrintable(started.error()));
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        QVERIFY2(!trayer.isEmpty(), "trayer is missing: run scripts/setup");
        m_trayHost.start(trayer, {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--height"),
                                  QStringLiteral("24")});
        QVERIFY(m_trayHost.waitForStarted(5000));
        // The entry at logon goes to a folder of this test, never to the user's own.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("xdg")).toUtf8());

        // The desk is opened on the temporary folder first. The conf file is written after that
        // and before any sign-in, so the first agent's settings are read from it.
        m_desk.open(backendSettings(m_backend), m_dir.path());
        // Alice closed to the tray and sent with Enter until now.
        QVERIFY(writeFileBytes(confFile(QStringLiteral("alice")),
                               R"({"closeSet":"1","useSendMessageHotKeyVal":"Enter","openFanyiMode":"1"})"));

        m_desk.showLogin();
    }

    void cleanupTestCase()
    {
        m_desk.close();
        m_trayHost.terminate();
        m_trayHost.waitForFinished(3000);
    }

    void closingSavesAndTheSettingsActAtOnce()
    {
        QVERIFY(m_desk.signIn(QStringLiteral("alice"), QStringLiteral("alice123")));
        // Confirms the pre-written file took effect before anything is changed.
        QCOMPARE(window()->notifications().sendKeyMode(), int(NotificationsController::SendOnEnter));

        windows::SystemConfig *config = openConfig(QStringLiteral("小爱"));
        QVERIFY(config);
        QVERIFY(config->isVisible());
        QCOMPARE(config->windowTitle(), QStringLiteral("SystemConfig"));
        QCOMPARE(config->size(), QSize(650, 500));
        // The group shows the value from the pre-written file, not a default.
        QCOMPARE(shownGroup(config, "closeSet"), QStringLiteral("1"));

        QVERIFY(clickItem(config, QStringLiteral("[data-group=\"useSendMessageHotKeyVal\"] "
                                                 "[data-value=\"Ctrl + Enter\"]")));
        QTRY_COMPARE(shownGroup(config, "useSendMessageHotKeyVal"), QStringLiteral("Ctrl + Enter"));
        QVERIFY(clickItem(config, QStringLiteral("[data-group=\"closeSet\"] [data-value=\"2\"]")));
        QTRY_COMPARE(shownGroup(config, "closeSet"), QStringLiteral("2"));
        QVERIFY(clickItem(config, QStringLiteral(".config-check[data-key=\"autoLauther\"]")));
        QTRY_COMPARE(pageText(config->pageHost(),
                              QStringLiteral("String($('.config-check[data-key=\"autoLauther\"]').hasClass('is-on'))")),
                     QStringLiteral("true"));
        closeWithButton(config);
        QTRY_VERIFY(!config->isVisible());

        // Polled with a timeout, because the settings are written when the window closes, not on
        // each click.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_desk.api().getUserSystemConf(QStringLiteral("alice"), QStringLiteral("useSendMessageHotKeyVal")) ==
                QStringLiteral("Ctrl + Enter"),
            kAnswerMs);
        QCOMPARE(m_desk.api().getUserSystemConf(QStringLiteral("alice"), QStringLiteral("closeSet")),
                 QStringLiteral("2"));
        // openFanyiMode appeared only in the pre-written file and is not on the page's path here;
        // the save must keep it unchanged.
        QCOMPARE(m_desk.api().getUserSystemConf(QStringLiteral("alice"), QStringLiteral("openFanyiMode")),
                 QStringLiteral("1"));
        // Applied at once: Return alone no longer sends, and closing the main window asks.
        QTRY_COMPARE(window()->notifications().sendKeyMode(), int(NotificationsController::SendOnCtrlEnter));
        // With closeSet now "2", closing the main window shows CloseConfirm and leaves the window
        // up, as the next checks require.
        window()->closeSelf();
        QTRY_VERIFY(windows::CloseConfirm::instance()->isVisible());
        // Hiding the question directly leaves the main window open for the rest of the slot.
        windows::CloseConfirm::instance()->hide();
        QVERIFY(window()->isVisible());
        // The entry at logon starts this program in the current folder.
        QFile entry(startEntry());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        // The Exec path is quoted so a path with spaces still starts the program.
        QVERIFY2(
            text.contains(QStringLiteral("\nExec=\"") + QCoreApplication::applicationFilePath() + QLatin1Char('"')),
            qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("\nPath=") + QDir::currentPath() + QLatin1Char('\n')));
    }

    // Depends on the previous slot: the first agent is still signed in, and its autoSelect is
    // still "0" on disk.
    void anotherAgentGetsTheirOwnSettings()
    {
        // Left open while going back to the login window: it is saved and hidden.
        windows::SystemConfig *config = openConfig(QStringLiteral("小爱"));
        QVERIFY(config);
        QCOMPARE(m_desk.api().getUserSystemConf(QStringLiteral("alice"), QStringLiteral("autoSelect")),
                 QStringLiteral("0"));
        QVERIFY(clickItem(config, QStringLiteral(".config-check[data-key=\"autoSelect\"]")));
        QTRY_COMPARE(pageText(config->pageHost(),
                              QStringLiteral("String($('.config-check[data-key=\"autoSelect\"]').hasClass('is-on'))")),
                     QStringLiteral("true"));
        window()->changeAccountSlot();
        // Confirms the account change through the message box's OK.
        windows::TvMessageBox::instance()->okClick();
        QTRY_VERIFY_WITH_TIMEOUT(m_desk.panel().isVisible(), 5000);
        // The window left open is hidden and its unsaved change written as part of the account
        // change, before the next sign-in.
        QVERIFY(!config->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(m_desk.api().getUserSystemConf(QStringLiteral("alice"), QStringLiteral("autoSelect")),
                                  QStringLiteral("1"), kAnswerMs);
        // A byte snapshot, so any later write into this agent's file can be detected.
        const QByteArray aliceFile = fileBytes(confFile(QStringLiteral("alice")));

        QVERIFY(m_desk.signIn(QStringLiteral("bob"), QStringLiteral("bob123")));
        // The same SystemConfig object comes back, so the window is reused, now showing the new
        // agent's nick name.
        QCOMPARE(openConfig(QStringLiteral("小博")), config);
        // Bob has no file: the defaults, and his own locks.
        QCOMPARE(shownGroup(config, "useSendMessageHotKeyVal"), QStringLiteral("Enter"));
        // The locks come from the new agent, not from the one shown before.
        QCOMPARE(pageText(config->pageHost(), QStringLiteral("String($('#autoGetPlayerNum').prop('disabled'))")),
                 QStringLiteral("true"));
        closeWithButton(config);
        // Closing creates the new agent's own file, even though the defaults were left unchanged.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(confFile(QStringLiteral("bob"))), kAnswerMs);
        QCOMPARE(m_desk.api().getUserSystemConf(QStringLiteral("bob"), QStringLiteral("useSendMessageHotKeyVal")),
                 QStringLiteral("Enter"));
        // The previous agent's file must stay byte for byte as it was after the change of account.
        QCOMPARE(fileBytes(confFile(QStringLiteral("alice"))), aliceFile);
        QVERIFY(!QFile::exists(startEntry())); // bob's box is off
    }
};

TARVO_WEB_TEST_MAIN(WindowsSystemConfigTest)
#include "tst_windows_system_config.moc"
