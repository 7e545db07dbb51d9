// The portal's work views inside the main window (job orders, checks, figures and the loading
// frame over them), the action centre's system panel, and the no-rights window a company without
// job orders gets. Runs the reference back end and signs in as boss, then as carol.
#include "support/BackendProcess.h"
#include "support/ScreenShot.h"
#include "support/desk/SignedInDesk.h"

#include "common/Base64.h"
#include "login/LoginPanel.h"
#include "web/PageHost.h"
#include "web/WebEngineSetup.h"
#include "web/base/PageCall.h"
#include "windows/dialogs/TvMessageBox.h"
#include "workstation/TarvoDesk_Service.h"
#include "workstation/WorkViewsWindowShell.h"
#include "workstation/WorkstationForm.h"
#include "workstation/core/WorkViewsController.h"
#include "workstation/core/WorkstationController.h"

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::workstation;

namespace {

bool waitFor(const std::function<bool()> &condition, int ms = 45000)
{
    return QTest::qWaitFor(condition, ms);
}

const char *const kMembers = R"([
 {"uid":"10001","nickName":"老板","username":"boss","avatarUrl":"","userStatus":1},
 {"uid":"10002","nickName":"小爱","username":"alice","avatarUrl":"","userStatus":2},
 {"uid":"10003","nickName":"小博","username":"bob","avatarUrl":"","userStatus":1},
 {"uid":"10005","nickName":"大卫","username":"dave","avatarUrl":"","userStatus":2}])";

// The company notice and the sign-in reminder open some seconds after the sign-in; they are not
// what these pictures show.
void hideNotice()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("CenterTips"))
            w->hide();
    windows::TvMessageBox::instance()->hide();
}

} // namespace

int main(int argc, char **argv)
{
    web::prepareWebEngine();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    BackendProcess backend;
    SignedInDesk desk;
    const Status started = desk.startOn(backend, dir.path());
    if (!started) {
        qWarning("screens: the back end did not start: %s", qPrintable(started.error()));
        return 1;
    }
    if (!desk.signIn(QStringLiteral("boss"), QStringLiteral("boss123"))) {
        qWarning("boss was not signed in");
        return 1;
    }
    TarvoDesk_Service &window = *desk.window();
    const WorkstationForm &form = window.form();
    bool ok = true;

    // The system panel as the group's list and the company notice fill it.
    window.actionCenterPage()->call(
        web::PageCall(QStringLiteral("updateServiceMember")).literal(base64EncodeText(QString::fromUtf8(kMembers))));
    waitFor([&] { return false; }, 1500); // the notice arrives after the lists
    ok &= screens::saveScreen(&window, QStringLiteral("workstation-systempanel"), 1200);

    const struct {
        QPushButton *button;
        WorkView view;
        const char *name;
    } views[] = {{form.gongdanViewButton, WorkView::JobOrder, "workviews-orders"},
                 {form.checkViewButton, WorkView::Check, "workviews-checks"},
                 {form.dataViewButton, WorkView::Data, "workviews-data"}};
    for (const auto &view : views) {
        QTest::mouseClick(view.button, Qt::LeftButton);
        if (!waitFor([&] {
                web::PageHost *page = window.workViewsShell()->page(view.view);
                return page && page->isReady() && !form.loadFrame->isVisible();
            })) {
            qWarning("%s did not load", view.name);
            ok = false;
        }
        hideNotice();
        ok &= screens::saveScreen(&window, QLatin1String(view.name), 1200);
    }
    window.workViewsShell()->showLoading(true);
    hideNotice();
    ok &= screens::saveScreen(&window, QStringLiteral("workviews-loading"), 600);
    window.workViews().changeToChatView();

    window.changeAccountSlot();
    windows::TvMessageBox::instance()->okClick();
    waitFor([&] { return desk.panel().isVisible(); }, 5000);
    if (!desk.signIn(QStringLiteral("carol"), QStringLiteral("carol123"))) {
        qWarning("carol was not signed in");
        return 1;
    }
    QTest::mouseClick(form.gongdanViewButton, Qt::LeftButton);
    QWidget *noRights = nullptr;
    waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("NoRights") && w->isVisible())
                noRights = w;
        return noRights != nullptr;
    });
    ok &= noRights && screens::saveScreen(noRights, QStringLiteral("workviews-norights"), 1200);
    ok &= screens::saveScreen(&window, QStringLiteral("workviews-refused"), 400);
    desk.close();
    return ok ? 0 : 1;
}
