#pragma once

#include <QString>

namespace tarvo::web {
class PageSink;
}

namespace tarvo::workstation {

// The four views of the main window: the conversations and the portal's three work views.
enum class WorkView { Chat, JobOrder, Check, Data };

// What switching views and checking rights asks of the main window: its view buttons and frames,
// the work views' pages, and the windows a right opens or refuses. The main window implements it;
// unit tests record the requests.
class WorkViewsShell {
public:
    virtual ~WorkViewsShell() = default;

    // Checks the view's button and unchecks the other three, shows its frame and hides the others
    // (the chat view also hides the loading frame).
    virtual void showView(WorkView view) = 0;
    // The portal address of a work view, with the agent's identity.
    virtual QString workViewUrl(WorkView view) const = 0;
    // Loads url into the work view's page; every call loads it again.
    virtual void loadWorkView(WorkView view, const QString &url) = 0;
    // Where page calls to a work view go.
    virtual web::PageSink *workViewPage(WorkView view) = 0;
    // The loading frame over the work views.
    virtual void showLoading(bool shown) = 0;
    // The window that tells the agent the company's plan lacks a feature.
    virtual void showNoRights() = 0;
    // The agents' overview window, once the rights allowed it.
    virtual void openServiceOverview() = 0;
    // The transfer window, once the rights allowed it.
    virtual void openTransferWindow() = 0;
    // Asks the service for a player's conversation, as the contact lists do.
    virtual void openPlayerConversation(const QString &playerUid) = 0;
};

} // namespace tarvo::workstation
