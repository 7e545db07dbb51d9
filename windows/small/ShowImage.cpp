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
    : ui::TarvoDesk_baseUi(parent)
{
    setObjectName(QStringLiteral("ShowImage"));
    setWindowTitle(QStringLiteral("ShowImage"));
    setFixedSize(kWidth, kHeight);

    m_host = new web::PageHost(this);
    m_host->view()->setGeometry(rect());
    m_host->page()->setBackgroundColor(Qt::transparent);
    m_bridge = new ShowImageBridge(this);
    m_host->publish(m_bridge);
    connect(m_host, &web::PageHost::ready, this, [this] { loadEnd(true); });

    moveBand("topMoveButton", QRect(0, 0, kWidth - kCornerFree, kBand));
    moveBand("leftMoveButton", QRect(0, kBand, kBand, kHeight - kBand));
    moveBand("rightMoveButton", QRect(kWidth - kBand, kCornerFree, kBand, kHeight - kCornerFree));

    setWindowFlags(ui::kSecondaryWindowFlags);
    m_host->load(QUrl(QLatin1String(kPage)));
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
    band->raise();
    // A press on a band only arms the move, as on the window itself; the band never stays down.
    band->installEventFilter(this);
    return band;
}

void ShowImage::showImage(const QString &image, const QString &imageList)
{
    m_image = image;
    m_imageList = imageList;
    if (!m_host->isReady()) {
        // The first picture asked for before the page is up is shown once it is.
        m_pending = true;
        return;
    }
    m_pending = false;
    m_host->call(web::PageCall(QStringLiteral("showImage")).literal(image).literal(imageList));
}

void ShowImage::openImage(const QString &image, const QString &imageList)
{
    showImage(image, imageList);
    show();
}

void ShowImage::closeClick()
{
    m_host->call(web::PageCall(QStringLiteral("removeOldImage")));
}

void ShowImage::loadEnd(bool)
{
    if (m_pending)
        showImage(m_image, m_imageList);
}

void ShowImage::closeSelf(const QString &)
{
    hide();
}

void ShowImage::showSelf(const QString &)
{
    show();
}

void ShowImage::moveWindow()
{
    if (!platform::startWindowMove(this))
        qCWarning(lcWindows) << "the window system did not start moving the picture viewer";
}

bool ShowImage::eventFilter(QObject *watched, QEvent *event)
{
    if (!qobject_cast<QPushButton *>(watched) || watched->parent() != this)
        return ui::TarvoDesk_baseUi::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_bandDrag.press(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (m_bandDrag.dragStarts(move->globalPosition().toPoint(), move->buttons()))
            moveWindow();
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_bandDrag.release();
        return true;
    default:
        return ui::TarvoDesk_baseUi::eventFilter(watched, event);
    }
}

ShowImageBridge::ShowImageBridge(ShowImage *window)
    : QObject(window)
    , m_window(window)
{}

void ShowImageBridge::closeClick()
{
    if (m_window)
        m_window->closeClick();
}

void ShowImageBridge::loadEnd(bool ok)
{
    if (m_window)
        m_window->loadEnd(ok);
}

void ShowImageBridge::closeSelf(const QString &str)
{
    if (m_window)
        m_window->closeSelf(str);
}

void ShowImageBridge::showSelf(const QString &str)
{
    if (m_window)
        m_window->showSelf(str);
}

} // namespace tarvo::windows
