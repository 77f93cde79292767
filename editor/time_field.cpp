#include "editor/time_field.h"

#include "platform/shown_text_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace tessaryn::editor {
namespace {

// Qt's own spin box interface reads a number from a "value" property, which a time field does
// not have, so it reports 0 whatever the field shows. A screen reader says a spin box's text
// before its number, so the field's text is the time it shows and its number (which a reader
// can set) the minutes after midnight. The caret moves in the field's line, and Qt reports it as
// the field's own, so the field answers for the line's caret and selection.
class TimeFieldAccessible final : public QAccessibleWidget,
                                  public QAccessibleValueInterface,
                                  public platform::ShownTextInterface {
public:
    explicit TimeFieldAccessible(TimeField *field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Field()->text();
        return QAccessibleWidget::text(t);
    }
    using platform::ShownTextInterface::text;
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QVariant currentValue() const override { return MinutesOf(Field()->time()); }
    void setCurrentValue(const QVariant &value) override
    {
        const int minutes = value.toInt();
        Field()->setTime(QTime(minutes / 60 % 24, minutes % 60));
    }
    QVariant maximumValue() const override { return MinutesOf(Field()->maximumTime()); }
    QVariant minimumValue() const override { return MinutesOf(Field()->minimumTime()); }
    QVariant minimumStepSize() const override { return 1; }

protected:
    QString ShownText() const override { return Field()->text(); }
    QWidget *TextWidget() const override { return Field(); }
    QLineEdit *Line() const override { return Field()->findChild<QLineEdit *>(); }

private:
    TimeField *Field() const { return static_cast<TimeField *>(widget()); }
    static int MinutesOf(const QTime &time) { return time.hour() * 60 + time.minute(); }
};

QAccessibleInterface *MakeTimeFieldAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(TimeField::staticMetaObject.className()))
        return new TimeFieldAccessible(static_cast<TimeField *>(object));
    return nullptr;
}

} // namespace

TimeField::TimeField(QWidget *parent) : QTimeEdit(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(MakeTimeFieldAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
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
