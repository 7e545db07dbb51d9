/*
 * Shows the selected player's details: a header with the product's icon and the role name above
 * the web page view, with a grip floating in the bottom-right corner. open() copies the player's
 * data and reloads the page, and pageReady() then sends the starting calls built from that data,
 * the last tab and the window size. A drag, begun by the page through clickDragWindow() or by a
 * grip press, sets m_dragStart and m_dragging; the release, seen by eventFilter() or
 * mouseReleaseEvent(), goes to finishDrag(), which clamps the growth, tells the page and resizes
 * the window.
 */
#include "windows/player/PlayerDetail.h"

#include "ui/Palette.h"
#include "web/PageHost.h"
#include "windows/Logging.h"
#include "windows/widgets/ElidedLabel.h"

#include <QCursor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace tarvo::windows {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/playerDetail.html";
const char *const kDefaultAvatar = ":/Icon/Resources/icon/defaultAvatar.png";
constexpr int kAvatarSize = 32;
constexpr int kHeaderHeight = 48;
constexpr int kGripStrip = 16;

QString headerStyleSheet()
{
    using namespace ui::palette;
    return QStringLiteral(R"(
QWidget#playerHeader { background: %1; border-bottom: 1px solid %2; }
QLabel#playName { color: %3; font-family: "%4"; font-size: %5px; font-weight: bold; background: transparent; }
QLabel#avatarImage { background: transparent; }
QPushButton#moveButton { background: transparent; border: none; image: none; }
)")
        .arg(QLatin1String(kPanel), QLatin1String(kLine), QLatin1String(kText), QString::fromUtf8(kFontFamily))
        .arg(kFontText);
}

// The picture cut to a rounded square of the label's size.
QPixmap roundedPicture(const QPixmap &picture, int size, qreal ratio)
{
    // The pixmap holds device pixels and is drawn at logical size: for size 32 at ratio 2 it is 64
    // by 64 pixels, which setDevicePixelRatio makes paint as a 32 by 32 picture.
    QPixmap rounded(QSize(size, size) * ratio);
    rounded.setDevicePixelRatio(ratio);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, size, size), ui::palette::kRadiusCard, ui::palette::kRadiusCard);
    painter.setClipPath(clip);
    // The whole picture is scaled into the square, whatever its own size, and only the part inside
    // the rounded clip is painted.
    painter.drawPixmap(QRect(0, 0, size, size), picture);
    return rounded;
}

// The grip draws three short diagonal strokes, the usual sign of a corner that resizes.
class GripButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(QLatin1String(ui::palette::kTextHint)), 1.5));
        // Strokes run from the bottom edge to the right edge, 3 pixels in; with the grip's fixed
        // width of 20 the offsets are 14, 10 and 6, so the first stroke goes from (14, 17) to (17,
        // 14) and the last from (6, 17) to (17, 6).
        const int s = width();
        for (int i = 1; i <= 3; ++i) {
            const int o = s - 4 * i - 2;
            painter.drawLine(QPointF(o, s - 3), QPointF(s - 3, o));
        }
    }
};

} // namespace

