#include "CaptureSession.h"

#include "CaptureOverlay.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEventLoop>
#include <QScreen>

namespace tarvo::camera {

CaptureSession::CaptureSession() = default;

CaptureSession::~CaptureSession() = default;

bool CaptureSession::run()
{
    // The whole desktop is grabbed before anything of ours is on it.
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        QPixmap desktop = screen->grabWindow(0);
        if (desktop.isNull())
            continue;
        m_overlays.push_back(std::make_unique<CaptureOverlay>(*this, screen, std::move(desktop)));
    }
    if (m_overlays.empty())
        return false;

    // The keyboard goes to the overlay under the pointer; the others still take the mouse.
    CaptureOverlay *keyboardOwner = m_overlays.front().get();
    for (const auto &overlay : m_overlays) {
        overlay->present();
        if (overlay->screenGeometry().contains(QCursor::pos()))
            keyboardOwner = overlay.get();
    }
    keyboardOwner->takeKeyboard();

    QEventLoop loop;
    m_loop = &loop;
    if (!m_finished)
        loop.exec();
    m_loop = nullptr;

    // Deleted here rather than later: a pending deletion would run code of an unloaded library.
    for (const auto &overlay : m_overlays)
        overlay->dismiss();
    m_overlays.clear();

    if (!m_taken || m_picture.isNull())
        return false;
    QGuiApplication::clipboard()->setImage(m_picture, QClipboard::Clipboard);
    return true;
}

void CaptureSession::areaStarted(const CaptureOverlay *owner)
{
    for (const auto &overlay : m_overlays)
        if (overlay.get() != owner)
            overlay->clearArea();
}

void CaptureSession::take(const CaptureOverlay *owner)
{
    // The key may reach a different overlay than the one holding the area.
    const CaptureOverlay *holder = owner && owner->hasArea() ? owner : nullptr;
    for (const auto &overlay : m_overlays)
        if (!holder && overlay->hasArea())
            holder = overlay.get();
    if (holder)
        m_picture = holder->areaPicture();
    finish(holder && !m_picture.isNull());
}

void CaptureSession::cancel()
{
    finish(false);
}

void CaptureSession::finish(bool taken)
{
    if (m_finished)
        return;
    m_finished = true;
    m_taken = taken;
    if (m_loop)
        m_loop->quit();
}

} // namespace tarvo::camera
