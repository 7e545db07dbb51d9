#include "support/workstation/WorkstationFakes.h"

#include "common/Base64.h"
#include "workstation/core/WorkViewsController.h"
#include "workstation/core/WorkstationController.h"

#include <QRegularExpression>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::workstation;
using namespace tarvo::workstation::fakes;

namespace {

struct Fixture {
    RecordedPage protocol, userList, chat, actionCenter;
    RecordedShell shell;
    RecordedWorkViews views;
    WorkstationController workstation;
    WorkViewsController controller;

    Fixture()
        : workstation(WorkstationPages{&protocol, &userList, &chat, &actionCenter}, shell, {})
        , controller(workstation, views)
    {}

    // What one press did, as the recorded words joined by "|"; the record starts empty again.
    template <typename Press>
    QString after(Press press)
    {
        views.done.clear();
        press();
        const QString done = views.done.join(QLatin1Char('|'));
        views.done.clear();
        return done;
    }
};

const QString kOrdersOpen = QStringLiteral("view orders|load portal/orders|loading");
const QString kChecksOpen = QStringLiteral("view checks|load portal/checks|loading");
const QString kRefused = QStringLiteral("view chat|loaded|no rights");

// The rights object the action centre got, as JSON text.
QString rightListOf(const RecordedPage &page)
{
    static const QRegularExpression call(QStringLiteral("^setRightList\\('([^']*)'\\)$"));
    for (const QString &script : page.scripts) {
        const QRegularExpressionMatch match = call.match(script);
        if (match.hasMatch())
            return base64DecodeText(match.captured(1)).value_or(QStringLiteral("not Base64"));
    }
    return QStringLiteral("no call");
}

} // namespace

class WorkViewsTest : public QObject {
    Q_OBJECT

private slots:
    // Each agent's rights, and what every gated path then does: the two work views with a feature
    // right, the overview (feature first and visible, tool right second and silent), the transfer
    // tool, and the rights object of the action centre.
    void rightsDecideViewsAndWindows_data()
    {
        QTest::addColumn<QString>("isTopUser");
        QTest::addColumn<QStringList>("rightArray");
        QTest::addColumn<QStringList>("features"); // code=value
        QTest::addColumn<QString>("orders");
        QTest::addColumn<QString>("checks");
        QTest::addColumn<QString>("overview");
        QTest::addColumn<QString>("transfer");
        QTest::addColumn<QString>("rightList");

        const QStringList allOn{
            QStringLiteral("service@supportOrder=1"), QStringLiteral("service@supportServiceCheck=1"),
            QStringLiteral("service@serviceManageViews=1"), QStringLiteral("service@supportChangeService=1")};
        QStringList allOff = allOn;
        allOff.replaceInStrings(QStringLiteral("=1"), QStringLiteral("=0"));

        QTest::newRow("top user without a right list, every feature")
            << "1" << QStringList() << allOn << kOrdersOpen << kChecksOpen << "overview"
            << "transfer"
            << R"({"seeServiceManage":true,"useOrder":"1"})";
        QTest::newRow("top user, every feature 0")
            << "1" << QStringList() << allOff << kRefused << kRefused << kRefused << "no rights"
            << R"({"seeServiceManage":true,"useOrder":"0"})";
        QTest::newRow("the overview tool right, no feature at all")
            << "0" << QStringList{QStringLiteral("tools@seeServiceManage")} << QStringList() << kRefused << kRefused
            << kRefused << "no rights"
            << R"({"seeServiceManage":true,"useOrder":"0"})";
        QTest::newRow("the overview feature without the tool right: silent")
            << "" << QStringList{QStringLiteral("tools@clickGetPlayer")}
            << QStringList{QStringLiteral("service@serviceManageViews=1"), QStringLiteral("service@supportOrder=2")}
            << kOrdersOpen << kRefused << ""
            << "no rights"
            << R"({"seeServiceManage":false,"useOrder":"2"})";
    }

