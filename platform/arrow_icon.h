#pragma once
// A small filled arrow drawn by the program, for buttons too small for the style's own arrows.

#include <QIcon>
#include <QSize>

namespace tessaryn::platform {

// An arrow pointing up, down, left or right, filling `size` (device-independent pixels).
QIcon ArrowIcon(Qt::ArrowType direction, QSize size);

} // namespace tessaryn::platform
