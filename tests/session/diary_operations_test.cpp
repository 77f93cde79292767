// Every operation the windows make on the diary goes through the session and undoes exactly:
// the saved file after Undo is the file before the operation, byte for byte, and after Redo the
// file right after it; the kept repeat rules list what rules compiled afresh list at each step.

#include "data/date_rules.h"
#include "data/diary_reader.h"
#include "data/diary_writer.h"
#include "editor/entry_values.h"
#include "exchange/ical_import.h"
#include "session/diary_command.h"
#include "session/session.h"
#include "tests/engine/recording_sink.h"
#include "tests/session/test_services.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tessaryn::session {
namespace {

std::uint16_t Day(int y, unsigned m, unsigned d)
{
    return DateToDayNumber(std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d});
}

DiaryEntry Record(std::uint8_t type, std::uint16_t date, const char *text)
{
    DiaryEntry e;
    e.ItemType = type;
    e.ItemFlags = 0x1B; // active, no repeat, no alarm, no memo
    e.ItemDate = date;
    e.ItemText = text;
    e.AlarmSound = std::string("\x01\0\0\0\0\0\0\0", 8);
    return e;
}

// As a file holds it: a timed entry, a weekly series on Saturdays from 7 February 2026 with 21
// February disabled, a to-do, and the trailing empty slot.
std::vector<std::uint8_t> DiaryFile()
{
    DiaryEntry series = Record(kUntimed, Day(2026, 2, 7), "Yoga class");
    series.ItemFlags &= static_cast<std::uint8_t>(~1U);
    series.RepeatInfo.RepeatKind = kWeekly;
    series.RepeatInfo.RepeatEnd = kNoDate;
    series.RepeatInfo.RepeatDays = std::string("\x20\x00", 2);
    series.RepeatInfo.Exceptions = {Day(2026, 2, 21)};
    DiaryEntry todo = Record(kTodo, Day(2026, 3, 10), "Renew passport");
    todo.DueDate = Day(2026, 3, 12);
    std::vector<DiaryEntry> records{Record(kTimed, Day(2026, 3, 14), "Dentist"), series, todo, DiaryEntry{}};
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].RecordIndex = static_cast<std::uint32_t>(i);
    return BuildDiaryImage(EntryTable(records)).Bytes;
}

constexpr std::uint32_t kDentist = 0;
constexpr std::uint32_t kSeries = 1;
constexpr std::uint32_t kTodoRecord = 2;

std::vector<std::uint8_t> Saved(const Session &session) { return BuildDiaryImage(session.Store().Entries).Bytes; }

// Every day of February and March 2026 in the day view and the to-do list, from the session's
// rules and from rules compiled afresh.
void ExpectFillsMatchFreshRules(const Session &session, const std::string &step)
{
    const EntryTable &entries = session.Store().Entries;
    ListContext context = session.MakeListContext();
    context.View = ViewChoice::Day;
    const auto first = DayNumberToDate(Day(2026, 2, 1));
    const auto last = DayNumberToDate(Day(2026, 3, 31));
    const DayListingPass kept(entries, session.Rules(), first, last);
    const DayListingPass fresh(entries, first, last);
    for (int d = Day(2026, 2, 1); d <= Day(2026, 3, 31); ++d) {
        const auto date = DayNumberToDate(static_cast<std::uint16_t>(d));
        for (const ListTarget target : {kDayViewTarget, kTodoListTarget}) {
            test::RecordingSink a, b;
            kept.List(target, date, context, a);
            fresh.List(target, date, context, b);
            ASSERT_EQ(a.Sorted(LineList::DayUntimed), b.Sorted(LineList::DayUntimed)) << step << ", day " << d;
            ASSERT_EQ(a.Sorted(LineList::DayTimed), b.Sorted(LineList::DayTimed)) << step << ", day " << d;
            ASSERT_EQ(a.Sorted(LineList::TodoList), b.Sorted(LineList::TodoList)) << step << ", day " << d;
        }
    }
}

editor::EditorValues Form(const Session &session, std::uint32_t index, std::uint16_t day, const char *text)
{
    editor::EditorValues values =
        editor::RecordValues(session.Store().Entries[index], {}, day, 2026, session.Locale());
    values.Text = text;
    return values;
}

