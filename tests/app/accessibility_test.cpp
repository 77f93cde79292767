// What a screen reader hears: every control of every window of the program has an accessible
// name, and a control without a caption of its own also says what it does.

#include "app/application.h"
#include "app/find_dialog.h"
#include "app/missed_alarms_window.h"
#include "engine/alarm_scan.h"
#include "tests/app/sample_program.h"
#include "tests/session/test_services.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace tessaryn::test {
namespace {

// Whether a person acts on or reads `w` as one thing: a button, a chooser, a field, a list, or a
// control the project draws itself. The parts Qt builds inside a chooser, a spin box or a list
// (their line edit, viewport and scroll bars) belong to that control.
bool IsControl(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    if (parent != nullptr && (qobject_cast<const QAbstractSpinBox *>(parent) != nullptr ||
                              qobject_cast<const QComboBox *>(parent) != nullptr ||
                              qobject_cast<const QAbstractScrollArea *>(parent) != nullptr ||
                              qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()) != nullptr))
        return false;
    if (w->objectName().startsWith("qt_"))
        return false;
    return qobject_cast<const QAbstractButton *>(w) != nullptr || qobject_cast<const QComboBox *>(w) != nullptr ||
           qobject_cast<const QAbstractSpinBox *>(w) != nullptr || qobject_cast<const QLineEdit *>(w) != nullptr ||
           qobject_cast<const QAbstractItemView *>(w) != nullptr || qobject_cast<const QPlainTextEdit *>(w) != nullptr ||
           qobject_cast<const QTextEdit *>(w) != nullptr ||
           QString(w->metaObject()->className()).startsWith("tessaryn::"); // drawn by the project
}

// Whether `w` shows a caption that says what it does: a button's text.
bool HasCaption(const QWidget *w)
{
    const auto *button = qobject_cast<const QAbstractButton *>(w);
    return button != nullptr && !button->text().remove('&').trimmed().isEmpty();
}

bool TakesText(const QWidget *w)
{
    return qobject_cast<const QComboBox *>(w) != nullptr || qobject_cast<const QAbstractSpinBox *>(w) != nullptr ||
           qobject_cast<const QLineEdit *>(w) != nullptr || qobject_cast<const QPlainTextEdit *>(w) != nullptr ||
           qobject_cast<const QTextEdit *>(w) != nullptr;
}

// The controls of `window` a screen reader could not announce. A field is told by its name (the
// label beside it); any other control without a caption also needs a description.
std::vector<std::string> UnnamedControls(const QWidget &window)
{
    std::vector<std::string> faults;
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        if (w->window() != &window || !IsControl(w))
            continue;
        const std::string who = (w->objectName().isEmpty() ? std::string("(no object name)") : w->objectName().toStdString()) +
                                " (" + w->metaObject()->className() + ")";
        if (w->accessibleName().trimmed().isEmpty())
            faults.push_back(who + " has no accessible name");
        else if (!HasCaption(w) && !TakesText(w) && w->accessibleDescription().trimmed().isEmpty())
            faults.push_back(who + " has no caption and no accessible description");
    }
    return faults;
}

// The windows of the program on the sample diary, as a user meets them.
class AccessibilityTest : public SampleProgramTest {
protected:
    struct Window {
        const char *name;
        QWidget *window;
    };
    std::vector<Window> Windows()
    {
        return {{"main window", &program.Main()},
                {"find dialog", program.Main().findDialog},
                {"day view", &program.DayView()},
                {"week view", &program.WeekView()},
                {"month view", &program.MonthView()},
                {"year view", &program.YearView()},
                {"entry editor", &program.Editor()},
                {"occurrence dialog", &program.Occurrences()},
                {"repeat save dialog", &program.RepeatSave()},
                {"repeat erase dialog", &program.RepeatErase()},
                {"date picker", &program.DatePicker()},
                {"memo window", &program.Memo()},
                {"alarm window", &program.Alarm()},
                {"missed alarms", &program.MissedAlarms()}};
    }
};

TEST_F(AccessibilityTest, EveryControlOfEveryWindowHasAName)
{
    const std::vector<Window> windows = Windows();
    for (const Window &w : windows) {
        SCOPED_TRACE(w.name);
        ASSERT_NE(w.window, nullptr);
        // Every window has controls; a walk that finds none would pass for nothing.
        EXPECT_FALSE(w.window->findChildren<QWidget *>().isEmpty());
        for (const std::string &fault : UnnamedControls(*w.window))
            ADD_FAILURE() << w.name << ": " << fault;
    }
}

