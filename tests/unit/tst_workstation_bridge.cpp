#include "support/TestFiles.h"
#include "workstation/WorkstationBridge.h"

#include <QMetaMethod>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using tarvo::workstation::WorkstationBridge;

// The workstation's pages reach the main window only through the bridge, by name: a slot that a
// page calls and the bridge lacks would fail silently inside the page. Every name the pages' scripts
// call must be a public slot of the bridge, with as many text parameters as the call passes.
class WorkstationBridgeTest : public QObject {
    Q_OBJECT

    // name -> argument counts seen, from callSlot('name', a, b) and toSlot('name') in the scripts.
    static QHash<QString, QSet<int>> calledSlots()
    {
        QHash<QString, QSet<int>> called;
        const QRegularExpression call(QStringLiteral(R"(callSlot\('(\w+)'((?:,[^;\n]*)?)\))"));
        const QRegularExpression routed(QStringLiteral(R"(toSlot(?:Base64)?\('(\w+)'\))"));
        for (const char *script : {"imProcess.js", "userList.js", "sayBox.js", "actionCenter.js", "versionCheck.js",
                                   "actionCenterPlayers.js", "workstationPages.js", "actionCenterSystem.js"}) {
            const QString text =
                QString::fromUtf8(fileBytes(sourcePath(QStringLiteral("resources/scripts/") + QLatin1String(script))));
            if (text.isEmpty())
                qFatal("cannot read %s", script);
            for (auto it = call.globalMatch(text); it.hasNext();) {
                const auto match = it.next();
                called[match.captured(1)].insert(topLevelCommas(match.captured(2)));
            }
            for (auto it = routed.globalMatch(text); it.hasNext();)
                called[it.next().captured(1)].insert(1);
        }
        return called;
    }

    // The number of arguments after the name: commas outside brackets and quotes.
    static int topLevelCommas(const QString &rest)
    {
        int depth = 0;
        int commas = 0;
        QChar quote;
        for (const QChar c : rest) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u'(' || c == u'[' || c == u'{') {
                ++depth;
            } else if (c == u')' || c == u']' || c == u'}') {
                --depth;
            } else if (c == u',' && depth == 0) {
                ++commas;
            }
        }
        return commas;
    }

private slots:
    void everySlotThePagesCallExists()
    {
        const QHash<QString, QSet<int>> called = calledSlots();
        QVERIFY(called.size() > 20); // the protocol page alone routes more events than that
        const QMetaObject &bridge = WorkstationBridge::staticMetaObject;
        for (auto it = called.cbegin(); it != called.cend(); ++it) {
            for (int arguments : it.value()) {
                bool found = false;
                for (int i = bridge.methodOffset(); i < bridge.methodCount() && !found; ++i) {
                    const QMetaMethod method = bridge.method(i);
                    found = method.name() == it.key().toLatin1() && method.parameterCount() == arguments;
                }
                QVERIFY2(
                    found,
                    qPrintable(QStringLiteral("the pages call %1 with %2 arguments").arg(it.key()).arg(arguments)));
            }
        }
    }

    void bridgeOffersOnlyPublicSlotsWithTextParameters()
    {
        const QMetaObject &bridge = WorkstationBridge::staticMetaObject;
        QCOMPARE(bridge.superClass(), &QObject::staticMetaObject);
        QCOMPARE(bridge.propertyCount(), bridge.propertyOffset());
        for (int i = bridge.methodOffset(); i < bridge.methodCount(); ++i) {
            const QMetaMethod method = bridge.method(i);
            const QString signature = QString::fromLatin1(method.methodSignature());
            QVERIFY2(method.methodType() == QMetaMethod::Slot, qPrintable(signature + " is not a slot"));
            QVERIFY2(method.access() == QMetaMethod::Public, qPrintable(signature + " is not public"));
            for (int p = 0; p < method.parameterCount(); ++p)
                QVERIFY2(method.parameterType(p) == QMetaType::QString,
                         qPrintable(signature + " takes more than text"));
        }
    }
};

QTEST_GUILESS_MAIN(WorkstationBridgeTest)
#include "tst_workstation_bridge.moc"
