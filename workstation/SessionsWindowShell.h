#pragma once

#include "workstation/core/SessionsShell.h"

#include <functional>

class QWidget;

namespace tarvo::workstation {

struct WorkstationForm;

// The main window's side of the sessions: its chat tools, input box, message box and the player
// detail window that follows the selection.
class SessionsWindowShell : public SessionsShell {
public:
    SessionsWindowShell(QWidget &window, const WorkstationForm &form);

    // What makes the player detail window follow the selection; until it is set nothing does.
    void setPlayerDetailFollower(std::function<void()> follow) { m_followPlayerDetail = std::move(follow); }

    bool outOfSight() const override;
    void showPlayerTools(bool shown) override;
    bool translationModeOn() const override;
    void switchTranslationModeOn() override;
    void setChatInput(const QString &html) override;
    void refreshPlayerDetail() override;
    void askQuestion(const QString &text, int callbackCode) override;

private:
    QWidget &m_window;
    const WorkstationForm &m_form;
    std::function<void()> m_followPlayerDetail;
};

} // namespace tarvo::workstation