// What a screen reader reads from the accessibility tree of `iface` and everything under it, as
// faults: a control or line with no name, a name that only repeats the value shown (or a check
// box's own "on"), a field not linked to the label that names it, a time field whose number is
// not its time, a frame read as a window, a table with no cells.
void CollectTreeFaults(const QWidget &window, QAccessibleInterface *iface, const std::string &path,
                       std::vector<std::string> &faults)
{
    if (iface == nullptr || !iface->isValid())
        return;
    // Panels the window hides for the entry in hand are not read (the window itself may be closed).
    if (const auto *w = qobject_cast<const QWidget *>(iface->object()); w != nullptr && w != &window && !w->isVisibleTo(&window))
        return;
    const QAccessible::Role role = iface->role();
    const QString name = iface->text(QAccessible::Name).trimmed();
    const QString value = iface->text(QAccessible::Value).trimmed();
    const std::string who = path + " [" + std::to_string(role) + " \"" + name.toStdString() + "\"]";
    static const QAccessible::Role named[] = {
        QAccessible::PushButton, QAccessible::CheckBox,  QAccessible::RadioButton, QAccessible::ComboBox,
        QAccessible::SpinBox,    QAccessible::EditableText, QAccessible::List,     QAccessible::ListItem,
        QAccessible::Table,      QAccessible::Cell,      QAccessible::ButtonMenu,  QAccessible::Slider};
    const bool mustBeNamed = std::find(std::begin(named), std::end(named), role) != std::end(named);
    if (mustBeNamed && name.isEmpty() && role != QAccessible::Cell)
        faults.push_back(who + " has no name");
    const bool labelled = !iface->relations(QAccessible::Label).isEmpty();
    // On Linux Qt names a chooser by its value and leaves its label to the relation.
    if ((role == QAccessible::ComboBox || role == QAccessible::SpinBox) && !value.isEmpty() && name == value && !labelled)
        faults.push_back(who + " is named only by its value");
    if (role == QAccessible::CheckBox && (name == "on" || name == "off"))
        faults.push_back(who + " is named by its own mark, not what it switches");
    // A field beside a label that names it is linked to that label (unless the label already
    // names the other field of a pair, as "Duration" does for the hours and the minutes).
    const auto *widget = qobject_cast<const QWidget *>(iface->object());
    if (widget != nullptr && !labelled &&
        (role == QAccessible::ComboBox || role == QAccessible::SpinBox || role == QAccessible::EditableText) &&
        qobject_cast<const QComboBox *>(widget->parentWidget()) == nullptr) {
        for (const QLabel *label : widget->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            const QString caption = label->text().remove('&').simplified();
            if (!caption.isEmpty() && label->buddy() == nullptr && !label->isHidden() &&
                widget->accessibleName().startsWith(caption, Qt::CaseInsensitive))
                faults.push_back(who + " is not linked to its label \"" + caption.toStdString() + "\"");
        }
    }
    if (role == QAccessible::SpinBox && value.size() == 5 && value[2] == ':' && iface->valueInterface() != nullptr) {
        const int minutes = value.left(2).toInt() * 60 + value.mid(3).toInt();
        if (iface->valueInterface()->currentValue().toInt() != minutes)
            faults.push_back(who + " reports the number " + iface->valueInterface()->currentValue().toString().toStdString() +
                             " while it shows " + value.toStdString());
    }
    // A screen reader takes a frame (Qt's role for a bordered box) for a window of its own.
    if (iface->object() != &window && (role == QAccessible::Border || role == QAccessible::Window))
        faults.push_back(who + " reads as a window inside its window");
    if (role == QAccessible::Table && iface->tableInterface() != nullptr &&
        iface->tableInterface()->rowCount() * iface->tableInterface()->columnCount() == 0)
        faults.push_back(who + " is a table with no cells");
    // The lines of a list and the cells of a table are read one by one; the headers Qt's item
    // views add have no names of their own.
    for (int i = 0; i < iface->childCount(); ++i)
        CollectTreeFaults(window, iface->child(i), path + "/" + std::to_string(i), faults);
}

TEST_F(AccessibilityTest, TheTreeOfEveryWindowNamesWhatItShows)
{
    // Missed alarms are only ever shown with alarms in them.
    const session::Session &session = program.Session();
    program.MissedAlarms().ShowAlarms(
        MissedAlarms(session.Store().Entries, {20811, 10 * 60}, {20830, 10 * 60}, session.Locale()));
    for (const auto &[name, window] : Windows()) {
        SCOPED_TRACE(name);
        ASSERT_NE(window, nullptr);
        std::vector<std::string> faults;
        CollectTreeFaults(*window, QAccessible::queryAccessibleInterface(window), window->objectName().toStdString(), faults);
        for (const std::string &fault : faults)
            ADD_FAILURE() << fault;
    }
    // The two calendars drawn by the program are tables whose selected cell says its date.
    program.YearView().FillYear();
    for (const char *grid : {"calendar", "planner"}) {
        SCOPED_TRACE(grid);
        QWidget *widget = grid == std::string("calendar") ? program.Main().findChild<QWidget *>(grid)
                                                          : program.YearView().findChild<QWidget *>(grid);
        ASSERT_NE(widget, nullptr);
        QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(widget)->tableInterface();
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->selectedCellCount(), 1);
        EXPECT_TRUE(table->selectedCells().front()->text(QAccessible::Name).startsWith("Thursday 24 December 2026"));
    }

    // The day lists of the week and the month are read by their dates, and their labels say
    // which list they label.
    program.WeekView().FillWeek();
    program.MonthView().FillMonth();
    const struct {
        QWidget *window;
        const char *list, *name;
        std::vector<std::string> labels;
    } lists[] = {
        {&program.WeekView(), "dayList4", "Thursday 24 December 2026", {"dayNameLabel4", "dayNumberLabel4"}},
        {&program.MonthView(), "cellList25", "Thursday 24 December 2026", {"dayLabel25"}},
        {&program.MonthView(), "cellList1", "Not in this month", {"dayLabel1"}},
    };
    for (const auto &row : lists) {
        SCOPED_TRACE(row.list);
        QWidget *list = row.window->findChild<QWidget *>(row.list);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name).toStdString(), row.name);
        for (const std::string &name : row.labels) {
            SCOPED_TRACE(name);
            QAccessibleInterface *label =
                QAccessible::queryAccessibleInterface(row.window->findChild<QLabel *>(QString::fromStdString(name)));
            ASSERT_NE(label, nullptr);
            const auto labelled = label->relations(QAccessible::Labelled);
            ASSERT_EQ(labelled.size(), 1);
            EXPECT_EQ(labelled.front().first->object(), list);
        }
    }
}

