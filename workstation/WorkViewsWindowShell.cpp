/*
 * Manages the job order, check and data work views. Each gets a page, built on first need inside
 * its own frame, and all three share one off-the-record profile; the chat view has no page.
 * showView switches the checked button and the visible frame. A loading frame is laid over the
 * shown work view, and an event filter keeps it in place when that frame moves or is resized. Page
 * readiness and load results are reported to the controller through a QPointer, and the
 * window-side actions are forwarded to optional callbacks.
 */
#include "workstation/WorkViewsWindowShell.h"

#include "web/LockedWebPage.h"
#include "web/PageHost.h"
#include "workstation/WorkstationForm.h"
#include "workstation/core/Logging.h"
#include "workstation/core/WorkViewBridge.h"
#include "workstation/core/WorkViewsController.h"

#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QPushButton>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace tarvo::workstation {

WorkViewsWindowShell::WorkViewsWindowShell(const WorkstationForm &form, const QUrl &portalBase, Actions actions,
                                           QObject *parent)
    : QObject(parent)
    , m_form(form)
    , m_portalBase(portalBase)
    , m_actions(std::move(actions))
    // No storage name: off the record. Nothing the portal sets (cookies, caches, storage) outlives
    // the run or reaches the pages of our own.
    , m_profile(new QWebEngineProfile(this))
{
    // Keeps the cache in memory and cookies for the session only, which matches the off-the-record
    // profile.
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // The event filter lets placeLoadingFrame follow resizes and moves of whichever work view
    // frame is shown.
    for (QFrame *frame : {m_form.orderFrame, m_form.checkFrame, m_form.dataFrame})
        frame->installEventFilter(this);
}

// Must be called before a page is built. ensurePage captures the controller at build time, for the
// page's bridge and for the load callbacks, so a page built earlier keeps a null controller.
void WorkViewsWindowShell::setController(WorkViewsController *controller)
{
    m_controller = controller;
}

// Gives the view's slot in m_pages: JobOrder is 0, Check 1 and Data 2. Chat gives -1, meaning it
// has no page.
int WorkViewsWindowShell::indexOf(WorkView view)
{
    switch (view) {
    case WorkView::JobOrder:
        return 0;
    case WorkView::Check:
        return 1;
    case WorkView::Data:
        return 2;
    case WorkView::Chat:
        break;
    }
    return -1;
}

// Chat, and any value not listed, falls through to the chat frame.
QFrame *WorkViewsWindowShell::frameOf(WorkView view) const
{
    switch (view) {
    case WorkView::JobOrder:
        return m_form.orderFrame;
    case WorkView::Check:
        return m_form.checkFrame;
    case WorkView::Data:
        return m_form.dataFrame;
    case WorkView::Chat:
        break;
    }
    return m_form.chatFrame;
}

// Null for Chat and for a view whose page has not been built yet. This call never builds a page.
web::PageHost *WorkViewsWindowShell::page(WorkView view) const
{
    const int at = indexOf(view);
    return at < 0 ? nullptr : m_pages[std::size_t(at)].data();
}

// For example, showView(Check) checks only the check button, shows only the check frame and moves
// the loading frame over it without showing it. showView(Chat) hides the loading frame instead.
void WorkViewsWindowShell::showView(WorkView view)
{
    m_shown = view;
    const struct {
        WorkView view;
        QPushButton *button;
    } buttons[] = {{WorkView::Chat, m_form.chatViewButton},
                   {WorkView::JobOrder, m_form.gongdanViewButton},
                   {WorkView::Check, m_form.checkViewButton},
                   {WorkView::Data, m_form.dataViewButton}};
    for (const auto &entry : buttons) {
        entry.button->setChecked(entry.view == view);
        frameOf(entry.view)->setVisible(entry.view == view);
    }
    if (view == WorkView::Chat)
        m_form.loadFrame->hide();
    else
        placeLoadingFrame();
}

