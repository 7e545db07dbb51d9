#pragma once

#include <QString>

namespace tarvo::workstation {

// What the sessions controller asks of the window around it: the chat area's widgets, the message
// box and the flows of other parts of the workstation. The main window implements it; unit tests
// record the requests.
class SessionsHost {
public:
    virtual ~SessionsHost() = default;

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
    // Sends a text message from the agent to a player, as if typed and sent.
    virtual void sendTextToPlayer(const QString &uid, const QString &text) = 0;
    // The latest messages of a player as the chat page shows them (pictures cached as files).
    virtual QString prepareMessageList(const QString &messageListBase64) = 0;
};

} // namespace tarvo::workstation
