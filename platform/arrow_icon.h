#pragma once
// Pictures the program draws: a canvas at the screen's pixel density, and a small filled arrow
// for buttons too small for the style's own arrows, and the calendar leaf of the "Today" buttons.

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace tessaryn::platform {

// A transparent pixmap of `size` device-independent pixels at the pixel ratio `ratio`, or at the
// screen's when `ratio` is 0, for pictures the program draws itself.
QPixmap Canvas(QSize size, qreal ratio = 0);

// An arrow pointing up, down, left or right, filling `size` (device-independent pixels).
QIcon ArrowIcon(Qt::ArrowType direction, QSize size);

// 16 x 16: a calendar leaf.
QIcon TodayGlyph();

} // namespace tessaryn::platform