PlayerDetail::PlayerDetail(const api::DataFolder &dataFolder, QWidget *parent)
    : web::PageWindow(ui::ChromeOptions(QStringLiteral("Tarvo云客服"), QStringLiteral("关闭")), parent, Place::Window)
    , m_dataFolder(dataFolder)
{
    setObjectName(QStringLiteral("PlayerDetail"));
    setWindowTitle(QStringLiteral("PlayerDetail"));
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);

    auto *panel = new QWidget(chrome().body);
    panel->setObjectName(QStringLiteral("playerPanel"));
    panel->setStyleSheet(headerStyleSheet());
    auto *panelLayout = new QVBoxLayout(panel);
    // A free strip below the page holds the grip, so it never covers the page's scroll bar.
    panelLayout->setContentsMargins(0, 0, 0, kGripStrip);
    panelLayout->setSpacing(0);

    auto *header = new QWidget(panel);
    header->setObjectName(QStringLiteral("playerHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setFixedHeight(kHeaderHeight);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 0, 16, 0);
    headerLayout->setSpacing(8);
    m_avatar = new QLabel(header);
    m_avatar->setObjectName(QStringLiteral("avatarImage"));
    m_avatar->setFixedSize(kAvatarSize, kAvatarSize);
    m_avatar->setScaledContents(true);
    headerLayout->addWidget(m_avatar);
    // Role names come from players: shown as typed, never read as rich text.
    m_name = new ElidedLabel(header);
    m_name->setObjectName(QStringLiteral("playName"));
    headerLayout->addWidget(m_name, 1);
    panelLayout->addWidget(header);

    pageHost()->setRemoteAccess(true);
    panelLayout->addWidget(pageHost()->view(), 1);
    chrome().setBodyWidget(panel);
    publish(new PlayerDetailBridge(this));

    // The grip is a child of the window, not of the panel's layout, so it floats over the bottom
    // strip and placeGrip() positions it by hand.
    m_grip = new GripButton(this);
    m_grip->setObjectName(QStringLiteral("moveButton"));
    m_grip->setFixedSize(kGripSize, kGripSize);
    m_grip->setFocusPolicy(Qt::NoFocus);
    m_grip->setCursor(Qt::SizeFDiagCursor);
    m_grip->installEventFilter(this);
    placeGrip();

    setWindowFlags(ui::kSecondaryWindowFlags);
    setPlayerName(QString(), QString());
}

void PlayerDetail::setPageHttp(web::PageHttp *http)
{
    pageHost()->setPageHttp(http);
}

bool PlayerDetail::open(const PlayerDetailData &data)
{
    // A service session leaves the window and its stored data as they were.
    if (data.isService)
        return false;
    m_data = data;
    setPlayerName(data.roleName, data.playerProductCode);
    loadPage(QLatin1String(kPage));
    if (isHidden())
        showFadeIn();
    return true;
}

void PlayerDetail::setPlayerName(const QString &roleName, const QString &productCode)
{
    m_name->setFullText(roleName);
    // The product's icon, when the workstation has cached it; the default picture otherwise.
    const QString iconFile = m_dataFolder.productIconDir(productCode) + QStringLiteral("/icon.png");
    QPixmap icon;
    // The file is read only for a non-empty product code and an existing file; a failed read is
    // logged and leaves icon null, as a missing file does, so the default picture is loaded next.
    if (!productCode.isEmpty() && QFileInfo::exists(iconFile) && !icon.load(iconFile))
        qCWarning(lcWindows).noquote() << "product icon unreadable, the default picture stays:" << iconFile;
    if (icon.isNull())
        icon.load(QLatin1String(kDefaultAvatar));
    m_avatar->setPixmap(roundedPicture(icon, kAvatarSize, devicePixelRatio()));
}

void PlayerDetail::pageReady()
{
    // The page sizes itself from the window as drawn with its shadow margin; without that margin
    // the view is larger by it on each side.
    const int noMargin = 2 * (ui::WindowChrome::kShadowMargin - chrome().edge.cardInset());
    // For example, a 526 by 588 window with noMargin n gives the page resize(6 + n, -22 + n), once
    // the allowances of 520 and 610 are subtracted.
    for (const web::PageCall &call : playerDetailStartCalls(m_data, m_lastTag, size() + QSize(noMargin, noMargin)))
        pageHost()->call(call);
}

void PlayerDetail::lastTag(const QString &str)
{
    // Only stored: the next pageReady() sends it as selectTag, so the page reopens on that tab
    // after a reload.
    m_lastTag = str;
}

void PlayerDetail::clickDragWindow()
{
    m_dragStart = QCursor::pos();
    m_dragging = true;
}

bool PlayerDetail::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grip && event->type() == QEvent::MouseButtonPress) {
        clickDragWindow();
        m_dragStart = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
    } else if (watched == m_grip && event->type() == QEvent::MouseButtonRelease && m_dragging) {
        // The pressed grip holds the mouse, so the release arrives here, not at the window.
        finishDrag(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
    }
    // The event is always passed on, so the grip still handles its press and release as a button.
    return web::PageWindow::eventFilter(watched, event);
}

void PlayerDetail::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging)
        finishDrag(event->globalPosition().toPoint());
    web::PageWindow::mouseReleaseEvent(event);
}

void PlayerDetail::resizeEvent(QResizeEvent *event)
{
    web::PageWindow::resizeEvent(event);
    placeGrip();
}

void PlayerDetail::finishDrag(const QPoint &cursor)
{
    m_dragging = false;
    const QScreen *on = screen();
    // Without a screen the window's own width stands in, which caps dx at 0, so the window cannot
    // grow wider.
    const int screenWidth = on ? on->geometry().width() : width();
    const GripGrowth growth = gripGrowth(m_dragStart, cursor, size(), screenWidth, minimumSize());
    // For example, a 526 by 588 window at its minimum size, pressed at (100, 100) and released at
    // (160, 80) on a wide screen, gives dx 60 and dy -20 raised to 0: the page gets resize(60, 0)
    // and the window becomes 586 by 588.
    pageHost()->call(web::PageCall(QStringLiteral("resize"))
                         .literal(QString::number(growth.dx))
                         .literal(QString::number(growth.dy)));
    resize(width() + growth.dx, height() + growth.dy);
}

void PlayerDetail::placeGrip()
{
    // resizeEvent() can run before the constructor has built the grip.
    if (!m_grip)
        return;
    // With kGripInset 30 and the 20-pixel grip, its right and bottom edges stay 10 pixels inside
    // the window's; raise() keeps it above the page view.
    m_grip->move(width() - kGripInset, height() - kGripInset);
    m_grip->raise();
}

} // namespace tarvo::windows
