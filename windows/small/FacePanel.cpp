#include "windows/small/FacePanel.h"

#include "windows/widgets/BorderedFrame.h"

#include <QFrame>

namespace tarvo::windows {

FacePanel::FacePanel(QWidget *parent)
    : web::PageWindow(&buildBorderedFrame, parent)
{
    setObjectName(QStringLiteral("FacePanel"));
    setWindowTitle(QStringLiteral("FacePanel"));
    setFixedSize(kWidth, kHeight);
    // The grid is the page's own; nothing to hand over.
    publish(new FacePanelBridge(this));
    // The face panel keeps the base flags.
    loadPage(QStringLiteral("qrc:/Scripts/Resources/scripts/facePanel.html"));
}

void FacePanel::toggleAt(int x, int y)
{
    if (isVisible())
        hide();
    else
        moveAndFadeIn(x, y);
}

void FacePanel::selectFaceSlot(const QString &uid)
{
    emit selectFace(uid);
    hide();
}

} // namespace tarvo::windows
