#include "editor/time_field.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace tessaryn::editor {

TimeField::TimeField(QWidget *parent) : QTimeEdit(parent)
{
    setDisplayFormat("HH:mm");
    setWrapping(true);
    setKeyboardTracking(false);
    lineEdit()->installEventFilter(this);
}

void TimeField::SelectSectionAtCaret()
{
    const Section section = currentSection();
    if (section != NoSection)
        setSelectedSection(section);
}

bool TimeField::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (watched != lineEdit() || !(press || release) ||
        static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return QTimeEdit::eventFilter(watched, event);
    // The line edit places the caret (the field follows it to the section under it) and, on a
    // click into a selection, clears that selection on release; the section is chosen after it
    // has done so, on both.
    watched->event(event);
    if (static_cast<QMouseEvent *>(event)->modifiers() == Qt::NoModifier)
        SelectSectionAtCaret();
    return true;
}

} // namespace tessaryn::editor
