/*
 * Gives the workstation's controller tests recording fakes for the windows and pages they talk to.
 * Each fake turns a call into a short line of words appended, in call order, to its own list or to
 * a shared log, so a test compares that list with what it expects. RecordedChatShell also keeps
 * the input box's text and reports every change. QuietSessionsHost answers with fixed values and
 * records nothing. LoggedTeamShell keeps flags for the windows it shows so later questions see
 * them.
 */
#pragma once

// Recording stand-ins for what the workstation's controllers talk to: the pages and the windows.

#include "support/RecordedPage.h"
#include "workstation/core/ChatShell.h"
#include "workstation/core/SessionsShell.h"
#include "workstation/core/TeamShell.h"
#include "workstation/core/WorkViewsShell.h"
#include "workstation/core/WorkstationShell.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace tarvo::workstation::fakes {

// The recording page, under the name the workstation's tests use.
using web::fakes::PageLog;
using web::fakes::RecordedPage;

// The window around the controllers: what it was asked to do, in order, as short words.
struct RecordedShell : WorkstationShell {
    QStringList done;
    bool overviewVisible = false;
    void showUserIcon(const QString &picture) override { done << QStringLiteral("icon ") + picture; }
    void showWindow() override { done << QStringLiteral("show"); }
    void hideWindow() override { done << QStringLiteral("hide"); }
    void showTrayIcon() override { done << QStringLiteral("tray"); }
    void hideTrayIcon() override { done << QStringLiteral("hide tray"); }
    void removeTrayIcon() override { done << QStringLiteral("remove tray"); }
    void startUiLoadCheck() override { done << QStringLiteral("start ui check"); }
    void stopUiLoadCheck() override { done << QStringLiteral("stop ui check"); }
    void askQuestion(const QString &text, int code) override
    {
        // The code comes before the text, so askQuestion("Quit?", 3) records ask 3 Quit?.
        done << QStringLiteral("ask %1 %2").arg(code).arg(text);
    }
    void showCloseConfirm(const QString &needSign, int playersInSession) override
    {
        // Records the needSign text and then the player count, e.g. confirm close 1 2.
        done << QStringLiteral("confirm close %1 %2").arg(needSign).arg(playersInSession);
    }
    void unloadProtocolPage() override { done << QStringLiteral("unload protocol"); }
    void quitApplication() override { done << QStringLiteral("quit"); }
};

// The chat input and the pickers around it. The input box is a plain text in which a picture is
// one object replacement character; every change is reported to `changed` as the box's change
// signal does.
struct RecordedChatShell : ChatShell {
    QStringList done;
    QString plain;
    // Called after each change of the text, the way the input box's change signal would fire; it
    // may be left empty.
    std::function<void()> changed;
    QString chosenFile;
    // When false, saveClipboardPicture returns false and writes nothing; when true it writes a
    // small file whose bytes name the path.
    bool clipboardPicture = true;

    // Every change of the text goes through here, so changed fires once per change, including when
    // the box is emptied.
    void setPlain(const QString &text)
    {
        plain = text;
        if (changed)
            changed();
    }
    QString inputPlainText() const override { return plain; }
    QString inputHtml() const override { return QStringLiteral("<p>") + plain + QStringLiteral("</p>"); }
    void emptyInput() override
    {
        // Records the request before clearing, so the log shows empty even when the box already
        // was.
        done << QStringLiteral("empty");
        setPlain(QString());
    }
    void appendInputParagraph(const QString &html) override
    {
        // A paragraph starting with <img becomes the single object replacement character U+FFFC;
        // any other html is kept as it stands.
        const QString shown = html.startsWith(QLatin1String("<img")) ? QString(QChar(0xFFFC)) : html;
        // Paragraphs are joined by newlines, with none before the first: hi followed by an image
        // paragraph gives hi, a newline, then U+FFFC.
        setPlain(plain.isEmpty() ? shown : plain + QLatin1Char('\n') + shown);
    }
    void setInputPlainText(const QString &text) override { setPlain(text); }
    void insertInputFace(int face) override
    {
        done << QStringLiteral("face %1").arg(face);
        // A face is appended as an [s:N] marker, so face 5 after hi leaves hi[s:5].
        setPlain(plain + QStringLiteral("[s:%1]").arg(face));
    }
    void resetTranslationBox() override { done << QStringLiteral("reset translation"); }
    bool saveClipboardPicture(const QString &path) override;
    void setClipboardText(const QString &text) override { done << QStringLiteral("clipboard ") + text; }
    // Returns whatever the test put in chosenFile, with no dialog.
    QString choosePictureFile() override { return chosenFile; }
    void showTimedMessage(const QString &text, int ms) override
    {
        done << QStringLiteral("message %1 %2").arg(ms).arg(text);
    }
    void toggleFacePanel() override { done << QStringLiteral("faces"); }
    void hideFacePanel() override { done << QStringLiteral("hide faces"); }
    void toggleFormPicker() override { done << QStringLiteral("forms"); }
    void toggleFontPanel() override { done << QStringLiteral("fonts"); }
    void selectFontName(const QString &name) override { done << QStringLiteral("font ") + name; }
    void selectFontSize(const QString &size) override { done << QStringLiteral("size ") + size; }
    // Fixed answers: both font indexes are 0 and the chat page is 600 by 400.
    int fontNameIndex() const override { return 0; }
    int fontSizeIndex() const override { return 0; }
    int chatPageWidth() const override { return 600; }
    int chatPageHeight() const override { return 400; }
    void openImage(const QString &image, const QString &) override { done << QStringLiteral("image ") + image; }
    void openCurrentMessageHistory(const QString &uid, const QString &) override
    {
        done << QStringLiteral("history ") + uid;
    }
    void openMessageHistory(const QString &uid, const QString &, const QString &) override
    {
        done << QStringLiteral("history for ") + uid;
    }
};

