#include "ui/WindowPlacement.h"

#include <algorithm>

namespace tarvo::ui {

namespace {

int clampedStart(int start, int length, int areaStart, int areaLength)
{
    // The far edge first, so that a window longer than the area keeps its near edge inside.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

QPoint centredTopLeft(const QSize &size, const QRect &owner, const QRect &area)
{
    const QPoint centred(owner.x() + (owner.width() - size.width()) / 2,
                         owner.y() + (owner.height() - size.height()) / 2);
    if (area.isEmpty())
        return centred;
    return {clampedStart(centred.x(), size.width(), area.x(), area.width()),
            clampedStart(centred.y(), size.height(), area.y(), area.height())};
}

} // namespace tarvo::ui
