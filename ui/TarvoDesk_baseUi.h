#pragma once

#include <QDialog>

class QPropertyAnimation;

namespace tarvo::ui {

// Base of every window: frameless, translucent (each window paints its own shadowed
// background), movable by a press anywhere that is not a child control, and able to fade in.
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

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPropertyAnimation *m_fadeAnimation;
};

} // namespace tarvo::ui