// Returns an empty string when no viewUrl callback was supplied.
QString WorkViewsWindowShell::workViewUrl(WorkView view) const
{
    return m_actions.viewUrl ? m_actions.viewUrl(view) : QString();
}

// The first call for a work view builds its page, adds it to the view's frame, sets the portal
// base and publishes the bridge; later calls return the stored page. Chat returns null.
web::PageHost *WorkViewsWindowShell::ensurePage(WorkView view)
{
    const int at = indexOf(view);
    if (at < 0)
        return nullptr;
    if (m_pages[std::size_t(at)])
        return m_pages[std::size_t(at)];

    QFrame *frame = frameOf(view);
    auto *host = new web::PageHost(frame, new web::LockedWebPage(m_profile, nullptr));
    frame->layout()->addWidget(host->view());
    host->setWorkView(m_portalBase);
    // The portal's page sees two slots of the window, for this view.
    host->publish(new WorkViewBridge(m_controller, view, host));
    // A QPointer copy, so callbacks that arrive after the controller is gone do nothing.
    QPointer<WorkViewsController> controller = m_controller;
    connect(host, &web::PageHost::ready, this, [controller, view] {
        if (controller)
            controller->workViewReady(view);
    });
    // A load that another load replaced is stopped, not failed: only real ends count.
    connect(host->page(), &QWebEnginePage::loadingChanged, this, [controller, view](const QWebEngineLoadingInfo &info) {
        if (!controller)
            return;
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
            controller->workViewLoaded(view, true);
        else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            controller->workViewLoaded(view, false);
    });
    m_pages[std::size_t(at)] = host;
    return host;
}

void WorkViewsWindowShell::loadWorkView(WorkView view, const QString &url)
{
    web::PageHost *host = ensurePage(view);
    if (!host)
        return;
    // When load returns false, nothing is loaded. The controller is told the load failed, so it
    // does not keep waiting for a result.
    if (!host->load(QUrl(url))) {
        // Logged by the page without the address (it carries the token).
        qCWarning(lcWorkstation) << "a work view's address is outside the web portal; nothing was loaded";
        if (m_controller)
            m_controller->workViewLoaded(view, false);
    }
}

web::PageSink *WorkViewsWindowShell::workViewPage(WorkView view)
{
    return page(view);
}

void WorkViewsWindowShell::showLoading(bool shown)
{
    // Shown only over a work view. In the chat view a request to show just hides it. raise keeps
    // it above the page's view.
    if (shown && m_shown != WorkView::Chat) {
        placeLoadingFrame();
        m_form.loadFrame->show();
        m_form.loadFrame->raise();
    } else {
        m_form.loadFrame->hide();
    }
}

void WorkViewsWindowShell::placeLoadingFrame()
{
    // Over the whole of the shown work view's frame.
    if (QFrame *frame = frameOf(m_shown); frame && m_shown != WorkView::Chat)
        m_form.loadFrame->setGeometry(frame->geometry());
}

// Reacts only to the shown frame's resize and move events, and then passes the event on unchanged.
bool WorkViewsWindowShell::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && watched == frameOf(m_shown))
        placeLoadingFrame();
    return QObject::eventFilter(watched, event);
}

// Each action callback is optional; an empty one is skipped.
void WorkViewsWindowShell::showNoRights()
{
    if (m_actions.showNoRights)
        m_actions.showNoRights();
}

void WorkViewsWindowShell::openServiceOverview()
{
    if (m_actions.openServiceOverview)
        m_actions.openServiceOverview();
}

void WorkViewsWindowShell::openTransferWindow()
{
    if (m_actions.openTransferWindow)
        m_actions.openTransferWindow();
}

void WorkViewsWindowShell::openPlayerConversation(const QString &playerUid)
{
    if (m_actions.openPlayerConversation)
        m_actions.openPlayerConversation(playerUid);
}

} // namespace tarvo::workstation
