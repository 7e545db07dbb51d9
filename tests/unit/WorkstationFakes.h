#pragma once

// Recording stand-ins for what the workstation's controllers talk to: the pages and the window.

#include "web/PageCall.h"
#include "web/PageSink.h"
#include "workstation/WorkViewsShell.h"
#include "workstation/WorkstationShell.h"

#include <QStringList>

namespace tarvo::workstation::fakes {

// One page: the script texts it was sent, in order; askPage answers with `answer`.
struct RecordedPage : web::PageSink {
    QStringList scripts;
    QString answer;
    void callPage(const web::PageCall &call) override { scripts << call.script(); }
    void askPage(const web::PageCall &call, std::function<void(const QString &)> onResult) override
    {
        scripts << call.script();
        onResult(answer);
    }
};

// The window around the controllers: what it was asked to do, in order, as short words.
struct RecordedShell : WorkstationShell {
    QStringList done;
    void showUserIcon(const QString &picture) override { done << QStringLiteral("icon ") + picture; }
    void showWindow() override { done << QStringLiteral("show"); }
    void hideWindow() override { done << QStringLiteral("hide"); }
    void showTrayIcon() override { done << QStringLiteral("tray"); }
    void hideTrayIcon() override { done << QStringLiteral("hide tray"); }
    void removeTrayIcon() override { done << QStringLiteral("remove tray"); }
    void startUiLoadCheck() override {}
    void stopUiLoadCheck() override {}
    void askQuestion(const QString &text, int code) override
    {
        done << QStringLiteral("ask %1 %2").arg(code).arg(text);
    }
    void showCloseConfirm(const QString &needSign) override { done << QStringLiteral("confirm close ") + needSign; }
    void unloadProtocolPage() override { done << QStringLiteral("unload protocol"); }
    void quitApplication() override { done << QStringLiteral("quit"); }
    bool serviceOverviewVisible() const override { return false; }
    void openColleagueConversation(const QString &uid, const QString &) override
    {
        done << QStringLiteral("open colleague ") + uid;
    }
};

// The views and the windows rights open: what was asked, in order, as short words; each work view
// has a recorded page of its own.
struct RecordedWorkViews : WorkViewsShell {
    QStringList done;
    RecordedPage jobOrderPage, checkPage, dataPage;
    static QString nameOf(WorkView view)
    {
        switch (view) {
        case WorkView::Chat:
            return QStringLiteral("chat");
        case WorkView::JobOrder:
            return QStringLiteral("orders");
        case WorkView::Check:
            return QStringLiteral("checks");
        case WorkView::Data:
            return QStringLiteral("data");
        }
        return {};
    }
    void showView(WorkView view) override { done << QStringLiteral("view ") + nameOf(view); }
    QString workViewUrl(WorkView view) const override { return QStringLiteral("portal/") + nameOf(view); }
    void loadWorkView(WorkView, const QString &url) override { done << QStringLiteral("load ") + url; }
    web::PageSink *workViewPage(WorkView view) override
    {
        switch (view) {
        case WorkView::JobOrder:
            return &jobOrderPage;
        case WorkView::Check:
            return &checkPage;
        case WorkView::Data:
            return &dataPage;
        default:
            return nullptr;
        }
    }
    void showLoading(bool shown) override { done << (shown ? QStringLiteral("loading") : QStringLiteral("loaded")); }
    void showNoRights() override { done << QStringLiteral("no rights"); }
    void openServiceOverview() override { done << QStringLiteral("overview"); }
    void openTransferWindow() override { done << QStringLiteral("transfer"); }
    void openPlayerConversation(const QString &uid) override { done << QStringLiteral("open ") + uid; }
};

} // namespace tarvo::workstation::fakes
