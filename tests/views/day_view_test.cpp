// The day view driven as a person would, on a small diary with a fixed clock.

#include "app/application.h"
#include "data/diary_store.h"
#include "data/locale_format.h"
#include "session/session.h"
#include "tests/session/test_services.h"
#include "views/day_view.h"
#include "tests/views/view_fixtures.h"
#include "tests/views/view_windows.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QAccessible>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace tessaryn::views {
namespace {

const std::uint16_t kToday = 20811; // Thursday 24 December 2026

using test::Entry;
using test::Timed;

class DayViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock.Set({kToday, 600, 0});
        DiaryStore store;
        std::vector<DiaryEntry> entries{Timed(kToday, 14 * 60, "Late meeting"), Timed(kToday, 9 * 60 + 30, "B call"),
                                        Timed(kToday, 9 * 60 + 30, "a call"),   Entry(kUntimed, kToday, "walk"),
                                        Entry(kAnniversary, kToday, "Anna"),     Entry(kTodo, kToday, "todo today"),
                                        Entry(kTodo, kNoDate, "undated"),       Entry(kUntimed, kToday + 1, "tomorrow"),
                                        Entry(kTodo, kToday + 5, "work todo")};
        entries.back().TodoListIndex = 1;
        entries.emplace_back();
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i].RecordIndex = static_cast<std::uint32_t>(i);
        store.Entries = std::move(entries);
        store.TodoListNames = {"Home", "Work"};
        session.ReplaceDiary(std::move(store));
        day = std::make_unique<DayView>(session);
        ShowDay();
    }

    void ShowDay() { test::ShowView(session, ViewChoice::Day, *day); }

    QTemporaryDir dir;
    test::TestServices services;
    platform::FixedClock &clock = services.clock;
    platform::ScriptedDialogs &dialogs = services.dialogs;
    platform::RecordingLauncher &launcher = services.launcher;
    session::Session session{services.Services()};
    std::unique_ptr<DayView> day;
};

using test::Lines;
using test::LinesOf;

// A screen reader hears what a line shows: the time range rather than the start alone, the
// note, and in words what its pictures say.
TEST_F(DayViewTest, ALinesAccessibleNameSaysWhatItShows)
{
    auto names = [](EntryList *list) {
        QStringList said;
        QAccessibleInterface *view = QAccessible::queryAccessibleInterface(list);
        for (int i = 0; view != nullptr && i < view->childCount(); ++i)
            said << view->child(i)->text(QAccessible::Name);
        return said;
    };
    const QStringList timed = names(day->timedList);
    ASSERT_FALSE(timed.isEmpty());
    for (const QString &line : timed)
        EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d-\\d\\d:\\d\\d ").match(line).hasMatch()) << line.toStdString();
    EXPECT_TRUE(timed.contains("09:30-10:30 a call")) << timed.join(" | ").toStdString();
    const QStringList todos = names(day->todoList);
    ASSERT_FALSE(todos.isEmpty());
    EXPECT_TRUE(todos.front().contains(", priority ")) << todos.join(" | ").toStdString();
    const QStringList untimed = names(day->untimedList);
    EXPECT_TRUE(untimed.contains("walk")) << untimed.join(" | ").toStdString(); // no leading blanks
    for (const QString &line : untimed)
        EXPECT_FALSE(line.startsWith(' ')) << line.toStdString();
}

