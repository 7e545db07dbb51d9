#pragma once

#include <QString>

namespace tarvo::workstation {

// What the sessions controller asks of the window around it: the chat area's widgets and the
// message box. The main window implements it; unit tests
// record the requests.
class SessionsShell {
public:
    virtual ~SessionsShell() = default;

    // The main window is hidden or minimised, so an arriving player needs the toast.
    virtual bool outOfSight() const = 0;
    // The chat tools that only make sense with a player: transfer, score request, send form and the
    // translation switch.
    virtual void showPlayerTools(bool shown) = 0;
    virtual bool translationModeOn() const = 0;
    virtual void switchTranslationModeOn() = 0;
    // The chat input box takes a session's unsent text.
    virtual void setChatInput(const QString &html) = 0;
    // The player detail window follows the selection while it is open.
    virtual void refreshPlayerDetail() = 0;
    // The shared message box with an OK that answers with callbackCode.
    virtual void askQuestion(const QString &text, int callbackCode) = 0;
};

} // namespace tarvo::workstation