TEST(DiaryOperations, EachUndoesToTheSavedFileAndRedoesToTheChangedOne)
{
    const std::uint16_t march14 = Day(2026, 3, 14);
    struct Operation {
        const char *name;
        std::function<void(Session &)> run;
        const char *undoText; // what the Undo item says, after "Undo "
    };
    const auto save = [&](editor::RepeatSaveChoice choice, const char *verb) {
        return [=](Session &s) {
            auto writes = editor::RepeatSaveWrites(choice, s.Store().Entries, kSeries, march14,
                                                   Form(s, kSeries, march14, "Yoga, edited"), 0, s.Locale());
            ASSERT_TRUE(writes);
            s.Apply({OperationName(verb, s.Store().Entries[kSeries]), std::move(*writes), std::nullopt});
        };
    };
    const auto erase = [&](editor::RepeatEraseChoice choice, const char *verb) {
        return [=](Session &s) {
            auto writes = editor::RepeatEraseWrites(choice, s.Store().Entries, kSeries, march14);
            ASSERT_TRUE(writes);
            s.Apply({OperationName(verb, s.Store().Entries[kSeries]), std::move(*writes), std::nullopt});
        };
    };
    const auto change = [](std::uint32_t index, std::function<void(DiaryEntry &)> edit) {
        return [=](Session &s) {
            DiaryEntry record = OwnedCopy(s.Store().Entries[index]);
            edit(record);
            s.ReplaceEntry(index, record);
        };
    };
    const std::vector<Operation> operations{
        {"add", [](Session &s) { s.AddEntry(Record(kAnniversary, Day(2026, 3, 2), "Wedding day")); },
         "Add \u201CWedding day\u201D"},
        {"change text and date", change(kDentist, [](DiaryEntry &e) {
             e.ItemText = "Dentist at 10";
             e.ItemDate = Day(2026, 3, 16);
         }), "Change \u201CDentist at 10\u201D"},
        {"cross out", change(kTodoRecord, [](DiaryEntry &e) { e.ItemFlags &= static_cast<std::uint8_t>(~2U); }),
         "Change \u201CRenew passport\u201D"},
        {"disable an occurrence", change(kSeries, [&](DiaryEntry &e) { e.RepeatInfo.Exceptions.push_back(march14); }),
         "Change \u201CYoga class\u201D"},
        {"enable a disabled date", change(kSeries, [](DiaryEntry &e) { e.RepeatInfo.Exceptions.clear(); }),
         "Change \u201CYoga class\u201D"},
        {"erase", [](Session &s) { s.EraseEntry(kDentist); }, "Erase \u201CDentist\u201D"},
        {"save all", save(editor::RepeatSaveChoice::All, "Change"), "Change \u201CYoga class\u201D"},
        {"save just this one", save(editor::RepeatSaveChoice::JustThisOne, "Change one of"),
         "Change one of \u201CYoga class\u201D"},
        {"save this and all future", save(editor::RepeatSaveChoice::ThisAndFuture, "Split"), "Split \u201CYoga class\u201D"},
        {"save this and all previous", save(editor::RepeatSaveChoice::ThisAndPrevious, "Split"),
         "Split \u201CYoga class\u201D"},
        {"erase all", erase(editor::RepeatEraseChoice::All, "Erase"), "Erase \u201CYoga class\u201D"},
        {"erase just this one", erase(editor::RepeatEraseChoice::JustThisOne, "Erase one of"),
         "Erase one of \u201CYoga class\u201D"},
        {"import", [](Session &s) {
             const exchange::ImportResult imported = exchange::ImportCalendar(
                 "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:t\r\nBEGIN:VTODO\r\nUID:1\r\nDTSTAMP:20260101T000000Z\r\n"
                 "DUE;VALUE=DATE:20260320\r\nSUMMARY:Pay tax\r\nCATEGORIES:Office\r\nEND:VTODO\r\n"
                 "BEGIN:VEVENT\r\nUID:2\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260318T090000\r\n"
                 "DTEND:20260318T100000\r\nSUMMARY:Meeting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n",
                 s.Store().TodoListNames);
             ASSERT_FALSE(imported.Error);
             ASSERT_EQ(imported.Entries.size(), 2u);
             s.Apply({"Import 2 entries", exchange::ImportWrites(s.Store(), imported), imported.TodoListNames});
         }, "Import 2 entries"},
    };
    for (const Operation &op : operations) {
        SCOPED_TRACE(op.name);
        test::TestServices services;
        Session session(services.Services());
        ParseResult parsed = ParseDiary(DiaryFile());
        ASSERT_EQ(parsed.Status, ParseStatus::Ok);
        DiaryStore loaded;
        InstallDiary(loaded, std::move(parsed.Diary));
        session.ReplaceDiary(std::move(loaded));
        const std::vector<std::uint8_t> before = Saved(session);
        const std::vector<std::string> listsBefore = session.Store().TodoListNames;

        op.run(session);
        ASSERT_TRUE(session.HasUnsavedChanges());
        const std::vector<std::uint8_t> after = Saved(session);
        EXPECT_NE(after, before);
        EXPECT_EQ(session.UndoStack().undoText().toStdString(), op.undoText);
        ExpectFillsMatchFreshRules(session, "done");

        session.UndoStack().undo();
        EXPECT_EQ(Saved(session), before);
        EXPECT_EQ(session.Store().TodoListNames, listsBefore);
        EXPECT_FALSE(session.HasUnsavedChanges()); // the guard has nothing to ask
        ExpectFillsMatchFreshRules(session, "undone");

        session.UndoStack().redo();
        EXPECT_EQ(Saved(session), after);
        EXPECT_TRUE(session.HasUnsavedChanges());
        ExpectFillsMatchFreshRules(session, "redone");
    }
}

} // namespace
} // namespace tessaryn::session
