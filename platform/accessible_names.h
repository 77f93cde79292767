#pragma once
// Names for a screen reader. The windows are placed by hand, without layouts or buddies, so a
// field's caption is the label beside it; these helpers turn captions into accessible names.

#include <QString>
#include <QWidget>

namespace tessaryn::platform {

// Gives every control of `window` that has no accessible name yet the caption it shows: a
// button's or check box's own text, a tool button's hint, or, for a field, chooser, spin box or
// list, the text of the label to its left on the same line (or just above it) in the same
// panel. The shortcut marker '&' and surrounding blanks are dropped. A control with no caption
// found is left as it is, for its window to name with Describe.
void NameControlsFromCaptions(QWidget &window);

// Names a control that shows no caption of its own and says what it does, e.g. an arrow
// button or a list of entries.
void Describe(QWidget &control, const QString &name, const QString &description);

} // namespace tessaryn::platform
