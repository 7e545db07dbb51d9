#include "support/TestFiles.h"
#include "update/UpdateTips.h"
#include "windows/config/SystemConfig.h"
#include "windows/history/MessageManage.h"
#include "windows/player/InputTag.h"
#include "windows/player/PlayerDetail.h"
#include "windows/service/ServiceBroadcast.h"
#include "windows/service/ServiceDetail.h"
#include "windows/service/ServiceManage.h"
#include "windows/small/CenterTips.h"
#include "windows/small/Copyright.h"
#include "windows/small/FacePanel.h"
#include "windows/small/NoRights.h"
#include "windows/small/SelectForm.h"
#include "windows/small/SetLanguage.h"
#include "windows/small/ShowImage.h"
#include "windows/transfer/ChangeService.h"
#include "workstation/ActionCenterBridge.h"
#include "workstation/ChatPageBridge.h"
#include "workstation/ProtocolPageBridge.h"
#include "workstation/UserListBridge.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

Q_DECLARE_METATYPE(const QMetaObject *)

namespace {

// The bridge each page of resources/pages/ is given as "mainWindowObject". The main window's pages
// and the update prompt get exactly what their scripts call; the other windows' bridges still hold
// slots of their window's interface that their pages do not call (closing, load ends, dragging),
// so for those only the calls are checked.
enum class Match { Exactly, CallsOnly };
const struct {
    const char *page;
    const QMetaObject *bridge;
    Match match;
} kPageBridges[] = {
    {"imProcess", &tarvo::workstation::ProtocolPageBridge::staticMetaObject, Match::Exactly},
    {"userList", &tarvo::workstation::UserListBridge::staticMetaObject, Match::Exactly},
    {"sayBox", &tarvo::workstation::ChatPageBridge::staticMetaObject, Match::Exactly},
    {"actionCenter", &tarvo::workstation::ActionCenterBridge::staticMetaObject, Match::Exactly},
    {"centerTips", &tarvo::windows::CenterTipsBridge::staticMetaObject, Match::CallsOnly},
    {"changeService", &tarvo::windows::ChangeServiceBridge::staticMetaObject, Match::CallsOnly},
    {"confirmChangeService", &tarvo::windows::ChangeServiceBridge::staticMetaObject, Match::CallsOnly},
    {"copyright", &tarvo::windows::CopyrightBridge::staticMetaObject, Match::CallsOnly},
    {"facePanel", &tarvo::windows::FacePanelBridge::staticMetaObject, Match::CallsOnly},
    {"language", &tarvo::windows::SetLanguageBridge::staticMetaObject, Match::CallsOnly},
    {"messageManage", &tarvo::windows::MessageManageBridge::staticMetaObject, Match::CallsOnly},
    {"noRights", &tarvo::windows::NoRightsBridge::staticMetaObject, Match::CallsOnly},
    {"playerDetail", &tarvo::windows::PlayerDetailBridge::staticMetaObject, Match::CallsOnly},
    {"selectForm", &tarvo::windows::SelectFormBridge::staticMetaObject, Match::CallsOnly},
    {"serviceBroadcast", &tarvo::windows::ServiceBroadcastBridge::staticMetaObject, Match::CallsOnly},
    {"serviceDetail", &tarvo::windows::ServiceDetailBridge::staticMetaObject, Match::CallsOnly},
    {"serviceManage", &tarvo::windows::ServiceManageBridge::staticMetaObject, Match::CallsOnly},
    {"showImage", &tarvo::windows::ShowImageBridge::staticMetaObject, Match::CallsOnly},
    {"showPhone", &tarvo::windows::InputTagBridge::staticMetaObject, Match::CallsOnly},
    {"systemConfig", &tarvo::windows::SystemConfigBridge::staticMetaObject, Match::CallsOnly},
    {"updateTips", &tarvo::update::UpdateTipsBridge::staticMetaObject, Match::Exactly},
};

// Libraries copied from npm into the resources: they call no bridge.
const QSet<QString> kLibraries{QStringLiteral("purify.min.js"), QStringLiteral("socket.io.min.js"),
                               QStringLiteral("viewer.min.js")};

// The committed list the page tests build their stand-in bridges from: page -> slot signatures.
QJsonObject committedSlots()
{
    const QJsonDocument document = QJsonDocument::fromJson(fileBytes(sourcePath("tests/support/pageBridges.json")));
    if (!document.isObject())
        qFatal("tests/support/pageBridges.json is not a JSON object");
    return document.object();
}

QStringList signaturesOf(const QMetaObject *bridge)
{
    QStringList signatures;
    for (int i = bridge->methodOffset(); i < bridge->methodCount(); ++i)
        signatures << QString::fromLatin1(bridge->method(i).methodSignature());
    signatures.sort();
    return signatures;
}

QString scriptText(const QString &name)
{
    const QString text = QString::fromUtf8(fileBytes(sourcePath(QStringLiteral("resources/scripts/") + name)));
    if (text.isEmpty())
        qFatal("cannot read resources/scripts/%s", qPrintable(name));
    return text;
}

// The text of every script the page runs, in its order: its <script src> tags resolved to our
// sources (jquery.js is built from jQuery and the shared page script) and its inline scripts.
QStringList pageScripts(const QString &page)
{
    const QString html = QString::fromUtf8(fileBytes(sourcePath(QStringLiteral("resources/pages/%1.html").arg(page))));
    if (html.isEmpty())
        qFatal("cannot read resources/pages/%s.html", qPrintable(page));
    static const QRegularExpression tag(QStringLiteral(R"(<script([^>]*)>([\s\S]*?)</script>)"));
    static const QRegularExpression source(QStringLiteral(R"(\bsrc="([^"]+)\")"));
    QStringList scripts;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        const auto src = source.match(match.captured(1));
        if (!src.hasMatch()) {
            scripts << match.captured(2);
            continue;
        }
        const QString name = src.captured(1).section(QLatin1Char('/'), -1);
        if (name == QLatin1String("jquery.js"))
            scripts << scriptText(QStringLiteral("pageChannel.js")) << scriptText(QStringLiteral("pageHelpers.js"));
        else if (!kLibraries.contains(name))
            scripts << scriptText(name);
    }
    return scripts;
}

// The number of arguments of a call whose argument list starts at `from` (just past its opening
// bracket or the name's closing quote): commas at the call's own level, up to its closing bracket.
int argumentCount(const QString &text, qsizetype from, bool afterFirst)
{
    int depth = 0;
    int commas = 0;
    bool any = afterFirst;
    QChar quote;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == u'\\')
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
        } else if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
        } else if (c == u')' || c == u']' || c == u'}') {
            if (depth-- == 0)
                break;
        } else if (c == u',' && depth == 0) {
            ++commas;
        }
        if (!c.isSpace())
            any = true;
    }
    return afterFirst ? commas : (any ? commas + 1 : 0);
}

