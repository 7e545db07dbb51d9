#pragma once

#include "workstation/SessionsHost.h"

class QWidget;

namespace tarvo::workstation {

class ChatController;
struct WorkstationForm;

// The main window's side of the sessions: its chat tools, input box and message box. Steps that
// belong to flows the window does not have yet (the player detail window, the work views) say so
// in the log.
class SessionsWindowHost : public SessionsHost {
public:
    SessionsWindowHost(QWidget &window, const WorkstationForm &form);

    // The chat sends the welcome reply and prepares the latest messages; until it is set the
    // reply is not sent and the messages pass unchanged.
    void setChat(ChatController *chat) { m_chat = chat; }

    bool outOfSight() const override;
    void showPlayerTools(bool shown) override;
    bool translationModeOn() const override;
    void switchTranslationModeOn() override;
    void setChatInput(const QString &html) override;
    void refreshPlayerDetail() override;
    void askQuestion(const QString &text, int callbackCode) override;
    void sendTextToPlayer(const QString &uid, const QString &text) override;
    QString prepareMessageList(const QString &messageListBase64) override;

private:
    QWidget &m_window;
    const WorkstationForm &m_form;
    ChatController *m_chat = nullptr;
};

} // namespace tarvo::workstation