// The day's lists keep out of the Tab chain, as the window always had them; Ctrl+1, 2 and 3 take
// the keyboard to the timed, untimed and to-do lists, where Enter opens the selected line.
TEST_F(DayViewTest, CtrlAndANumberGoToAListAndEnterOpensItsLine)
{
    QApplication::setActiveWindow(day.get());
    for (const EntryList *list : {day->timedList, day->untimedList, day->todoList})
        EXPECT_EQ(list->focusPolicy(), Qt::ClickFocus);
    const std::pair<int, EntryList *> keys[] = {{Qt::Key_1, day->timedList}, {Qt::Key_2, day->untimedList},
                                                {Qt::Key_3, day->todoList}};
    for (const auto &[key, list] : keys) {
        QTest::keyClick(day.get(), static_cast<Qt::Key>(key), Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), list) << key;
    }
    QTest::keyClick(day.get(), Qt::Key_2, Qt::ControlModifier);
    QSignalSpy opened(day.get(), &DayView::entryOpened);
    QTest::keyClick(day->untimedList, Qt::Key_Down);
    ASSERT_NE(day->untimedList->SelectedLine(), nullptr);
    QTest::keyClick(day->untimedList, Qt::Key_Return);
    ASSERT_EQ(opened.count(), 1);
    const DayItem &item = day->untimedList->SelectedLine()->Item;
    EXPECT_EQ(opened.at(0).at(0).value<session::OpenedEntry>(), (session::OpenedEntry{item.EntryIndex, item.EntryType}));
}

