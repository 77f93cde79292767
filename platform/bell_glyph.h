#pragma once
// The alarm window's bell: 32 x 32, swung to one side, its clapper and sound strokes on the
// other, so that two pictures shown in turn make it ring.

#include <QPixmap>

namespace tessaryn::platform {

enum class BellSwing { Left, Right };

// The bell at the pixel ratio `ratio`, or at the screen's when `ratio` is 0; transparent
// around the bell.
QPixmap AlarmBellPicture(BellSwing swing, qreal ratio = 0);

} // namespace tessaryn::platform
