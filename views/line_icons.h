#pragma once
// The small pictures drawn in front of every entry line of the day, week and month views:
// alarm bell, anniversary candle, repeat mark, crossed-out mark, memo sheet, to-do priority
// digits and a blank. They are drawn by the program, so they stay crisp at any screen scale.

#include "data/diary_types.h"

#include <QPixmap>
#include <QSize>

namespace tessaryn::views {

// The picture of an icon at the device pixel ratio `ratio` (1, 1.5, 2, ...), with that ratio
// set on the pixmap; its size in device-independent pixels is IconSize(id). Pictures are made
// once per (id, ratio) and then handed out from a cache. GUI thread only.
QPixmap LineIcon(IconId id, qreal ratio = 1.0);

// The size in device-independent pixels: 9 x 12 for the memo, 10 x 12 for every other icon
// (Clear, the blank, is fully transparent). Line layouts count on the memo and Clear widths.
QSize IconSize(IconId id);

} // namespace tessaryn::views
