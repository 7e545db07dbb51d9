/*
 * Serves the sessions controller's requests on the main window's form: whether the window is in
 * sight, the player tools, the translation switch, the chat input and questions through the shared
 * message box.
 */
#include "workstation/SessionsWindowShell.h"

#include "windows/dialogs/TvMessageBox.h"
#include "workstation/WorkstationForm.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTextEdit>

namespace tarvo::workstation {

SessionsWindowShell::SessionsWindowShell(QWidget &window, const WorkstationForm &form)
    : m_window(window)
    , m_form(form)
{}

bool SessionsWindowShell::outOfSight() const
{
    // A minimised window counts as out of sight even while it is visible.
    return !m_window.isVisible() || m_window.isMinimized();
}

void SessionsWindowShell::showPlayerTools(bool shown)
{
    // The four player tools are shown or hidden together; each of these form pointers must be set.
    for (QWidget *tool :
         std::initializer_list<QWidget *>{m_form.changeService, m_form.sendScore, m_form.sendForm, m_form.openFanyi})
        tool->setVisible(shown);
}

bool SessionsWindowShell::translationModeOn() const
{
    return m_form.openFanyi->isChecked();
}

void SessionsWindowShell::switchTranslationModeOn()
{
    // Checked without a click, so the stored choice is not written again.
    m_form.openFanyi->setChecked(true);
}

void SessionsWindowShell::setChatInput(const QString &html)
{
    if (html.isEmpty())
        m_form.chatInputBox->clear();
    else
        m_form.chatInputBox->setHtml(html);
}

void SessionsWindowShell::refreshPlayerDetail()
{
    // Does nothing until setPlayerDetailFollower has been called.
    if (m_followPlayerDetail)
        m_followPlayerDetail();
}

void SessionsWindowShell::askQuestion(const QString &text, int callbackCode)
{
    windows::TvMessageBox::instance()->showCallbackMessage(text, callbackCode);
}

} // namespace tarvo::workstation