// A list that takes the keyboard selects its current line, the first or the one last used, so
// that a one-line list is usable by keys and a screen reader hears the line; Space selects
// rather than going to today.
TEST_F(DayViewTest, AListTakingTheKeyboardSelectsItsCurrentLine)
{
    QApplication::setActiveWindow(day.get());
    auto selected = [](const EntryList *list) {
        const EntryLineItem *line = list->SelectedLine();
        return line != nullptr ? line->Line : std::string("(none)");
    };
    // The next day has one untimed line: focused, it is selected, heard, and every key acts on it.
    day->MoveDays(1);
    QTest::keyClick(day.get(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(selected(day->untimedList), "tomorrow");
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(day->untimedList)->tableInterface();
    ASSERT_EQ(table->selectedCellCount(), 1);
    EXPECT_EQ(table->selectedCells().front()->text(QAccessible::Name).toStdString(), "tomorrow");
    EXPECT_TRUE(table->selectedCells().front()->state().focused);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_Space}) {
        QTest::keyClick(day->untimedList, key);
        EXPECT_EQ(selected(day->untimedList), "tomorrow") << key;
    }
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 25)); // Space went to the line, not to today
    QSignalSpy opened(day.get(), &DayView::entryOpened);
    QSignalSpy copied(day->untimedList, &EntryList::copyRequested);
    QSignalSpy erased(day->untimedList, &EntryList::eraseRequested);
    QTest::keyClick(day->untimedList, Qt::Key_Return);
    QTest::keyClick(day->untimedList, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(day->untimedList, Qt::Key_Delete);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(copied.count(), 1);
    EXPECT_EQ(erased.count(), 1);

    // Two lines: the first is selected, Down goes to the second; away and back, the line last
    // used is selected again, and a refill under the keyboard selects the first line of the day.
    QTest::keyClick(day->untimedList, Qt::Key_Left);
    EXPECT_EQ(selected(day->untimedList), "Anna");
    QTest::keyClick(day->untimedList, Qt::Key_Down);
    EXPECT_EQ(selected(day->untimedList), "walk");
    QTest::keyClick(day.get(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(selected(day->untimedList), "(none)");
    EXPECT_EQ(selected(day->timedList), "09:30 a call");
    QTest::keyClick(day.get(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(selected(day->untimedList), "walk");
}

// The to-do list chooser is the window's Tab stop; its buttons are none.
TEST_F(DayViewTest, TabReachesTheTodoListChooser)
{
    QApplication::setActiveWindow(day.get());
    day->timedList->setFocus();
    QTest::keyClick(day->timedList, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), day->todoListChooser);
    for (const QWidget *button : {static_cast<QWidget *>(day->cancelButton), static_cast<QWidget *>(day->todayButton)})
        EXPECT_FALSE(button->focusPolicy() & Qt::TabFocus) << button->objectName().toStdString();
}

// A screen reader hears the day: the day's lists are read by their date, at every move.
TEST_F(DayViewTest, TheDaysListsAreReadByTheirDate)
{
    auto name = [](QWidget *list) { return QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name).toStdString(); };
    EXPECT_EQ(name(day->timedList), "Timed entries, Thursday 24 December 2026");
    EXPECT_EQ(name(day->untimedList), "Untimed entries, Thursday 24 December 2026");
    day->MoveDays(1);
    EXPECT_EQ(name(day->timedList), "Timed entries, Friday 25 December 2026");
    EXPECT_EQ(name(day->untimedList), "Untimed entries, Friday 25 December 2026");
}

TEST_F(DayViewTest, ListsTheCalendarDateInListOrder)
{
    ASSERT_TRUE(day->isVisible());
    EXPECT_EQ(LinesOf(day->timedList), (Lines{"09:30 a call", "09:30 B call", "14:00 Late meeting"}));
    EXPECT_EQ(LinesOf(day->untimedList), (Lines{"Anna", "walk"}));
    EXPECT_EQ(LinesOf(day->todoList), (Lines{"todo today", "undated"}));
    EXPECT_EQ(day->dateCaption->text().toStdString(), "Thursday 24 December 2026");
    EXPECT_EQ(day->weekNumber->text().toStdString(), "52");
    EXPECT_EQ(day->timedList->Line(0)->Item.LineNote, "09:30-10:30 ");

    // "Show Todos" brings the day's to-dos into the untimed list.
    day->showTodosAction->trigger();
    EXPECT_TRUE(day->showTodosAction->isChecked());
    EXPECT_EQ(LinesOf(day->untimedList), (Lines{"Anna", "todo today", "undated", "walk"}));
    day->showTodosAction->trigger();
    EXPECT_EQ(LinesOf(day->untimedList), (Lines{"Anna", "walk"}));
}

// Lines of the same text stay in the order the day lists them (the store's): enough of them
// that the sort cannot keep them so by chance.
TEST_F(DayViewTest, LinesOfTheSameTextKeepTheirOrder)
{
    std::vector<DiaryEntry> entries;
    for (std::uint32_t i = 0; i < 60; ++i) {
        entries.push_back(Entry(kUntimed, kToday, i % 3 == 0 ? "Same" : (i % 3 == 1 ? "Other" : "same")));
        entries.back().RecordIndex = i;
    }
    entries.emplace_back();
    DiaryStore store;
    store.Entries = std::move(entries);
    session.ReplaceDiary(std::move(store));
    ShowDay();
    ASSERT_EQ(day->untimedList->count(), 60);
    std::vector<std::int32_t> order;
    for (int row = 0; row < 60; ++row)
        order.push_back(day->untimedList->Line(row)->Item.EntryIndex);
    for (int row = 1; row < 60; ++row) {
        if (day->untimedList->Line(row)->Line == day->untimedList->Line(row - 1)->Line) {
            EXPECT_LT(order[row - 1], order[row]) << "row " << row;
        }
    }
}

TEST_F(DayViewTest, TheTodoListChooserRefillsOnlyTheTodoList)
{
    EXPECT_EQ(day->todoListChooser->count(), 2);
    EXPECT_EQ(day->todoListChooser->itemText(1).toStdString(), "Work");
    // The day lists keep the lines they were given.
    QSignalSpy timedFilled(day->timedList->model(), &QAbstractItemModel::modelReset);
    QSignalSpy untimedFilled(day->untimedList->model(), &QAbstractItemModel::modelReset);
    day->todoListChooser->setCurrentIndex(1);
    day->TodoListChosen();
    EXPECT_EQ(LinesOf(day->todoList), (Lines{"work todo"}));
    EXPECT_EQ(timedFilled.count() + untimedFilled.count(), 0);
    // The to-do list does not follow the shown date.
    day->MoveDays(3);
    EXPECT_EQ(LinesOf(day->todoList), (Lines{"work todo"}));
}

TEST_F(DayViewTest, ArrowsAndTodayMoveTheShownDate)
{
    QApplication::setActiveWindow(day.get());
    day->timedList->setFocus();
    QTest::keyClick(day->timedList, Qt::Key_Right);
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 25));
    EXPECT_EQ(LinesOf(day->untimedList), (Lines{"tomorrow"}));
    QTest::mouseClick(day->previousDayButton, Qt::LeftButton);
    QTest::mouseClick(day->previousDayButton, Qt::LeftButton);
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 23));
    // Space goes to today from anywhere but a list, where it selects the line.
    day->timedList->clearFocus();
    QTest::keyClick(day.get(), Qt::Key_Space);
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 24));

    struct Case {
        QDate from;
        const char *week;
    } cases[] = {
        {QDate(2025, 12, 31), "1"},  // Thursday 1 January 2026
        {QDate(2026, 12, 31), "53"}, // Friday 1 January 2027 takes 31 December's week
        {QDate(2027, 1, 3), "1"},    // Monday 4 January 2027
    };
    for (const Case &c : cases) {
        session.SetShownDate(c.from);
        QTest::mouseClick(day->nextDayButton, Qt::LeftButton);
        EXPECT_EQ(day->weekNumber->text().toStdString(), c.week) << c.from.toString().toStdString();
    }
}