// The window around the sessions controller, for tests that only need sessions to exist.
struct QuietSessionsHost : SessionsShell {
    // Every query answers false and every command does nothing, so sessions run without any window
    // state.
    bool outOfSight() const override { return false; }
    void showPlayerTools(bool) override {}
    bool translationModeOn() const override { return false; }
    void switchTranslationModeOn() override {}
    void setChatInput(const QString &) override {}
    void refreshPlayerDetail() override {}
    void askQuestion(const QString &, int) override {}
};

// The message box and the team's windows, logged as short words into a shared log.
struct LoggedTeamShell : TeamShell {
    // A reference into the caller's list, which must outlive this shell; several fakes can write
    // into the same list so their order shows.
    QStringList &log;
    bool requestShown = false;
    bool overview = false;
    explicit LoggedTeamShell(QStringList &sharedLog)
        : log(sharedLog)
    {}
    void showNotice(const QString &text) override { log << QStringLiteral("notice ") + text; }
    void showTimedNotice(const QString &text, int ms) override
    {
        log << QStringLiteral("notice %1 %2").arg(ms).arg(text);
    }
    void askQuestion(const QString &text, int code) override { log << QStringLiteral("ask %1 %2").arg(code).arg(text); }
    // Accepts any uid except an empty one and the literal system: U1 gives true, system gives
    // false.
    bool setTransferPlayer(const QString &uid) override { return !uid.isEmpty() && uid != QLatin1String("system"); }
    void showTransferRequest(const QString &selfUid, const QString &colleagues) override
    {
        // requestShown follows show and hide, so transferRequestShown reports what the controller
        // last did.
        requestShown = true;
        log << QStringLiteral("request window %1 %2").arg(selfUid, colleagues);
    }
    bool transferRequestShown() const override { return requestShown; }
    void hideTransferRequest() override
    {
        requestShown = false;
        log << QStringLiteral("hide request window");
    }
    void showTransferConfirm(const QString &json) override { log << QStringLiteral("confirm window ") + json; }
    void hideTransferConfirm() override { log << QStringLiteral("hide confirm window"); }
    bool overviewExists() const override { return overview; }
    void openOverview(const api::AgentRecord &agent, const QString &products) override
    {
        // Once opened, overviewExists stays true for the rest of the test; nothing here resets it.
        overview = true;
        // Logs the agent's uid and token and then the products, e.g. overview U T p.
        log << QStringLiteral("overview %1 %2 %3").arg(agent.uid, agent.token, products);
    }
    void overviewSetManageInfo(const QString &text) override
    {
        log << QStringLiteral("overview setManageInfo ") + text;
    }
    void overviewServiceUserOnWait(const QString &text) override
    {
        log << QStringLiteral("overview serviceUserOnWait ") + text;
    }
    void overviewUpdateServiceGetUser(const QString &text) override
    {
        log << QStringLiteral("overview updateServiceGetUser ") + text;
    }
    void openServiceDetail(const api::AgentRecord &agent, const QString &serviceUid) override
    {
        log << QStringLiteral("detail %1 %2").arg(agent.uid, serviceUid);
    }
    void openBroadcast(const api::AgentRecord &agent, const QString &products) override
    {
        log << QStringLiteral("broadcast %1 %2").arg(agent.uid, products);
    }
};

// The views and the windows rights open: what was asked, in order, as short words; each work view
// has a recorded page of its own.
struct RecordedWorkViews : WorkViewsShell {
    QStringList done;
    RecordedPage jobOrderPage, checkPage, dataPage;
    // Short names used both in the log lines and in the fake URLs.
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
        // Reached only for a value outside the four cases, giving an empty name.
        return {};
    }
    void showView(WorkView view) override { done << QStringLiteral("view ") + nameOf(view); }
    // The fake URL is portal/ plus the short name, so the Check view gives portal/checks, and
    // loading it logs load portal/checks.
    QString workViewUrl(WorkView view) const override { return QStringLiteral("portal/") + nameOf(view); }
    void loadWorkView(WorkView, const QString &url) override { done << QStringLiteral("load ") + url; }
    // The chat view has no recorded page, so asking for it returns nullptr.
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
    // true logs loading and false logs loaded.
    void showLoading(bool shown) override { done << (shown ? QStringLiteral("loading") : QStringLiteral("loaded")); }
    void showNoRights() override { done << QStringLiteral("no rights"); }
    void openServiceOverview() override { done << QStringLiteral("overview"); }
    void openTransferWindow() override { done << QStringLiteral("transfer"); }
    void openPlayerConversation(const QString &uid) override { done << QStringLiteral("open ") + uid; }
};

} // namespace tarvo::workstation::fakes
