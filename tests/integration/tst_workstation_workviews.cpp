#include "login/LoginPanel.h"
#include "support/BackendProcess.h"
#include "support/WebTest.h"
#include "support/desk/SignedInDesk.h"
#include "web/PageHost.h"
#include "windows/dialogs/TvMessageBox.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/WorkViewsWindowShell.h"
#include "workstation/WorkstationForm.h"
#include "workstation/core/SessionsController.h"
#include "workstation/core/WorkViewsController.h"
#include "workstation/core/WorkstationController.h"

#include <QFrame>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

using namespace tarvo;
using namespace tarvo::workstation;

namespace {

// The slots a page sees on its mainWindowObject, sorted, joined by ",": the functions of the object
// without the channel's own helpers, QObject's deleteLater and the same slots by signature.
const char *const kBridgeFunctions =
    "var channelOwn = ['deleteLater', 'propertyUpdate', 'signalEmitted', 'unwrapProperties', 'unwrapQObject'];"
    "Object.keys(window.mainWindowObject || {}).filter(function (k) {"
    "  return typeof window.mainWindowObject[k] === 'function' && k.indexOf('(') < 0 && channelOwn.indexOf(k) < 0;"
    "}).sort().join(',')";
// Slots of the main window's own bridge that a work view must not reach.
const char *const kWindowSlots = "['localGetPlayer', 'showMessageSlots', 'checkAuthSuccess', 'imCreateService',"
                                 " 'openConfigPanel'].filter(function (k) { return k in window.mainWindowObject; })"
                                 ".join(',')";

QWidget *shownTopLevel(const QString &objectName)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

// The portal's work views inside the main window against the reference back end: each loads, its
// loading frame goes when the page reports, the job order page contacts a player in the chat view,
// and a company whose plan lacks the views gets the no-rights window instead.
class WorkstationWorkViewsTest : public QObject {
    Q_OBJECT

    BackendProcess m_backend;
    QTemporaryDir m_dir;
    SignedInDesk m_desk;

    TarvoDesk_Service *window() const { return m_desk.window(); }
    const WorkstationForm &form() const { return window()->form(); }

    // Which view the buttons and frames show: the one checked button, and the frames shown.
    QString shownView() const
    {
        const WorkstationForm &f = form();
        QStringList shown;
        const struct {
            const char *name;
            QPushButton *button;
            QFrame *frame;
        } views[] = {{"chat", f.chatViewButton, f.chatFrame},
                     {"orders", f.gongdanViewButton, f.orderFrame},
                     {"checks", f.checkViewButton, f.checkFrame},
                     {"data", f.dataViewButton, f.dataFrame}};
        for (const auto &view : views) {
            if (view.button->isChecked())
                shown << QLatin1String(view.name) + QStringLiteral(" checked");
            if (view.frame->isVisible())
                shown << QLatin1String(view.name) + QStringLiteral(" shown");
        }
        return shown.join(QLatin1Char(','));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const tarvo::Status started = m_desk.startOn(m_backend, m_dir.path());
        QVERIFY2(started, qPrintable(started.error()));
        QVERIFY(m_desk.signIn(QStringLiteral("boss"), QStringLiteral("boss123")));
    }

    void cleanupTestCase() { m_desk.close(); }

    // Each view as boss: its button alone checked, its frame alone shown, the loading frame over it
    // until the page reports; a remote page that sees two slots of the window, in a profile of its
    // own without plug-ins.
    void eachWorkViewLoadsAndReports_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("content");
        QTest::newRow("job orders") << "gongdanViewButton" << int(WorkView::JobOrder) << "orders checked,orders shown"
                                    << "事件工单";
        QTest::newRow("checks") << "checkViewButton" << int(WorkView::Check) << "checks checked,checks shown"
                                << "质检";
        QTest::newRow("data") << "dataViewButton" << int(WorkView::Data) << "data checked,data shown"
                              << "累计完成";
    }

