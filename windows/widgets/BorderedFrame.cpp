/*
 * Builds the frame the title-less pickers draw in: a layout with no margins fills the window with
 * one styled frame, and that frame's own layout keeps whatever is added to it inside the border.
 */
#include "windows/widgets/BorderedFrame.h"

#include "ui/Palette.h"

#include <QFrame>
#include <QVBoxLayout>

namespace tarvo::windows {

QFrame *buildBorderedFrame(QWidget *window)
{
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(window);
    frame->setObjectName(QStringLiteral("layout"));
    frame->setStyleSheet(QStringLiteral("QFrame#layout { background: %1; border: 1px solid %2; }")
                             .arg(QLatin1String(ui::palette::kContent), QLatin1String(ui::palette::kLine)));
    auto *inner = new QVBoxLayout(frame);
    // One pixel of margin matches the one-pixel border, so widgets added to this layout never
    // paint over it.
    inner->setContentsMargins(1, 1, 1, 1);
    inner->setSpacing(0);
    outer->addWidget(frame);
    return frame;
}

} // namespace tarvo::windows
