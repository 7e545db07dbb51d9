/*
 * Picture viewer window: a transparent page covers the whole window, and three flat transparent
 * buttons over its top and side edges act as drag handles. The event filter turns a press that
 * becomes a drag on a handle into a window-system move. The page's bridge drives showing, hiding
 * and clearing, and showImage waits for the page to be ready.
 */
#include "windows/small/ShowImage.h"

#include "platform/WindowMove.h"
#include "ui/WindowChrome.h"
#include "web/PageHost.h"
#include "web/base/PageCall.h"
#include "windows/Logging.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace tarvo::windows {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/showImage.html";

} // namespace

ShowImage::ShowImage(QWidget *parent)
    : web::PageWindow(Frame(), parent)
{
    setObjectName(QStringLiteral("ShowImage"));
    setWindowTitle(QStringLiteral("ShowImage"));
    setFixedSize(kWidth, kHeight);

    // The view gets the full window rect so the page's transparent background reaches every edge.
    pageHost()->view()->setGeometry(rect());
    pageHost()->page()->setBackgroundColor(Qt::transparent);
    publish(new ShowImageBridge(this));

    // With kWidth 1000, kBand 30 and kCornerFree 80, the top band is 920 wide and the right band
    // starts at y 80. This leaves an 80 by 80 top right corner to the page.
    moveBand("topMoveButton", QRect(0, 0, kWidth - kCornerFree, kBand));
    moveBand("leftMoveButton", QRect(0, kBand, kBand, kHeight - kBand));
    moveBand("rightMoveButton", QRect(kWidth - kBand, kCornerFree, kBand, kHeight - kCornerFree));

    setWindowFlags(ui::kSecondaryWindowFlags);
    loadPage(QLatin1String(kPage));
}

QPushButton *ShowImage::moveBand(const char *name, const QRect &geometry)
{
    auto *band = new QPushButton(this);
    band->setObjectName(QLatin1String(name));
    band->setFlat(true);
    band->setFocusPolicy(Qt::NoFocus);
    band->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    band->setCursor(Qt::SizeAllCursor);
    band->setGeometry(geometry);
    // Raised above the page view so the bands, not the page, receive the pointer over those
    // strips.
    band->raise();
    // A press on a band only arms the move, as on the window itself; the band never stays down.
    band->installEventFilter(this);
    return band;
}

void ShowImage::showImage(const QString &image, const QString &imageList)
{
    m_imageList = imageList;
    // The first picture asked for before the page is up is shown once it is.
    callWhenReady(web::PageCall(QStringLiteral("showImage")).literal(image).literal(imageList));
}

void ShowImage::openImage(const QString &image, const QString &imageList)
{
    showImage(image, imageList);
    show();
}

void ShowImage::removeOldImage()
{
    pageHost()->call(web::PageCall(QStringLiteral("removeOldImage")));
}

void ShowImage::moveWindow()
{
    if (!platform::startWindowMove(this))
        qCWarning(lcWindows) << "the window system did not start moving the picture viewer";
}

bool ShowImage::eventFilter(QObject *watched, QEvent *event)
{
    // Only direct QPushButton children, the bands, are handled here; everything else goes to the
    // base filter.
    if (!qobject_cast<QPushButton *>(watched) || watched->parent() != this)
        return web::PageWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_bandDrag.press(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        // The move starts only when PressToMove judges the motion with the held buttons to be a
        // drag after a press.
        if (m_bandDrag.dragStarts(move->globalPosition().toPoint(), move->buttons()))
            moveWindow();
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_bandDrag.release();
        return true;
    default:
        return web::PageWindow::eventFilter(watched, event);
    }
}

} // namespace tarvo::windows
