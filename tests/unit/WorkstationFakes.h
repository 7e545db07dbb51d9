#pragma once

// Recording stand-ins for what the workstation's controllers talk to: the pages and the window.

#include "web/PageCall.h"
#include "web/PageSink.h"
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

} // namespace tarvo::workstation::fakes