    void rightsDecideViewsAndWindows()
    {
        QFETCH(QString, isTopUser);
        QFETCH(QStringList, rightArray);
        QFETCH(QStringList, features);
        Fixture f;
        api::AgentRecord agent;
        agent.uid = QStringLiteral("s-1");
        agent.isTopUser = isTopUser;
        agent.rightArray = rightArray;
        f.workstation.setAgent(agent);
        QMap<QString, QString> rights;
        for (const QString &feature : std::as_const(features))
            rights.insert(feature.section(QLatin1Char('='), 0, 0), feature.section(QLatin1Char('='), 1));
        f.workstation.setFeatureRights(rights);

        QTEST(f.after([&] { f.controller.changeToJobOrderView(); }), "orders");
        QTEST(f.after([&] { f.controller.changeToCheckView(); }), "checks");
        QTEST(f.after([&] { f.controller.openServiceManage(); }), "overview");
        QTEST(f.after([&] { f.controller.transferPressed(); }), "transfer");
        // The data view is never refused.
        QCOMPARE(f.after([&] { f.controller.changeToDataView(); }),
                 QStringLiteral("view data|load portal/data|loading"));

        f.workstation.actionCenterReady(QStringLiteral("[]"));
        QTEST(rightListOf(f.actionCenter), "rightList");
    }

    // Every press loads again and shows the loading frame; the job order and check pages are told
    // to load their data once connected and hide the frame themselves, the data view hides it when
    // its page has loaded, and a failed load hides it at once.
    void workViewsLoadAndReport()
    {
        Fixture f;
        f.workstation.setFeatureRights({{QStringLiteral("service@supportOrder"), QStringLiteral("1")}});

        QCOMPARE(f.after([&] { f.controller.changeToJobOrderView(); }), kOrdersOpen);
        QCOMPARE(f.after([&] { f.controller.workViewLoaded(WorkView::JobOrder, true); }), QString());
        f.controller.workViewReady(WorkView::JobOrder);
        QCOMPARE(f.views.jobOrderPage.scripts, QStringList{QStringLiteral("beginLoadData()")});
        QCOMPARE(f.after([&] { f.controller.showWaitStatus(WorkView::JobOrder, QStringLiteral("1")); }),
                 QStringLiteral("loading"));
        QCOMPARE(f.after([&] { f.controller.showWaitStatus(WorkView::JobOrder, QStringLiteral("0")); }),
                 QStringLiteral("loaded"));
        QCOMPARE(f.after([&] { f.controller.showWaitStatus(WorkView::JobOrder, QStringLiteral("")); }),
                 QStringLiteral("loaded"));
        // Pressed again while current: loaded again, the frame shown until the page reports.
        QCOMPARE(f.after([&] { f.controller.changeToJobOrderView(); }), kOrdersOpen);
        QCOMPARE(f.after([&] { f.controller.workViewLoaded(WorkView::JobOrder, false); }), QStringLiteral("loaded"));

        QCOMPARE(f.after([&] { f.controller.changeToDataView(); }),
                 QStringLiteral("view data|load portal/data|loading"));
        QCOMPARE(f.after([&] { f.controller.changeToDataView(); }),
                 QStringLiteral("view data|load portal/data|loading"));
        f.controller.workViewReady(WorkView::Data);
        QVERIFY(f.views.dataPage.scripts.isEmpty()); // the data page is not told anything
        // The job order page, left behind, decides nothing about the frame over the data view.
        QCOMPARE(f.after([&] { f.controller.showWaitStatus(WorkView::JobOrder, QStringLiteral("1")); }), QString());
        QCOMPARE(f.after([&] { f.controller.workViewLoaded(WorkView::JobOrder, false); }), QString());
        QCOMPARE(f.after([&] { f.controller.workViewLoaded(WorkView::Data, true); }), QStringLiteral("loaded"));
        QCOMPARE(f.controller.currentView(), WorkView::Data);

        QCOMPARE(f.after([&] { f.controller.changeToChatView(); }), QStringLiteral("view chat|loaded"));
        QCOMPARE(f.after([&] { f.controller.showWaitStatus(WorkView::Data, QStringLiteral("1")); }), QString());
        QCOMPARE(f.controller.currentView(), WorkView::Chat);
    }

    // A work view contacts players only: the conversation opens in the chat view; anything else
    // (an agent, the group chat, a damaged uid) is refused with a warning.
    void contactingAPlayerOpensTheChatView()
    {
        Fixture f;
        f.controller.changeToDataView();
        QCOMPARE(f.after([&] { f.controller.concatPlayFromGongdan(QStringLiteral("dragon___ios___90001")); }),
                 QStringLiteral("view chat|loaded|open dragon___ios___90001"));
        f.controller.changeToDataView();
        for (const char *uid : {"s-100", "system", "dragon___ios", "dragon______1", "a___b___c___d", ""}) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a player uid")));
            QCOMPARE(f.after([&] { f.controller.concatPlayFromGongdan(QLatin1String(uid)); }), QString());
        }
        QCOMPARE(f.controller.currentView(), WorkView::Data);
    }
};

QTEST_GUILESS_MAIN(WorkViewsTest)
#include "tst_workstation_workviews.moc"
