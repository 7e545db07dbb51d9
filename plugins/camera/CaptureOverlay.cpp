#include "CaptureOverlay.h"

#include "CaptureSession.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>

namespace tarvo::camera {

namespace {

// Strings are made at run time throughout: a literal's text lives in this library, and a copy the
// host keeps (a window title, a font family) would point into it after the unload.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8, -1);
}

constexpr int kDragThreshold = 3;      // device pixels before a press becomes a new area
constexpr int kGrabRetryMs = 20;       // a window can take the keyboard only once it is mapped
constexpr int kGrabTries = 100;        // two seconds
const QColor kShade(0, 0, 0, 120);     // over everything but the area
const QColor kFrame(0x27, 0xc7, 0x99); // the brand green
const QColor kLabel(0, 0, 0, 190);

} // namespace

CaptureOverlay::CaptureOverlay(CaptureSession &session, QScreen *screen, QPixmap desktop)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::Tool)
    , m_session(session)
    , m_desktop(std::move(desktop))
    , m_screenGeometry(screen->geometry())
{
    // The ratio the grab really has, rather than what the screen claims.
    m_ratio = m_screenGeometry.width() > 0 ? qreal(m_desktop.width()) / m_screenGeometry.width() : 1.0;
    m_desktop.setDevicePixelRatio(m_ratio);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setWindowTitle(text("截取屏幕"));
    setCursor(Qt::CrossCursor);
    setMouseTracking(false);
    setScreen(screen);
    setGeometry(m_screenGeometry);
}

CaptureOverlay::~CaptureOverlay() = default;

void CaptureOverlay::present()
{
    show();
    raise();
    activateWindow();
}

void CaptureOverlay::takeKeyboard()
{
    // Without a window manager nobody gives an override window the focus: the overlay takes the
    // keyboard itself, retrying until the server has mapped it.
    m_grabTries = 0;
    if (!m_grabTimer)
        m_grabTimer = startTimer(kGrabRetryMs);
}

void CaptureOverlay::dismiss()
{
    if (m_grabTimer) {
        killTimer(m_grabTimer);
        m_grabTimer = 0;
    }
    if (QWindow *window = windowHandle())
        window->setKeyboardGrabEnabled(false);
    hide();
}

void CaptureOverlay::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_grabTimer) {
        QWidget::timerEvent(event);
        return;
    }
    QWindow *window = windowHandle();
    const bool grabbed = window && window->isExposed() && window->setKeyboardGrabEnabled(true);
    if (grabbed || ++m_grabTries >= kGrabTries) {
        killTimer(m_grabTimer);
        m_grabTimer = 0;
        if (grabbed)
            setFocus(Qt::OtherFocusReason);
    }
}

void CaptureOverlay::clearArea()
{
    if (m_area.isNull())
        return;
    m_area = QRect();
    update();
}

QImage CaptureOverlay::areaPicture() const
{
    const QRect area = m_area.intersected(QRect(QPoint(0, 0), m_desktop.size()));
    if (area.isEmpty())
        return QImage();
    QImage picture = m_desktop.copy(area).toImage();
    picture.setDevicePixelRatio(1.0);
    return picture;
}

QPoint CaptureOverlay::devicePoint(const QPointF &logical) const
{
    return QPoint(qRound(logical.x() * m_ratio), qRound(logical.y() * m_ratio));
}

QRectF CaptureOverlay::logicalRect(const QRect &device) const
{
    return QRectF(device.x() / m_ratio, device.y() / m_ratio, device.width() / m_ratio, device.height() / m_ratio);
}

void CaptureOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_desktop);
    const QRectF area = logicalRect(m_area);
    QPainterPath shade;
    shade.addRect(QRectF(rect()));
    if (hasArea()) {
        QPainterPath hole;
        hole.addRect(area);
        shade = shade.subtracted(hole);
    }
    painter.fillPath(shade, kShade);
    if (!hasArea()) {
        paintHint(painter);
        return;
    }
    QPen pen(kFrame);
    pen.setWidthF(1.0);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The frame lies just outside the area so it never covers a taken pixel.
    painter.drawRect(area.adjusted(-1, -1, 0, 0));
    paintSizeLabel(painter, area);
}

void CaptureOverlay::paintSizeLabel(QPainter &painter, const QRectF &area) const
{
    const QString size = QString::number(m_area.width()) + text(" × ") + QString::number(m_area.height());
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QSizeF box(metrics.horizontalAdvance(size) + 12, metrics.height() + 6);
    // Above the area when there is room, else inside its top-left corner.
    QPointF at(area.left(), area.top() - box.height() - 4);
    if (at.y() < 0)
        at.setY(area.top() + 4);
    if (at.x() + box.width() > width())
        at.setX(width() - box.width());
    const QRectF label(at, box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLabel);
    painter.drawRoundedRect(label, 3, 3);
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, size);
}

void CaptureOverlay::paintHint(QPainter &painter) const
{
    const QString hint = text("拖动鼠标选择截取区域，回车或双击完成，Esc 取消");
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QSizeF box(metrics.horizontalAdvance(hint) + 32, metrics.height() + 16);
    const QRectF label(QPointF((width() - box.width()) / 2, 24), box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLabel);
    painter.drawRoundedRect(label, 4, 4);
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, hint);
}

void CaptureOverlay::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // Right button: drop the area, or leave when there is none.
        if (hasArea())
            clearArea();
        else
            m_session.cancel();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A click alone keeps the area (the first half of a double-click); a drag starts a new one.
    m_pressed = true;
    m_dragging = false;
    m_pressedAt = devicePoint(event->position());
}

void CaptureOverlay::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPoint at = devicePoint(event->position());
    if (!m_dragging) {
        if ((at - m_pressedAt).manhattanLength() < kDragThreshold)
            return;
        m_dragging = true;
        m_session.areaStarted(this);
    }
    m_area = QRect(QPoint(qMin(at.x(), m_pressedAt.x()), qMin(at.y(), m_pressedAt.y())),
                   QSize(qAbs(at.x() - m_pressedAt.x()), qAbs(at.y() - m_pressedAt.y())));
    update();
}

void CaptureOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    mouseMoveEvent(event);
    m_pressed = false;
    m_dragging = false;
}

void CaptureOverlay::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && hasArea() && m_area.contains(devicePoint(event->position())))
        m_session.take(this);
}

void CaptureOverlay::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_session.take(this);
        break;
    case Qt::Key_Escape:
        m_session.cancel();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CaptureOverlay::closeEvent(QCloseEvent *event)
{
    event->ignore();
    m_session.cancel();
}

} // namespace tarvo::camera
