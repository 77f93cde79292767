#pragma once
// A time-of-day field ("HH:mm") that behaves as a time field does in any desktop program: a
// click selects the hour or the minutes under the pointer, so the digits typed next replace
// them (two digits move on to the minutes). Qt's own field only puts the caret there, where a
// digit makes the full section too long and is refused.
//
// The time counts once it is complete: timeChanged fires when the field is left, Enter is
// pressed or a step is taken, not at every digit, so a handler that adjusts another field
// never sees (and never corrects) the half-typed hour.
//
// A screen reader reads it as a spin box whose text and value are the time shown ("19:00"), and
// whose number is the minutes after midnight.

#include <QTimeEdit>

namespace tessaryn::editor {

class TimeField final : public QTimeEdit {
    Q_OBJECT
public:
    explicit TimeField(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SelectSectionAtCaret();
};

} // namespace tessaryn::editor
