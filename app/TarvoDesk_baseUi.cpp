#include "app/TarvoDesk_baseUi.h"

#include "platform/WindowMove.h"

#include <QMouseEvent>
#include <QPropertyAnimation>

TarvoDesk_baseUi::TarvoDesk_baseUi(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , fadeAnimation(new QPropertyAnimation(this, "windowOpacity", this))
{
    setWindowFlags(kWindowFlags);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TarvoDesk_baseUi::showFadeIn()
{
    // One animation serves every showing; restarting it drops a visible window back to 0.
    fadeAnimation->stop();
    fadeAnimation->setDuration(kFadeInMs);
    fadeAnimation->setStartValue(0.0);
    fadeAnimation->setEndValue(1.0);
    setWindowOpacity(0.0);
    fadeAnimation->start();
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
    platform::startWindowMove(this);
    event->accept();
}
