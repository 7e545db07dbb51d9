#include "ui/CaretBlinkPause.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace tarvo::ui {

CaretBlinkPause::CaretBlinkPause(int blinkForMs, QObject *parent)
    : QObject(parent)
    , m_flashTimeMs(QGuiApplication::styleHints()->cursorFlashTime())
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(blinkForMs);
    connect(&m_pause, &QTimer::timeout, this, &CaretBlinkPause::stopBlinking);
    qApp->installEventFilter(this);
    m_pause.start();
}

CaretBlinkPause::~CaretBlinkPause()
{
    qApp->removeEventFilter(this);
    QGuiApplication::styleHints()->setCursorFlashTime(m_flashTimeMs);
}

bool CaretBlinkPause::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
        // Text widgets follow a changed flash time at once, so blinking resumes with this input.
        if (QGuiApplication::styleHints()->cursorFlashTime() != m_flashTimeMs)
            QGuiApplication::styleHints()->setCursorFlashTime(m_flashTimeMs);
        m_pause.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretBlinkPause::stopBlinking()
{
    // Zero is "do not blink": the caret stays drawn.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

} // namespace tarvo::ui
