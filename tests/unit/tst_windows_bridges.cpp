/*
 * Checks the callable surface that each page-facing bridge class offers its page, using only the
 * bridge's static meta-object. One data row per bridge lists the exact slot signatures expected.
 * The single test walks the meta-object, so no window or page is created.
 */
#include "windows/CenterTips.h"
#include "windows/ChangeService.h"
#include "windows/Copyright.h"
#include "windows/FacePanel.h"
#include "windows/MessageManage.h"
#include "windows/NoRights.h"
#include "windows/SelectForm.h"
#include "windows/SetLanguage.h"
#include "windows/ShowImage.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QtTest>

using namespace tarvo::windows;

// Lets a meta-object pointer be used as a QTest data column.
Q_DECLARE_METATYPE(const QMetaObject *)

// Pages call their window by fixed names; a bridge that renames, drops or adds one would fail
// only inside a page. Each bridge's own methods must be exactly the page-facing slots, all
// public slots, with no signals or properties a page could reach besides.
class BridgesTest : public QObject {
    Q_OBJECT

private slots:
    void bridgeOffersExactlyThePageFacingSlots_data()
    {
        QTest::addColumn<const QMetaObject *>("bridge");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("transfer windows")
            << &ChangeServiceBridge::staticMetaObject
            << QStringList{"closeClick()", "loadEnd(bool)", "requestChangeService(QString)",
                           "requestChangeServiceConfirm(QString)"};
        QTest::newRow("notice") << &CenterTipsBridge::staticMetaObject
                                << QStringList{"closeClick()", "loadSuccess(bool)", "showLoad(QString)"};
        QTest::newRow("help") << &CopyrightBridge::staticMetaObject
                              << QStringList{"closeClick()", "loadEnd(bool)", "buttonClick(QString)"};
        QTest::newRow("no rights") << &NoRightsBridge::staticMetaObject
                                   << QStringList{"closeClick()", "loadEnd(bool)", "buttonClick(QString)"};
        QTest::newRow("faces") << &FacePanelBridge::staticMetaObject
                               << QStringList{"userListLoadEnd(bool)", "selectFaceSlot(QString)"};
        QTest::newRow("forms") << &SelectFormBridge::staticMetaObject
                               << QStringList{"loadEnd(bool)", "sendPlayerForm(QString,QString)"};
        QTest::newRow("languages") << &SetLanguageBridge::staticMetaObject
                                   << QStringList{"closeClick()", "loadEnd(bool)", "selectLanguage(QString)"};
        QTest::newRow("picture viewer") << &ShowImageBridge::staticMetaObject
                                        << QStringList{"closeClick()", "loadEnd(bool)", "closeSelf(QString)",
                                                       "showSelf(QString)"};
        QTest::newRow("message box") << &MessageManageBridge::staticMetaObject
                                     << QStringList{"closeClick()", "webViewLoadEnd(bool)", "reStartPlayer(QString)",
                                                    "openImage(QString)"};
    }

    void bridgeOffersExactlyThePageFacingSlots()
    {
        QFETCH(const QMetaObject *, bridge);
        QFETCH(QStringList, expected);

        // The bridge must derive straight from QObject. That way methodOffset below marks where
        // its own methods begin, and nothing comes in from an intermediate base.
        QCOMPARE(bridge->superClass(), &QObject::staticMetaObject);
        QStringList found;
        // Indices from methodOffset up to methodCount cover only the methods declared in the
        // bridge itself, not QObject's own slots and signals.
        for (int i = bridge->methodOffset(); i < bridge->methodCount(); ++i) {
            const QMetaMethod method = bridge->method(i);
            const QString signature = QString::fromLatin1(method.methodSignature());
            QVERIFY2(method.methodType() == QMetaMethod::Slot, qPrintable(signature + " is not a slot"));
            QVERIFY2(method.access() == QMetaMethod::Public, qPrintable(signature + " is not public"));
            found << signature;
        }
        // Both lists are sorted because the meta-object lists methods in declaration order, while
        // the rows may list them in any order.
        found.sort();
        expected.sort();
        QCOMPARE(found, expected);
        // An equal count and offset means the bridge declares no properties of its own.
        QCOMPARE(bridge->propertyCount(), bridge->propertyOffset());
    }
};

QTEST_MAIN(BridgesTest)
#include "tst_windows_bridges.moc"
