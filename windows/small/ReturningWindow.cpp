/*
 * Adapts a main-window pointer to the toast's ReturningWindow interface. Because QPointer clears
 * itself when the widget is destroyed, each method answers false or does nothing once the window
 * is gone.
 */
#include "windows/small/ReturningWindow.h"

#include "ui/TarvoDesk_baseUi.h"

namespace tarvo::windows {

BaseWindowReturning::BaseWindowReturning(ui::TarvoDesk_baseUi *window)
    : m_window(window)
{}

bool BaseWindowReturning::isShown() const
{
    return m_window && m_window->isVisible();
}

bool BaseWindowReturning::isMinimised() const
{
    return m_window && m_window->isMinimized();
}

void BaseWindowReturning::showFadeIn()
{
    if (m_window)
        m_window->showFadeIn();
}

void BaseWindowReturning::restore()
{
    if (!m_window)
        return;
    // Clears only the minimised bit, keeps the other state bits and adds the active bit before
    // showing and activating.
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->showNormal();
    m_window->activateWindow();
}

} // namespace tarvo::windows
