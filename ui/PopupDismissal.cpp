/*
 * Hides a pop-up when its owner window is pressed outside the opener, moved, hidden or minimised.
 * A filter on the pop-up sees its Show and Hide events and switches an application-wide filter on
 * and off, so presses elsewhere are only inspected while the pop-up is shown. The constructor
 * switches it on at once for a pop-up that is already visible.
 */
#include "ui/PopupDismissal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace tarvo::ui {

PopupDismissal::PopupDismissal(QWidget *popup, QWidget *owner)
    : QObject(popup)
    , m_popup(popup)
    , m_owner(owner ? owner->window() : nullptr)
{
    popup->installEventFilter(this);
    watch(popup->isVisible());
}

void PopupDismissal::setOpener(QWidget *opener)
{
    m_opener = opener;
}

bool PopupDismissal::pressDismisses(QObject *watched) const
{
    auto *pressed = qobject_cast<QWidget *>(watched);
    // A press on a non-widget object, or in any window other than the owner's, never dismisses.
    if (!pressed || pressed->window() != m_owner)
        return false;
    // Children of the opener count as the opener, so a press on a label inside the button is also
    // left to it.
    return !(m_opener && (pressed == m_opener || m_opener->isAncestorOf(pressed)));
}

void PopupDismissal::watch(bool on)
{
    // Presses reach the owner's children, web views included, so the whole application is
    // watched; only while the pop-up is shown, to keep every other event untouched.
    if (on == m_watching)
        return;
    m_watching = on;
    if (on)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool PopupDismissal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_popup) {
        if (event->type() == QEvent::Show)
            watch(true);
        else if (event->type() == QEvent::Hide)
            watch(false);
        // The pop-up's own events only drive the switch and always pass on untouched.
        return false;
    }
    // The pointers go null once their widgets are destroyed, and then nothing is hidden.
    if (!m_popup || !m_popup->isVisible() || !m_owner)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (pressDismisses(watched))
            m_popup->hide();
        break;
    case QEvent::Move:
    case QEvent::Hide:
        // Only the owner window itself counts here: a child moving or hiding inside it does not
        // close the pop-up.
        if (watched == m_owner)
            m_popup->hide();
        break;
    case QEvent::WindowStateChange:
        if (watched == m_owner && m_owner->isMinimized())
            m_popup->hide();
        break;
    default:
        break;
    }
    return false;
}

} // namespace tarvo::ui