// name -> argument counts of every bridge call in the scripts, in each style the pages use:
// callSlot('name', a, b) and the pages' own call('name', ...) helpers; toSlot('name') and
// toSlotBase64('name') of the protocol page's routing table; and direct calls on the bridge,
// mainWindowObject.name(...), bridge.name(...), bridge().name(...), and on a local name given it.
QHash<QString, QSet<int>> bridgeCalls(const QStringList &scripts)
{
    static const QRegularExpression named(QStringLiteral(R"((?<![\w.])(?:callSlot|call)\('(\w+)')"));
    static const QRegularExpression routed(QStringLiteral(R"((?<![\w.])toSlot(?:Base64)?\('(\w+)'\))"));
    static const QRegularExpression alias(QStringLiteral(
        R"(\bvar (\w+) = (?:global\.|window\.)?(?:mainWindowObject|bridge\(\)|windowBridge\(\))(?![\w.(]))"));
    QHash<QString, QSet<int>> calls;
    for (const QString &text : scripts) {
        for (auto it = named.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            calls[match.captured(1)].insert(argumentCount(text, match.capturedEnd(), true));
        }
        for (auto it = routed.globalMatch(text); it.hasNext();)
            calls[it.next().captured(1)].insert(1);
        QStringList receivers{QStringLiteral("mainWindowObject"), QStringLiteral("bridge"),
                              QStringLiteral(R"(bridge\(\))"), QStringLiteral(R"(windowBridge\(\))")};
        for (auto it = alias.globalMatch(text); it.hasNext();)
            receivers << it.next().captured(1);
        const QRegularExpression direct(QStringLiteral(R"((?<![\w.])(?:%1)\.(\w+)\()").arg(receivers.join(u'|')));
        for (auto it = direct.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            calls[match.captured(1)].insert(argumentCount(text, match.capturedEnd(), false));
        }
    }
    return calls;
}

} // namespace

