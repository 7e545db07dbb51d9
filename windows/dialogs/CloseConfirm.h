#pragma once

#include "ui/TarvoDesk_baseUi.h"
#include "ui/WindowChrome.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace tarvo::windows {

// Asks what closing the main window should do: end the program or hide it to the tray. An option
// only chooses; "确定" acts on the choice, so a stray click never ends a working day. The title-bar
// button leaves everything as it was. With players in session the dialog says how many.
class CloseConfirm : public ui::TarvoDesk_baseUi {
    Q_OBJECT
public:
    static CloseConfirm *instance();

    // "1": the agent has not signed out yet, so the prompt reminds of it; anything else shows
    // the ordinary prompt.
    void setNeedSign(const QString &needSign);
    // The players the agent is serving now; above 0 the dialog names them.
    void setPlayersInSession(int count);

    // The last choice (MessageCallbackType), 0 before the first.
    int lastAnswer() const { return m_lastAnswer; }

    static constexpr int kWidth = 366;
    static constexpr int kHeight = 240;

public slots:
    void closeClick();
    void smallClick();
    void quitClick();
    // Confirms the option chosen; nothing without a choice.
    void okClick();

signals:
    void okButtonClick(int callbackType);

protected:
    void reject() override;

private:
    explicit CloseConfirm(QWidget *parent = nullptr);
    void answer(int callbackType);
    void clearChoice();

    ui::WindowChrome m_chrome;
    QLabel *m_prompt;
    QLabel *m_signPrompt;
    QWidget *m_signLine; // the reminder with its warning sign
    QRadioButton *m_quit;
    QRadioButton *m_small;
    QLabel *m_sessionsLine; // how many players are in session, when any
    QPushButton *m_okButton;
    int m_lastAnswer = 0;
};

} // namespace tarvo::windows
