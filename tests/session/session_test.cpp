// The session: what the windows share, the signals that say it changed, and the listing
// context it fills for the engine.

#include "session/session.h"
#include "tests/session/test_services.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace tessaryn::session {
namespace {

class SessionTest : public ::testing::Test {
protected:
    test::TestServices services;
    Session session{services.Services()};
};

TEST_F(SessionTest, StartsOnTodayWithNothingChosen)
{
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 24));
    EXPECT_EQ(session.View(), ViewChoice::None);
    EXPECT_EQ(session.Store().Entries.size(), 1u);
    EXPECT_FALSE(session.HasUnsavedChanges());
    EXPECT_FALSE(session.ReturnToYearView());
}

TEST_F(SessionTest, ChangesAreSignalledOnceAndOnlyWhenTheyAreChanges)
{
    QSignalSpy date(&session, &Session::shownDateChanged);
    QSignalSpy view(&session, &Session::viewChanged);
    QSignalSpy options(&session, &Session::viewOptionsChanged);

    session.SetShownDate(QDate(2027, 1, 4));
    session.SetShownDate(QDate(2027, 1, 4)); // the same date
    session.SetShownDate(QDate());           // not a date: ignored
    ASSERT_EQ(date.count(), 1);
    EXPECT_EQ(date.at(0).at(0).toDate(), QDate(2027, 1, 4));
    EXPECT_EQ(session.ShownDate(), QDate(2027, 1, 4));

    session.SetView(ViewChoice::Day);
    session.SetView(ViewChoice::Day);
    session.SetView(ViewChoice::None);
    EXPECT_EQ(view.count(), 2);

    session.SetDayShowTodos(true);
    session.SetDayShowTodos(true);
    session.SetWeekShowTodos(true);
    session.SetTodoListChoice(1);
    session.SetLargeFonts(false);
    EXPECT_EQ(options.count(), 4);
}

TEST_F(SessionTest, ChangesLeaveUnsavedChangesUntilSavedOrUndone)
{
    QSignalSpy entries(&session, &Session::entriesChanged);
    QSignalSpy replaced(&session, &Session::storeReplaced);
    QSignalSpy unsaved(&session, &Session::unsavedChanged);
    DiaryEntry dentist;
    dentist.ItemType = kUntimed;
    dentist.ItemDate = test::kTestToday;
    dentist.ItemText = "Dentist";
    EXPECT_EQ(session.AddEntry(dentist), 1u);
    EXPECT_TRUE(session.HasUnsavedChanges());
    EXPECT_EQ(entries.count(), 1);
    EXPECT_EQ(session.UndoStack().undoText(), QString::fromUtf8("Add \u201CDentist\u201D"));
    session.MarkSaved();
    EXPECT_FALSE(session.HasUnsavedChanges());
    session.EraseEntry(1);
    EXPECT_EQ(session.UndoStack().undoText(), QString::fromUtf8("Erase \u201CDentist\u201D"));
    EXPECT_TRUE(session.HasUnsavedChanges());
    session.UndoStack().undo(); // back to the saved diary: nothing to save
    EXPECT_FALSE(session.HasUnsavedChanges());
    EXPECT_EQ(session.Store().Entries[1].ItemText, "Dentist");
    session.UndoStack().undo(); // before the save: unsaved again
    EXPECT_TRUE(session.HasUnsavedChanges());
    EXPECT_EQ(session.Store().Entries.size(), 1u);
    EXPECT_EQ(unsaved.count(), 5);

    // A diary replaced whole starts with nothing to undo and nothing unsaved; a restored
    // backup is unsaved with nothing to undo.
    session.NewDiary();
    EXPECT_EQ(replaced.count(), 1);
    EXPECT_FALSE(session.UndoStack().canUndo());
    EXPECT_FALSE(session.UndoStack().canRedo());
    EXPECT_FALSE(session.HasUnsavedChanges());
    session.MarkUnsaved();
    EXPECT_TRUE(session.HasUnsavedChanges());
    session.MarkSaved();
    EXPECT_FALSE(session.HasUnsavedChanges());
}

TEST_F(SessionTest, AnAnsweredAlarmIsNoChangeToTheFile)
{
    DiaryEntry alarm;
    alarm.ItemType = kTimed;
    alarm.ItemText = "Call";
    alarm.AlarmArmed = 1;
    session.AddEntry(alarm);
    session.MarkSaved();
    session.DisarmAlarm(1);
    EXPECT_EQ(session.Store().Entries[1].AlarmArmed, 0);
    EXPECT_FALSE(session.HasUnsavedChanges());
    EXPECT_EQ(session.UndoStack().count(), 1); // only the addition
}

TEST_F(SessionTest, TheListingContextIsTheSessionsState)
{
    services.clock.Set({test::kTestToday + 3, 0, 0});
    session.SetShownDate(QDate(2031, 5, 6));
    session.SetView(ViewChoice::Week);
    session.SetDayShowTodos(true);
    session.SetTodoListChoice(2);
    const ListContext context = session.MakeListContext();
    EXPECT_EQ(context.View, ViewChoice::Week);
    EXPECT_TRUE(context.DayShowTodos);
    EXPECT_FALSE(context.WeekShowTodos);
    EXPECT_EQ(context.TodoListChoice, 2);
    EXPECT_EQ(context.Today, test::kTestToday + 3); // the clock's day, not the shown one
    EXPECT_EQ(context.CalendarYear, 2031);
    EXPECT_EQ(context.Locale, &EnglishLocale());
}

} // namespace
} // namespace tessaryn::session
