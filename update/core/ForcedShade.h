#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

namespace tarvo::update {

// The dark, translucent layer that dims the main window while a forced update waits. It lies over
// every other child of the window, inside the window's shadow margin, takes the presses meant for
// them, and follows the window's size.
class ForcedShade : public QWidget {
    Q_OBJECT
public:
    // A hidden child of window, named "widget" (its style sheet addresses it by that name).
    explicit ForcedShade(QWidget *window);

    // Where the shade lies in a window of that size.
    static QRect placeIn(const QSize &window);

    // Fits the shade to the window, puts it on top and shows it.
    void showOver();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();
};

} // namespace tarvo::update