// Pages reach their window only through the bridge published to them as "mainWindowObject", by
// name: a slot a page calls that its bridge lacks fails silently inside the page, and a slot its
// bridge has that the page never calls is only more for whatever runs in the page to reach. So
// each page's scripts, as its script tags name them, and its bridge must match both ways; and the
// page tests' stand-in bridges, built from tests/support/pageBridges.json, must be the real ones.
class PageBridgesTest : public QObject {
    Q_OBJECT

private slots:
    void everyPageIsListed()
    {
        QStringList pages = QDir(sourcePath("resources/pages")).entryList({QStringLiteral("*.html")});
        for (QString &page : pages)
            page.chop(5);
        QStringList listed;
        for (const auto &row : kPageBridges)
            listed << QString::fromLatin1(row.page);
        pages.sort();
        listed.sort();
        QCOMPARE(listed, pages);
        QStringList committed = committedSlots().keys();
        committed.sort();
        QCOMPARE(committed, pages);
    }

    void bridgeMatchesItsPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<const QMetaObject *>("bridge");
        QTest::addColumn<bool>("exactly");
        for (const auto &row : kPageBridges)
            QTest::newRow(row.page) << QString::fromLatin1(row.page) << row.bridge << (row.match == Match::Exactly);
    }

    void bridgeMatchesItsPage()
    {
        QFETCH(QString, page);
        QFETCH(const QMetaObject *, bridge);
        QFETCH(bool, exactly);

        // Only public slots, nothing inherited but QObject's, no property or signal besides.
        QCOMPARE(bridge->superClass(), &QObject::staticMetaObject);
        QCOMPARE(bridge->propertyCount(), bridge->propertyOffset());
        for (int i = bridge->methodOffset(); i < bridge->methodCount(); ++i) {
            const QMetaMethod method = bridge->method(i);
            const QString signature = QString::fromLatin1(method.methodSignature());
            QVERIFY2(method.methodType() == QMetaMethod::Slot, qPrintable(signature + " is not a slot"));
            QVERIFY2(method.access() == QMetaMethod::Public, qPrintable(signature + " is not public"));
        }

        QStringList committed;
        for (const QJsonValue &slot : committedSlots().value(page).toArray())
            committed << slot.toString();
        committed.sort();
        QCOMPARE(committed, signaturesOf(bridge));

        const QHash<QString, QSet<int>> calls = bridgeCalls(pageScripts(page));
        for (auto it = calls.cbegin(); it != calls.cend(); ++it) {
            for (int arguments : it.value()) {
                bool found = false;
                for (int i = bridge->methodOffset(); i < bridge->methodCount() && !found; ++i) {
                    const QMetaMethod method = bridge->method(i);
                    bool text = true;
                    for (int p = 0; p < method.parameterCount(); ++p)
                        text = text && method.parameterType(p) == QMetaType::QString;
                    found = text && method.name() == it.key().toLatin1() && method.parameterCount() == arguments;
                }
                QVERIFY2(found,
                         qPrintable(QStringLiteral("%1 calls %2 with %3 text arguments; its bridge has no such slot")
                                        .arg(page, it.key())
                                        .arg(arguments)));
            }
        }
        for (int i = bridge->methodOffset(); i < bridge->methodCount() && exactly; ++i) {
            const QMetaMethod method = bridge->method(i);
            const QString name = QString::fromLatin1(method.name());
            QVERIFY2(calls.value(name).contains(method.parameterCount()),
                     qPrintable(QStringLiteral("%1 never calls %2 of its bridge")
                                    .arg(page, QString::fromLatin1(method.methodSignature()))));
        }
    }

    // The reader itself, on the call styles above, so a style it stops seeing fails here.
    void readsEveryCallStyle()
    {
        const QHash<QString, QSet<int>> calls = bridgeCalls({QStringLiteral(R"(
            callSlot('a'); callSlot('b', f(1, 2), [3, 4]); call('c', 'x,y');
            var table = { E: toSlot('d'), F: toSlotBase64('e') };
            mainWindowObject.f(); bridge.g(x, y); bridge().h('1');
            var w = global.mainWindowObject; w.i(a, b, c);
            other.j(1); x.callSlot('k'); something.call('l');
        )")});
        const QHash<QString, QSet<int>> expected{{"a", {0}}, {"b", {2}}, {"c", {1}}, {"d", {1}}, {"e", {1}},
                                                 {"f", {0}}, {"g", {2}}, {"h", {1}}, {"i", {3}}};
        QCOMPARE(calls, expected);
    }
};

QTEST_GUILESS_MAIN(PageBridgesTest)
#include "tst_page_bridges.moc"
