#pragma once

#include <QLabel>

class QMovie;

namespace tarvo::windows {

// A white cover with the loading spinner over a page while it loads, so the agent never sees a
// blank or half-drawn page. It follows the size of the widget it covers; the spinner runs only
// while the cover is on screen.
class LoadingCover : public QLabel {
    Q_OBJECT
public:
    explicit LoadingCover(QWidget *covered);

    void cover();
    void uncover();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_covered;
    QMovie *m_movie;
};

} // namespace tarvo::windows