    void eachWorkViewLoadsAndReports()
    {
        QFETCH(QString, button);
        QFETCH(int, view);
        QFETCH(QString, shown);
        QFETCH(QString, content);
        QTest::mouseClick(window()->findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(shownView(), shown);
        QVERIFY(form().loadFrame->isVisible());
        web::PageHost *page = window()->workViewsShell()->page(WorkView(view));
        QVERIFY(page);
        QVERIFY(waitPageReady(page));
        QTRY_VERIFY_WITH_TIMEOUT(!form().loadFrame->isVisible(), kPageLoadMs);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(page, QStringLiteral("document.body.innerText")).contains(content),
                                 kAnswerMs);

        QCOMPARE(pageText(page, QLatin1String(kBridgeFunctions)),
                 QStringLiteral("concatPlayFromGongdan,showWaitStatus"));
        QCOMPARE(pageText(page, QLatin1String(kWindowSlots)), QString());
        QVERIFY(page->page()->profile()->isOffTheRecord());
        QVERIFY(page->page()->profile() != window()->actionCenterPage()->page()->profile());
        QVERIFY(!page->page()->settings()->testAttribute(QWebEngineSettings::PluginsEnabled));
        // Locked to the portal: a link elsewhere leaves the page where it is.
        const QUrl at = page->page()->url();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^navigation to .* refused")));
        evaluate(page->page(),
                 QStringLiteral("window.location.href = '%1player/'").arg(m_backend.serviceBaseUrl().toString()));
        QTest::qWait(500);
        QCOMPARE(page->page()->url(), at);
        QCOMPARE(window()->workViews().currentView(), WorkView(view));
    }

    // The same button again loads the page again, with the loading frame until it reports.
    void aSecondPressReloads()
    {
        web::PageHost *page = window()->workViewsShell()->page(WorkView::JobOrder);
        QTest::mouseClick(form().gongdanViewButton, Qt::LeftButton);
        evaluate(page->page(), QStringLiteral("window.markedBeforeReload = 1"));
        QTest::mouseClick(form().gongdanViewButton, Qt::LeftButton);
        QVERIFY(form().loadFrame->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(page->isReady() && !form().loadFrame->isVisible(), kPageLoadMs);
        QCOMPARE(pageText(page, QStringLiteral("String(window.markedBeforeReload)")), QStringLiteral("undefined"));
    }

    // A job order filed from the chat's form carries its category's id; the view names the category.
    // Every heading and text cell is one line in the main window's width: a long text ends in an
    // ellipsis and its tool tip holds it whole.
    void jobOrdersShowCategoryNamesOnOneLine()
    {
        QTest::mouseClick(form().gongdanViewButton, Qt::LeftButton);
        web::PageHost *page = window()->workViewsShell()->page(WorkView::JobOrder);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->isReady() && !form().loadFrame->isVisible(), kPageLoadMs);
        const QString description =
            QStringLiteral("按类别编号提交的工单，描述很长很长很长很长很长很长很长很长很长很长很长很长很长");
        evaluate(page->page(),
                 QStringLiteral("(function () { var base = location.pathname.replace(/\\/portal\\/.*$/, '/');"
                                "  var body = new URLSearchParams({ format: 'json', uid: Portal.params.get('uid'),"
                                "    token: Portal.params.get('token'), productCode: 'dragon',"
                                "    playerUid: 'dragon___ios___90001', questionType: '111', questionDesc: '%1' });"
                                "  window.filed = 'pending';"
                                "  fetch(base + 'api/addWorkJob', { method: 'POST', body: body })"
                                "    .then(function (r) { return r.json(); })"
                                "    .then(function (a) { window.filed = String(a.result); }); return true; })()")
                     .arg(description));
        QTRY_COMPARE_WITH_TIMEOUT(pageText(page, QStringLiteral("String(window.filed)")), QStringLiteral("true"),
                                  kAnswerMs);

        QTest::mouseClick(form().gongdanViewButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page->isReady() && !form().loadFrame->isVisible(), kPageLoadMs);
        const QString row =
            QStringLiteral("Array.prototype.find.call(document.querySelectorAll('#list tr'), function (r) {"
                           "  return r.cells[4].textContent === '%1'; })")
                .arg(description);
        QTRY_COMPARE_WITH_TIMEOUT(pageText(page, QStringLiteral("String(!!%1)").arg(row)), QStringLiteral("true"),
                                  kAnswerMs);
        QCOMPARE(pageText(page, row + QStringLiteral(".cells[3].textContent")), QStringLiteral("充值未到账"));
        const QString descriptionCell = row + QStringLiteral(".cells[4].querySelector('.cell')");
        QCOMPARE(pageText(page, descriptionCell + QStringLiteral(".title")), description);
        QCOMPARE(pageText(page, QStringLiteral("String(%1.scrollWidth > %1.clientWidth)").arg(descriptionCell)),
                 QStringLiteral("true"));

        // Texts laid out on more than one line: their range has boxes at more than one height.
        const QString wrapped =
            QStringLiteral("Array.prototype.filter.call(document.querySelectorAll('th, #list .cell'), function (e) {"
                           "  var range = document.createRange(); range.selectNodeContents(e);"
                           "  var tops = new Set(Array.prototype.map.call(range.getClientRects(), function (r) {"
                           "    return Math.round(r.top); }));"
                           "  return tops.size > 1; }).map(function (e) { return e.textContent; }).join('|')");
        QCOMPARE(pageText(page, wrapped), QString());
    }

