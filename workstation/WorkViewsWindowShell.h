#pragma once

#include "workstation/core/WorkViewsShell.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <array>
#include <functional>

class QFrame;
class QWebEngineProfile;

namespace tarvo::web {
class PageHost;
}

namespace tarvo::workstation {

struct WorkstationForm;
class WorkViewsController;
class WorkViewBridge;

// The main window's side of the views: the four view buttons and frames, the loading frame over
// the work views, and the work views' pages. A work view is the portal's remote page: it lives in
// an off-the-record profile of its own, may not leave the portal, runs no plug-ins and sees only
// its WorkViewBridge. Its page is made the first time the view is opened.
class WorkViewsWindowShell : public QObject, public WorkViewsShell {
    Q_OBJECT
public:
    // What the rights open, and the portal addresses; the window supplies them.
    struct Actions {
        std::function<QString(WorkView)> viewUrl;
        std::function<void()> showNoRights;
        std::function<void()> openServiceOverview;
        std::function<void()> openTransferWindow;
        std::function<void(const QString &playerUid)> openPlayerConversation;
    };

    WorkViewsWindowShell(const WorkstationForm &form, const QUrl &portalBase, Actions actions, QObject *parent);

    // The controller the pages report to; set once, right after both exist.
    void setController(WorkViewsController *controller);

    // The page of a work view, null before its first opening.
    web::PageHost *page(WorkView view) const;

    void showView(WorkView view) override;
    QString workViewUrl(WorkView view) const override;
    void loadWorkView(WorkView view, const QString &url) override;
    web::PageSink *workViewPage(WorkView view) override;
    void showLoading(bool shown) override;
    void showNoRights() override;
    void openServiceOverview() override;
    void openTransferWindow() override;
    void openPlayerConversation(const QString &playerUid) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static int indexOf(WorkView view);
    QFrame *frameOf(WorkView view) const;
    web::PageHost *ensurePage(WorkView view);
    void placeLoadingFrame();

    const WorkstationForm &m_form;
    QUrl m_portalBase;
    Actions m_actions;
    QPointer<WorkViewsController> m_controller;
    QWebEngineProfile *m_profile = nullptr;
    std::array<QPointer<web::PageHost>, 3> m_pages;
    WorkView m_shown = WorkView::Chat;
};

} // namespace tarvo::workstation
