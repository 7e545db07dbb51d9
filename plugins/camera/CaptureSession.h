#pragma once

#include <QImage>

#include <memory>
#include <vector>

class QEventLoop;

namespace tarvo::camera {

class CaptureOverlay;

// One capture: the desktop frozen on every screen, one chosen area at most, and the nested event
// loop that waits for the agent while the host keeps running. Everything it creates is gone when
// run() returns, because the library is unloaded right after.
class CaptureSession {
public:
    CaptureSession();
    ~CaptureSession();
    CaptureSession(const CaptureSession &) = delete;
    CaptureSession &operator=(const CaptureSession &) = delete;

    // Shows the overlays and waits. True when an area was taken; its picture is then on the
    // clipboard at device pixels.
    bool run();

    // From the overlays: a new area started on `owner` (the others drop theirs), the area of
    // `owner` is taken (or nothing, when it has none), or the agent gave up.
    void areaStarted(const CaptureOverlay *owner);
    void take(const CaptureOverlay *owner);
    void cancel();

private:
    void finish(bool taken);

    std::vector<std::unique_ptr<CaptureOverlay>> m_overlays;
    QEventLoop *m_loop = nullptr;
    QImage m_picture;
    bool m_taken = false;
    bool m_finished = false;
};

} // namespace tarvo::camera
