#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tarvo::ui {

// Top-left corner of a window of the given size centred on owner, moved as little as needed to
// lie inside area (the owner's screen without its task bars). A window larger than the area
// keeps its top-left corner in it.
QPoint centredTopLeft(const QSize &size, const QRect &owner, const QRect &area);

} // namespace tarvo::ui
