#include "ui/TarvoDesk_baseUi.h"

#include "platform/WindowMove.h"
#include "ui/Logging.h"
#include "ui/WindowPlacement.h"

#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>

namespace tarvo::ui {

TarvoDesk_baseUi::TarvoDesk_baseUi(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_fadeAnimation(new QPropertyAnimation(this, "windowOpacity", this))
{
    setWindowFlags(kWindowFlags);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TarvoDesk_baseUi::showFadeIn()
{
    // One animation serves every showing; restarting it drops a visible window back to 0.
    m_fadeAnimation->stop();
    m_fadeAnimation->setDuration(kFadeInMs);
    m_fadeAnimation->setStartValue(0.0);
    m_fadeAnimation->setEndValue(1.0);
    setWindowOpacity(0.0);
    m_fadeAnimation->start();
    show();
}

void TarvoDesk_baseUi::moveAndFadeIn(int x, int y)
{
    move(x, y);
    m_keepPosition = true;
    showFadeIn();
    m_keepPosition = false;
}

void TarvoDesk_baseUi::setPlacementOwner(QWidget *owner)
{
    m_placementOwner = owner;
}

QWidget *TarvoDesk_baseUi::placementOwner() const
{
    if (m_placementOwner)
        return m_placementOwner->window();
    return parentWidget() ? parentWidget()->window() : nullptr;
}

void TarvoDesk_baseUi::setVisible(bool visible)
{
    if (visible && !isVisible() && !m_keepPosition)
        placeOnOwner();
    QDialog::setVisible(visible);
}

void TarvoDesk_baseUi::placeOnOwner()
{
    QWidget *owner = placementOwner();
    if (!owner || owner == this)
        return;
    const QScreen *screen = owner->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // A hidden owner has no place on the desktop yet: the window opens in the middle of its screen.
    const QRect around = owner->isVisible() && !owner->isMinimized() ? owner->frameGeometry() : area;
    // A window that fills the screen (a maximised one) keeps its place.
    if (around.isEmpty() || width() >= area.width() || height() >= area.height())
        return;
    move(centredTopLeft(frameGeometry().size(), around, area));
}

void TarvoDesk_baseUi::mousePressEvent(QMouseEvent *event)
{
    // Any button may drag; presses on child controls never get here.
    m_drag.press(event->globalPosition().toPoint());
    event->accept();
}

void TarvoDesk_baseUi::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_drag.dragStarts(event->globalPosition().toPoint(), event->buttons()))
        return;
    windowMoveStarting();
    if (!platform::startWindowMove(this))
        qCWarning(lcUi) << "the window system did not start moving the window";
}

void TarvoDesk_baseUi::mouseReleaseEvent(QMouseEvent *event)
{
    m_drag.release();
    QDialog::mouseReleaseEvent(event);
}

} // namespace tarvo::ui
