#pragma once

#include "platform/WindowMove.h"

#include <QDialog>
#include <QPointer>

class QPropertyAnimation;

namespace tarvo::ui {

// Base of every window: frameless, translucent (each window paints its own shadowed
// background), movable by dragging anywhere that is not a child control, and able to fade in.
class TarvoDesk_baseUi : public QDialog {
    Q_OBJECT
public:
    // Frameless top-level window that keeps the system menu and the minimise and maximise
    // hints, so the task-bar entry still offers minimise and restore.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                                                    Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    static constexpr int kFadeInMs = 300;

    explicit TarvoDesk_baseUi(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    void showFadeIn();
    void moveAndFadeIn(int x, int y);

    // The window this one belongs to: each time it opens it is centred on that window (kept
    // inside its screen's available area). Without one it follows its parent's window.
    void setPlacementOwner(QWidget *owner);
    QWidget *placementOwner() const;

    void setVisible(bool visible) override;

protected:
    // A press only arms the move: the window moves once the pointer has travelled the
    // platform's drag distance with the button held, so a click never moves it.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // Called when a press on the window has become a drag, just before the window starts moving.
    virtual void windowMoveStarting() {}

private:
    void placeOnOwner();

    QPropertyAnimation *m_fadeAnimation;
    QPointer<QWidget> m_placementOwner;
    bool m_keepPosition = false;
    platform::PressToMove m_drag;
};

} // namespace tarvo::ui
