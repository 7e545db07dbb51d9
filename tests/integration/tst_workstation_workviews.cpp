#include "login/LoginPanel.h"
#include "support/BackendProcess.h"
#include "support/WebTest.h"
#include "support/desk/SignedInDesk.h"
#include "web/PageHost.h"
#include "windows/TvMessageBox.h"
#include "workstation/SessionsController.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/WorkViewsController.h"
#include "workstation/WorkViewsWindowHost.h"
#include "workstation/WorkstationController.h"
#include "workstation/WorkstationForm.h"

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
        const tarvo::Status started = m_backend.start();
        QVERIFY2(started, qPrintable(started.error()));

        m_desk.open(backendSettings(m_backend), m_dir.path());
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
        web::PageHost *page = window()->workViewsHost()->page(WorkView(view));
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
        web::PageHost *page = window()->workViewsHost()->page(WorkView::JobOrder);
        QTest::mouseClick(form().gongdanViewButton, Qt::LeftButton);
        evaluate(page->page(), QStringLiteral("window.markedBeforeReload = 1"));
        QTest::mouseClick(form().gongdanViewButton, Qt::LeftButton);
        QVERIFY(form().loadFrame->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(page->isReady() && !form().loadFrame->isVisible(), kPageLoadMs);
        QCOMPARE(pageText(page, QStringLiteral("String(window.markedBeforeReload)")), QStringLiteral("undefined"));
    }

    // "联系玩家" on a job order: the chat view comes back and the player's conversation opens.
    void contactingAPlayerOpensTheConversation()
    {
        web::PageHost *page = window()->workViewsHost()->page(WorkView::JobOrder);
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
        window()->openServiceManageClick();
        QTRY_VERIFY_WITH_TIMEOUT(shownTopLevel(QStringLiteral("NoRights")), 5000);
        shownTopLevel(QStringLiteral("NoRights"))->hide();
        QCOMPARE(window()->workViews().currentView(), WorkView::Chat);
    }
};

TARVO_WEB_TEST_MAIN(WorkstationWorkViewsTest)
#include "tst_workstation_workviews.moc"
