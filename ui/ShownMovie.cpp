#include "ui/ShownMovie.h"

#include <QEvent>
#include <QLabel>
#include <QMovie>

namespace tarvo::ui {

namespace {

// Starts the movie when its label is shown, stops it when the label (or a window around it) hides.
class PlayWhileShown : public QObject {
public:
    PlayWhileShown(QLabel *label, QMovie *movie)
        : QObject(label)
        , m_label(label)
        , m_movie(movie)
    {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label) {
            if (event->type() == QEvent::Show && m_label->isVisible())
                m_movie->start();
            else if (event->type() == QEvent::Hide)
                m_movie->stop();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel *m_label;
    QMovie *m_movie;
};

} // namespace

QMovie *showMovieWhileShown(QLabel *label, const QString &path)
{
    auto *movie = new QMovie(path, QByteArray(), label);
    label->setMovie(movie);
    label->installEventFilter(new PlayWhileShown(label, movie));
    if (label->isVisible())
        movie->start();
    else
        movie->jumpToFrame(0); // the first frame is ready for the first showing
    return movie;
}

} // namespace tarvo::ui
