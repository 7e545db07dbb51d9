#pragma once

#include <QString>

namespace tarvo::workstation {

// What the workstation's controllers ask of the window around them. The main window implements it
// with widgets, a tray icon and timers; unit tests record the requests instead.
class WorkstationShell {
public:
    virtual ~WorkstationShell() = default;

    // The picture of the head button that shows the agent's presence (a name under the icons).
    virtual void showUserIcon(const QString &pictureName) = 0;
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    // Builds the tray icon the first time and only shows it again afterwards.
    virtual void showTrayIcon() = 0;
    virtual void hideTrayIcon() = 0;
    // Removes the tray icon at once (the program is ending).
    virtual void removeTrayIcon() = 0;
    // The 400 ms repeating check that waits for the pages after an acceptance.
    virtual void startUiLoadCheck() = 0;
    virtual void stopUiLoadCheck() = 0;
    // The shared message box with an OK that answers with callbackCode.
    virtual void askQuestion(const QString &text, int callbackCode) = 0;
    // playersInSession: the players the agent serves now, named by the dialog when above 0.
    virtual void showCloseConfirm(const QString &needSign, int playersInSession) = 0;
    // Replaces the protocol page by an inert one, which closes the real-time connection for good.
    virtual void unloadProtocolPage() = 0;
    virtual void quitApplication() = 0;
};

} // namespace tarvo::workstation
