/*
 * Covers a widget with a white label showing a looping loading animation. The cover is made as the
 * widget's sibling and shown at once, and an event filter keeps it on the widget's geometry when
 * the widget moves or is resized; uncover stops and hides it, and cover shows it again.
 */
#include "windows/LoadingCover.h"

#include <QEvent>
#include <QMovie>

namespace tarvo::windows {

namespace {
const char *const kLoadingPicture = ":/Icon/Resources/icon/loading.gif";
} // namespace

LoadingCover::LoadingCover(QWidget *covered)
    : QLabel(covered->parentWidget())
    , m_covered(covered)
    , m_movie(new QMovie(QLatin1String(kLoadingPicture), QByteArray(), this))
{
    setObjectName(QStringLiteral("loadingCover"));
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QLabel#loadingCover { background: #ffffff; }"));
    setMovie(m_movie);
    m_covered->installEventFilter(this);
    cover();
}

void LoadingCover::cover()
{
    setGeometry(m_covered->geometry());
    // Sibling order puts the cover above the covered widget.
    raise();
    show();
    m_movie->start();
}

void LoadingCover::uncover()
{
    // A stopped spinner costs nothing while the page is in use.
    m_movie->stop();
    hide();
}

bool LoadingCover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_covered && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        setGeometry(m_covered->geometry());
    return QLabel::eventFilter(watched, event);
}

} // namespace tarvo::windows