    // "联系玩家" on a job order: the chat view comes back and the player's conversation opens.
    void contactingAPlayerOpensTheConversation()
    {
        web::PageHost *page = window()->workViewsShell()->page(WorkView::JobOrder);
        QTRY_VERIFY_WITH_TIMEOUT(
            pageText(page, QStringLiteral("String(document.querySelectorAll('#list button').length)")).toInt() > 0,
            kAnswerMs);
        const int before = window()->sessions().sessions().size();
        QVERIFY(clickInPage(page, QStringLiteral("#list button")));
        QTRY_COMPARE_WITH_TIMEOUT(shownView(), QStringLiteral("chat checked,chat shown"), kAnswerMs);
        QTRY_VERIFY_WITH_TIMEOUT(window()->sessions().sessions().size() > before, kAnswerMs);
        // The conversation opened is the player's, and it is the one selected.
        QTRY_VERIFY_WITH_TIMEOUT(PlayerRecord::isPlayerUid(window()->sessions().currentSession().uid), kAnswerMs);
        QVERIFY(window()->sessions().sessions().contains(window()->sessions().currentSession().uid));
    }

    // A company without job orders and checks: the no-rights window, and the chat view stays.
    void withoutTheFeatureTheChatViewStays()
    {
        window()->changeAccountSlot();
        windows::TvMessageBox::instance()->okClick();
        QTRY_VERIFY_WITH_TIMEOUT(m_desk.panel().isVisible(), 5000);
        QVERIFY(m_desk.signIn(QStringLiteral("carol"), QStringLiteral("carol123")));
        QCOMPARE(window()->controller().agent().username, QStringLiteral("carol"));

        for (QPushButton *button : {form().gongdanViewButton, form().checkViewButton}) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(shownView(), QStringLiteral("chat checked,chat shown"));
            QVERIFY(!form().loadFrame->isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(shownTopLevel(QStringLiteral("NoRights")), 5000);
            shownTopLevel(QStringLiteral("NoRights"))->hide();
        }
        // The overview is refused the same way, before its tool right is looked at.
        window()->workViews().openServiceManage();
        QTRY_VERIFY_WITH_TIMEOUT(shownTopLevel(QStringLiteral("NoRights")), 5000);
        shownTopLevel(QStringLiteral("NoRights"))->hide();
        QCOMPARE(window()->workViews().currentView(), WorkView::Chat);
    }
};

TARVO_WEB_TEST_MAIN(WorkstationWorkViewsTest)
#include "tst_workstation_workviews.moc"
