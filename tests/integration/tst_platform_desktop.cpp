// The desktop facilities of this system against a real X server: the system-wide key and the
// idle time, driven by xdotool as a person's keyboard and mouse would.
#include "platform/GlobalHotKey.h"
#include "platform/IdleTime.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace tarvo::platform;

namespace {

bool xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

} // namespace

class PlatformDesktopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QFAIL("xdotool is missing: scripts/setup installs it");
    }

    // Other tests' main windows on the same display hold the default key, so this one uses its own.
    void hotKeyFiresWhateverTheLockKeys()
    {
        GlobalHotKey hotKey;
        QVERIFY(hotKey.registerKey(GlobalHotKey::Control | GlobalHotKey::Alt, 'K'));
        QSignalSpy pressed(&hotKey, &GlobalHotKey::activated);
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
        QVERIFY(pressed.wait(5000));

        // Caps Lock on must not hide the key.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")}));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
        QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 2, 5000);
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")}));

        // Another combination, or the key without its modifiers, is not ours.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+k")}));
        QVERIFY(!pressed.wait(500));

        // Registering again replaces the combination.
        QVERIFY(hotKey.registerKey(GlobalHotKey::Shift, 'F'));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
        QVERIFY(!pressed.wait(500));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("shift+f")}));
        QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 3, 5000);

        hotKey.unregisterKey();
        QVERIFY(!hotKey.isRegistered());
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("shift+f")}));
        QVERIFY(!pressed.wait(500));
    }

    // A key held past the keyboard's repeat delay fires once, not once per repeat: a held hot key
    // would otherwise show and hide the window for as long as it is held.
    void aHeldHotKeyFiresOnce()
    {
        GlobalHotKey hotKey;
        QVERIFY(hotKey.registerKey(GlobalHotKey::Control | GlobalHotKey::Alt, 'K'));
        QSignalSpy pressed(&hotKey, &GlobalHotKey::activated);
        QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl+alt+k"), QStringLiteral("sleep"),
                         QStringLiteral("1.5"), QStringLiteral("keyup"), QStringLiteral("ctrl+alt+k")}));
        QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 1, 5000);
        QVERIFY(!pressed.wait(500));
        // Released, the next press fires again.
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")}));
        QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 2, 5000);
    }

    void keyWithoutCounterpartIsRefused()
    {
        GlobalHotKey hotKey;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no key on this keyboard"));
        QVERIFY(!hotKey.registerKey(GlobalHotKey::Control, 0xFF));
        QVERIFY(!hotKey.isRegistered());
    }

    void idleTimeGrowsAndDropsOnInput()
    {
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("10")}));
        QTRY_VERIFY_WITH_TIMEOUT(idleMilliseconds().value_or(0) >= 1200, 5000);
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("150")}));
        QTRY_VERIFY_WITH_TIMEOUT(idleMilliseconds().value_or(99999) < 1000, 3000);
    }
};

QTEST_MAIN(PlatformDesktopTest)
#include "tst_platform_desktop.moc"
