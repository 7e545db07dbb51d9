#pragma once

#include <QPointer>
#include <QWidget>

#include <utility>

namespace tarvo::workstation {

// The input area of the chat: the chat input alone, or, while the translation box is shown, the
// translation box on the left and the chat input on the right, sharing the width.
class InputSplit : public QWidget {
public:
    explicit InputSplit(QWidget *parent);

    // left may be hidden; right always shows.
    void setBoxes(QWidget *left, QWidget *right);

    // The two widths: the left box takes the larger half when the width is odd.
    static std::pair<int, int> splitWidths(int width) { return {width - width / 2, width / 2}; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
};

} // namespace tarvo::workstation
