/*
 * Connects the version check to the main window. VersionCheck receives each answer together with
 * the state's flags and calls back through the UpdateShell methods here, which show a timed
 * message, the shade or the update prompt. The shade is built on first need as a child of the main
 * window. The prompt is built once with no parent, so this object deletes it in its destructor,
 * and its noUpdateTips signal is passed on as this object's own.
 */
#include "workstation/UpdateWindowShell.h"

#include "update/UpdateTips.h"
#include "update/core/ForcedShade.h"
#include "windows/dialogs/TvMessageBox.h"
#include "workstation/core/WorkstationState.h"

namespace tarvo::workstation {

UpdateWindowShell::UpdateWindowShell(QWidget *window, update::UpdaterLaunch launch,
                                     std::function<QString()> updateSetting, update::ArchiveSource archives,
                                     QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_launch(std::move(launch))
    , m_check(*this, std::move(updateSetting), std::move(archives))
{}

UpdateWindowShell::~UpdateWindowShell()
{
    // A window of its own, so that it can appear while the main window sits in the tray; it lives
    // as long as the main window.
    delete m_prompt;
}

update::UpdateTips *UpdateWindowShell::prompt() const
{
    return m_prompt;
}

update::ForcedShade *UpdateWindowShell::shade() const
{
    return m_shade;
}

// The answer goes to the check together with the state's manual-check and tips-allowed flags,
// which decide what the check does with it.
void UpdateWindowShell::answerArrived(const QString &answer, WorkstationState &state)
{
    m_check.answerArrived(answer, state.manualVersionCheck, state.updateTipsAllowed);
}

void UpdateWindowShell::showTimedMessage(const QString &text, int intervalMs)
{
    windows::TvMessageBox::instance()->showTimedMessage(text, intervalMs);
}

// Built once, with the main window as its parent. Later calls show the same shade again.
void UpdateWindowShell::showForcedShade()
{
    if (!m_shade)
        m_shade = new update::ForcedShade(m_window);
    m_shade->showOver();
}

// A second call does nothing while the prompt exists. The placement owner lets the prompt position
// itself relative to the main window, even though the main window is not its parent.
void UpdateWindowShell::ensureUpdatePrompt()
{
    if (m_prompt)
        return;
    m_prompt = new update::UpdateTips(m_launch);
    m_prompt->setPlacementOwner(m_window);
    connect(m_prompt, &update::UpdateTips::noUpdateTips, this, &UpdateWindowShell::noUpdateTips);
}

// Dereferences m_prompt without a check, so ensureUpdatePrompt must have built the prompt before
// this is called.
void UpdateWindowShell::showUpdatePrompt(const QString &answer)
{
    m_prompt->setUpdateData(answer);
    m_prompt->showFadeIn();
}

} // namespace tarvo::workstation