TEST_F(DayViewTest, ClosingReturnsToNoneOrToTheYearView)
{
    QTest::mouseClick(day->cancelButton, Qt::LeftButton);
    EXPECT_FALSE(day->isVisible());
    EXPECT_EQ(session.View(), ViewChoice::None);
    ShowDay();
    EXPECT_TRUE(day->isVisible());
    day->close();
    EXPECT_FALSE(day->isVisible());
    EXPECT_EQ(session.View(), ViewChoice::None);

    // Opened from the year view on a full day, closing goes back to the year view, by any of the
    // ways to close the window.
    const std::pair<const char *, std::function<void()>> closes[] = {
        {"CloseView", [this] { day->CloseView(); }},
        {"the window's close", [this] { day->close(); }},
        {"Close Window", [this] { day->closeAction->trigger(); }},
        {"Cancel", [this] { day->cancelButton->click(); }},
    };
    for (const auto &[way, close] : closes) {
        ShowDay();
        session.SetReturnToYearView(true);
        close();
        EXPECT_EQ(session.View(), ViewChoice::Year) << way;
        EXPECT_FALSE(session.ReturnToYearView()) << way;
    }
}

TEST_F(DayViewTest, TheAddCommandsAskForTheirKindOfEntry)
{
    QSignalSpy added(day.get(), &DayView::newEntryRequested);
    day->addTimedAction->trigger();
    day->addUntimedAction->trigger();
    day->addTodoAction->trigger();
    ASSERT_EQ(added.count(), 3);
    
    EXPECT_EQ(added[0][0].value<EntryKind>(), EntryKind::Timed);
    EXPECT_EQ(added[1][0].value<EntryKind>(), EntryKind::Untimed);
    EXPECT_EQ(added[2][0].value<EntryKind>(), EntryKind::Todo);
}

TEST_F(DayViewTest, LayoutFollowsTheWidth)
{
    struct Case {
        QSize size;
        int half;
    } cases[] = {{QSize(562, 419), 281}, {QSize(470, 225), 235}, {QSize(1000, 700), 500}};
    for (const Case &c : cases) {
        day->resize(c.size);
        EXPECT_EQ(day->todoPanel->width(), c.half);
        EXPECT_EQ(day->dayPanel->width(), c.half);
        EXPECT_EQ(day->todoList->width(), c.half - 10);
        EXPECT_EQ(day->timedList->width(), c.half);
        EXPECT_EQ(day->cancelButton->x(), c.half + 5);
        EXPECT_EQ(day->todayButton->x(), c.half + 80);
        EXPECT_EQ(day->nextDayButton->x(), c.size.width() - 40);
        EXPECT_EQ(day->datePanel->width(), static_cast<int>(c.size.width() / 1.8) + 80);
        EXPECT_EQ(day->timedList->height(), day->dayPanel->height() / 2 - 17);
    }
    day->resize(2000, 2000);
    EXPECT_EQ(day->size(), QSize(1000, 700));
}

