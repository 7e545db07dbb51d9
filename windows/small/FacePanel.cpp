#include "windows/small/FacePanel.h"

#include "web/PageHost.h"
#include "windows/widgets/BorderedFrame.h"

#include <QFrame>
#include <QLayout>
#include <QWebEngineView>

namespace tarvo::windows {

namespace {

const char *const kPage = "qrc:/Scripts/Resources/scripts/facePanel.html";

} // namespace

FacePanel::FacePanel(QWidget *parent)
    : ui::TarvoDesk_baseUi(parent)
{
    setObjectName(QStringLiteral("FacePanel"));
    setWindowTitle(QStringLiteral("FacePanel"));
    setFixedSize(kWidth, kHeight);

    QFrame *frame = buildBorderedFrame(this);
    m_host = new web::PageHost(frame);
    frame->layout()->addWidget(m_host->view());
    m_bridge = new FacePanelBridge(this);
    m_host->publish(m_bridge);
    connect(m_host, &web::PageHost::ready, this, [this] { userListLoadEnd(true); });

    // The face panel keeps the base flags.
    m_host->load(QUrl(QLatin1String(kPage)));
}

void FacePanel::toggleAt(int x, int y)
{
    if (isVisible())
        hide();
    else
        moveAndFadeIn(x, y);
}

void FacePanel::userListLoadEnd(bool)
{
    // The grid is the page's own; nothing to hand over.
}

void FacePanel::selectFaceSlot(const QString &uid)
{
    emit selectFace(uid);
    hide();
}

FacePanelBridge::FacePanelBridge(FacePanel *window)
    : QObject(window)
    , m_window(window)
{}

void FacePanelBridge::userListLoadEnd(bool ok)
{
    if (m_window)
        m_window->userListLoadEnd(ok);
}

void FacePanelBridge::selectFaceSlot(const QString &uid)
{
    if (m_window)
        m_window->selectFaceSlot(uid);
}

} // namespace tarvo::windows