// Every chooser beside a label is read by that label, with the item it shows as its value and
// its text; when the item changes the text and the caret follow it.
TEST_F(AccessibilityTest, EveryChooserIsNamedByItsLabelAndSaysItsItem)
{
    int labelled = 0;
    for (const auto &[windowName, window] : Windows()) {
        for (QComboBox *combo : window->findChildren<QComboBox *>()) {
            SCOPED_TRACE(std::string(windowName) + ": " + combo->objectName().toStdString());
            const QLabel *label = nullptr;
            for (const QLabel *candidate : window->findChildren<QLabel *>())
                if (candidate->buddy() == combo)
                    label = candidate;
            ASSERT_NE(label, nullptr) << "a chooser with no label";
            ++labelled;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(combo);
            ASSERT_NE(iface, nullptr);
            EXPECT_EQ(iface->text(QAccessible::Name), label->text().remove('&').simplified());
            EXPECT_EQ(iface->text(QAccessible::Value), combo->currentText());
            if (combo->isEditable() || combo->count() < 2)
                continue;
            ASSERT_NE(iface->textInterface(), nullptr);
            EXPECT_EQ(iface->textInterface()->text(0, iface->textInterface()->characterCount()), combo->currentText());

            // A new item is the text, and the caret moves with it even between two items of
            // one length: a reader passes over a caret event at the place it saw the caret last.
            const int before = combo->currentIndex();
            const int caretBefore = iface->textInterface()->cursorPosition();
            combo->setCurrentIndex((before + 1) % combo->count());
            EXPECT_EQ(iface->text(QAccessible::Value), combo->currentText());
            EXPECT_EQ(iface->textInterface()->text(0, iface->textInterface()->characterCount()), combo->currentText());
            EXPECT_NE(iface->textInterface()->cursorPosition(), caretBefore);
            combo->setCurrentIndex(before);
        }
    }
    EXPECT_GE(labelled, 8);

    const struct {
        QWidget *window;
        const char *chooser, *name;
    } rows[] = {
        {&program.Editor(), "dueDateDisplay", "Show Date as"},
        {&program.Editor(), "repeatKind", "Repeat"},
        {&program.Editor(), "sound", "Sound"},
        {&program.Editor(), "occurrence", "Occurrence"},
        {&program.Editor(), "anniversaryDisplay", "Dislay as"},
        {&program.DayView(), "todoListChooser", "Todo List"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.chooser);
        auto *combo = row.window->findChild<QComboBox *>(row.chooser);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(combo)->text(QAccessible::Name).toStdString(), row.name);
    }
}

// The names a few controls get from the captions beside them, and the names given by hand where
// a caption beside a field names another one.
TEST(AccessibilityNames, FieldsAreNamedByTheirOwnCaption)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TestServices services;
    app::Application program(services.Services(), {}, dir.filePath("Ivarel.Ini").toStdString());
    const struct {
        QWidget *window;
        const char *control, *name;
    } rows[] = {
        {&program.Main(), "openButton", "Open File"},
        {&program.Main(), "viewButton2", "Week"},
        {&program.Main(), "monthStepper", "Month"},
        {program.Main().findDialog, "findText", "Find what:"},
        {&program.Editor(), "startDate", "Date"},
        {&program.Editor(), "startTime", "Start Time"},
        {&program.Editor(), "durationHours", "Duration hours"},
        {&program.Editor(), "durationMinutes", "Duration minutes"},
        {&program.Editor(), "endTime", "End time"},
        {&program.Editor(), "daysBefore", "Days Prev."},
        {&program.Editor(), "interval", "Interval"},
        {&program.Editor(), "baseYear", "Base year"},
        {&program.Occurrences(), "occurrenceDate", "Occurrence Date"},
        {&program.YearView(), "dateField", "Date"},
        {&program.WeekView(), "previousWeekButton", "Previous week"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.control);
        const QWidget *w = row.window->findChild<QWidget *>(row.control);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->accessibleName().toStdString(), row.name);
    }
}

} // namespace
} // namespace tessaryn::test
