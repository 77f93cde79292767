#pragma once
// Names for a screen reader. The windows are placed by hand, without layouts or buddies, so a
// field's caption is the label beside it; these helpers turn captions into accessible names.

#include <QDate>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace tessaryn {
class LocaleFormat;
}

namespace tessaryn::platform {

// Gives every control of `window` that has no accessible name yet the caption it shows: a
// button's or check box's own text, a tool button's hint, or, for a field, chooser, spin box or
// list, the text of the label to its left on the same line (or just above it) in the same
// panel. The shortcut marker '&' and surrounding blanks are dropped. A control with no caption
// found is left as it is, for its window to name with Describe. The label becomes the field's
// buddy, so a screen reader can tell which label a field has; a field already named is linked
// to a label whose caption begins its name. An editable chooser's line takes the chooser's name.
// Every chooser is read with its label as its name and the item it shows as its value, and a
// screen reader hears the new item when it changes.
void NameControlsFromCaptions(QWidget &window);

// Names `control` by the caption of `label` (without the shortcut marker) and makes the label
// its buddy, for a window laid out with labels of its own.
void NameByLabel(QLabel &label, QWidget &control);

// A line with an input mask moves its caret to the start as it takes the focus, before Qt tells
// a screen reader of the focus; the reader then takes the focus for a caret move and says only
// "Text unselected", not the field's name and text. Keeping the caret at the start while the
// field has no focus (a text set from outside puts it at the end) leaves nothing to move.
void KeepMaskedCaretAtStart(QLineEdit &field);

// Names a control that shows no caption of its own and says what it does, e.g. an arrow
// button or a list of entries.
void Describe(QWidget &control, const QString &name, const QString &description);

// A date as a screen reader says it: "Thursday 24 December 2026", in the locale's names.
QString SpokenDate(const LocaleFormat &locale, const QDate &date);

// Makes a frame that only draws a box read as a plain part of its window: Qt gives a frame the
// role a screen reader takes for a top-level window.
void MarkAsDecoration(QWidget &frame);

} // namespace tessaryn::platform