TEST_F(DayViewTest, DrawingFixesColoursAndTheExtent)
{
    day->resize(562, 419);
    // The list lays its lines out at the event loop's next turn; the picture wants them now.
    day->timedList->doItemsLayout();
    const QImage image = day->timedList->viewport()->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    auto pixel = [&](int x, int y) { return image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio)); };
    // The light-green separator under the first line, white inside it.
    EXPECT_EQ(pixel(100, 15), QColor(187, 255, 187));
    EXPECT_EQ(pixel(200, 8), QColor(Qt::white));
    // The time range is drawn in blue, after the icon columns.
    bool blue = false;
    for (int x = 30; x < 90 && !blue; ++x)
        for (int y = 2; y < 14 && !blue; ++y)
            blue = pixel(x, y).blue() > 200 && pixel(x, y).red() < 80 && pixel(x, y).green() < 80;
    EXPECT_TRUE(blue);

    // A selected line is filled with the selection colour.
    day->timedList->setCurrentRow(1);
    const QImage selected = day->timedList->viewport()->grab().toImage();
    EXPECT_EQ(selected.pixelColor(static_cast<int>(250 * ratio), static_cast<int>(20 * ratio)),
              day->timedList->palette().color(QPalette::Highlight));

    // The extent is the widest line.
    int widest = 0;
    for (int row = 0; row < day->timedList->count(); ++row)
        widest = std::max(widest, day->timedList->LineWidth(row));
    EXPECT_EQ(day->timedList->HorizontalExtent(), widest);
    EXPECT_GT(widest, 42);
}

TEST_F(DayViewTest, ABusyDayIsMeasuredInStepsToTheWidestLine)
{
    // More lines than are measured at once; the widest sorts last, so only the last step meets it.
    std::vector<DiaryEntry> entries;
    const int lines = 2 * kLinesMeasuredAtOnce + 1;
    for (int i = 0; i < lines; ++i) {
        entries.push_back(Timed(kToday, 9 * 60, "x"));
        entries.back().ItemText = i + 1 < lines ? "meeting " + std::to_string(100000 + i) : "zz" + std::string(80, 'W');
    }
    entries.push_back(Entry(kUntimed, kToday + 1, "tomorrow"));
    test::LoadEntries(session, std::move(entries));
    day->FillDayView();
    EntryList *timed = day->timedList;
    ASSERT_EQ(timed->count(), lines);
    auto widest = [](const EntryList *list) {
        int w = 2;
        for (int row = 0; row < list->count(); ++row)
            w = std::max(w, list->LineWidth(row));
        return w;
    };
    EXPECT_TRUE(timed->MeasuringLines());
    EXPECT_LT(timed->HorizontalExtent(), widest(timed));
    for (int step = 0; step < 10 && timed->MeasuringLines(); ++step)
        QCoreApplication::processEvents();
    EXPECT_FALSE(timed->MeasuringLines());
    EXPECT_EQ(timed->HorizontalExtent(), widest(timed));

    // Moving on while the day is being measured: its steps stop, and the next day's extent stands.
    day->FillDayView();
    ASSERT_TRUE(timed->MeasuringLines());
    day->MoveDays(-1);
    for (int step = 0; step < 10; ++step)
        QCoreApplication::processEvents();
    EXPECT_FALSE(timed->MeasuringLines());
    EXPECT_EQ(timed->HorizontalExtent(), 2);
    day->MoveDays(2);
    EXPECT_EQ(day->untimedList->HorizontalExtent(), widest(day->untimedList));
    EXPECT_EQ(timed->HorizontalExtent(), 2);
}

TEST_F(DayViewTest, BoundsFromTheConfigurationFile)
{
    // The whole program, with the day window made before the main window first shows.
    QFile ini(dir.filePath("bounds.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Day Window]\ntop=40\nleft=30\nwidth=700\nheight=500\n[Week Window]\nwidth=0\nheight=0\n");
    ini.close();
    app::Application program(services.Services(), {}, dir.filePath("bounds.ini").toStdString());
    program.Show();
    EXPECT_EQ(program.DayView().size(), QSize(700, 500));

    // Written back on closing as they are; a zero size read for a window is never applied.
    program.Main().close();
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.contains("width=700")) << text.toStdString();
}

} // namespace
} // namespace tessaryn::views
