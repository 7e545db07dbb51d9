/*
 * Lays a white spinner label over another widget as its sibling and raises it above it. An event
 * filter on the covered widget copies that widget's geometry onto the cover on every resize or
 * move, until uncover hides the cover.
 */
#include "windows/widgets/LoadingCover.h"

#include "ui/ShownMovie.h"

#include <QEvent>

namespace tarvo::windows {

namespace {
const char *const kLoadingPicture = ":/Icon/Resources/icon/loading.gif";
} // namespace

LoadingCover::LoadingCover(QWidget *covered)
    : QLabel(covered->parentWidget())
    , m_covered(covered)
{
    setObjectName(QStringLiteral("loadingCover"));
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QLabel#loadingCover { background: #ffffff; }"));
    m_movie = ui::showMovieWhileShown(this, QLatin1String(kLoadingPicture));
    m_covered->installEventFilter(this);
    cover();
}

void LoadingCover::cover()
{
    setGeometry(m_covered->geometry());
    raise();
    show();
}

void LoadingCover::uncover()
{
    hide(); // the spinner stops with it
}

bool LoadingCover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_covered && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        setGeometry(m_covered->geometry());
    // The filter only watches; the event is not consumed here and goes on as the base class
    // decides.
    return QLabel::eventFilter(watched, event);
}

} // namespace tarvo::windows
