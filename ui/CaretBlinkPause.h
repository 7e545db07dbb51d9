#pragma once

#include <QObject>
#include <QTimer>

namespace tarvo::ui {

// Text carets blink only for a while after the agent last typed, clicked or moved the focus; then
// they stay lit until the next input, as desktop toolkits do. A blinking caret repaints its window
// twice a second, and a window holding web views is recomposited whole for it, which with software
// rendering costs a steady share of a core for an agent who is only reading.
class CaretBlinkPause : public QObject {
    Q_OBJECT
public:
    static constexpr int kBlinkForMs = 10000;

    // Watches the whole application; the flash time the platform gave is the one restored.
    explicit CaretBlinkPause(int blinkForMs = kBlinkForMs, QObject *parent = nullptr);
    ~CaretBlinkPause() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stopBlinking();

    int m_flashTimeMs;
    QTimer m_pause;
};

} // namespace tarvo::ui
