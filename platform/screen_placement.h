#pragma once
// Where a window may stand: on some screen of the desktop.

#include <QPoint>
#include <QSize>

namespace tessaryn::platform {

// `topLeft` when a window of `size` placed there shows at least a corner of itself (40 x 20
// pixels) on some screen; otherwise the top-left corner of the primary screen's free area, so a
// window is never lost off every screen.
QPoint PlaceOnScreen(QPoint topLeft, QSize size);

} // namespace tessaryn::platform
