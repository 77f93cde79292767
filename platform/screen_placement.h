#pragma once
// Where a window may stand: on some screen of the desktop, and in front of the others.

#include <QPoint>
#include <QSize>

class QWidget;

namespace tessaryn::platform {

// `topLeft` when a window of `size` placed there shows at least a corner of itself (40 x 20
// pixels) on some screen; otherwise the top-left corner of the primary screen's free area, so a
// window is never lost off every screen.
QPoint PlaceOnScreen(QPoint topLeft, QSize size);

// Puts `window` in front of the others and gives it the keyboard. A platform with no stacking of
// windows (the offscreen one that prints and draws pictures) only has it take the keyboard.
void BringToFront(QWidget &window);

} // namespace tessaryn::platform
