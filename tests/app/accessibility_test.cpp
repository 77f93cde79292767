// What a screen reader hears: every control of every window of the program has an accessible
// name, and a control without a caption of its own also says what it does.

#include "app/application.h"
#include "app/find_dialog.h"
#include "tests/session/test_services.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>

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

TEST(AccessibilityTest, EveryControlOfEveryWindowHasAName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TestServices services;
    app::Application program(services.Services(), {TESSARYN_SOURCE_DIR "/examples/sample.ivr"},
                             dir.filePath("Ivarel.Ini").toStdString());
    program.Show();
    struct Window {
        const char *name;
        QWidget *window;
    } windows[] = {
        {"main window", &program.Main()},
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
        {"missed alarms", &program.MissedAlarms()},
    };
    for (const Window &w : windows) {
        SCOPED_TRACE(w.name);
        ASSERT_NE(w.window, nullptr);
        // Every window has controls; a walk that finds none would pass for nothing.
        EXPECT_FALSE(w.window->findChildren<QWidget *>().isEmpty());
        for (const std::string &fault : UnnamedControls(*w.window))
            ADD_FAILURE() << w.name << ": " << fault;
    }
}

// The names a few controls get from the captions beside them, and the names given by hand where
// a caption beside a field names another one.
TEST(AccessibilityTest, FieldsAreNamedByTheirOwnCaption)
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
        {&program.MonthView(), "cellList8", "Day cell 8"},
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
