#pragma once

#include <QPixmap>
#include <QRect>
#include <QWidget>

class QScreen;

namespace tarvo::camera {

class CaptureSession;

// The frozen, dimmed picture of one screen, covering it above every window. The area the agent
// drags shows undimmed with its size; areas are kept in device pixels so what is taken is exactly
// what was shown, whatever the scale. The class has no signals or properties of its own: nothing
// of it may outlive the library in the host's meta-object registry.
class CaptureOverlay : public QWidget {
public:
    CaptureOverlay(CaptureSession &session, QScreen *screen, QPixmap desktop);
    ~CaptureOverlay() override;

    QRect screenGeometry() const { return m_screenGeometry; }
    void present();
    void takeKeyboard();
    void dismiss();

    bool hasArea() const { return !m_area.isEmpty(); }
    void clearArea();
    // The chosen area of the frozen desktop, one pixel per device pixel.
    QImage areaPicture() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QPoint devicePoint(const QPointF &logical) const;
    QRectF logicalRect(const QRect &device) const;
    void paintSizeLabel(QPainter &painter, const QRectF &area) const;
    void paintHint(QPainter &painter) const;

    CaptureSession &m_session;
    QPixmap m_desktop;
    QRect m_screenGeometry;
    qreal m_ratio = 1.0;
    QRect m_area;       // device pixels of this screen
    QPoint m_pressedAt; // device pixels
    bool m_pressed = false;
    bool m_dragging = false;
    int m_grabTimer = 0;
    int m_grabTries = 0;
};

} // namespace tarvo::camera
