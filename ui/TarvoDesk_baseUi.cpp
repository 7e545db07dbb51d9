#include "ui/TarvoDesk_baseUi.h"

#include "platform/WindowMove.h"
#include "ui/Logging.h"

#include <QMouseEvent>
#include <QPropertyAnimation>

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
    showFadeIn();
}

void TarvoDesk_baseUi::mousePressEvent(QMouseEvent *event)
{
    // Any button moves the window; presses on child controls never get here.
    if (!platform::startWindowMove(this))
        qCWarning(lcUi) << "the window system did not start moving the window";
    event->accept();
}

} // namespace tarvo::ui
