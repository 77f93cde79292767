// Moving, copying, pasting and erasing entries from the views, in the whole program as a person
// does it: a drop on another day, Ctrl held to copy, Ctrl+C, Ctrl+X, Ctrl+V and Delete on a
// selected line. Each is one change to undo, and a repeating entry is asked about as the editor
// asks. The offscreen platform runs no drag of its own, so a drag is what the pressed line or
// mark would carry, delivered to the day as Qt delivers a drop.

#include "app/application.h"
#include "data/diary_writer.h"
#include "editor/entry_values.h"
#include "tests/session/test_services.h"
#include "tests/views/view_fixtures.h"
#include "tests/views/view_windows.h"
#include "views/entry_clipboard.h"
#include "views/entry_drag.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessaryn::app {
namespace {

const std::uint16_t kToday = test::kTestToday; // Thursday 24 December 2026
const std::uint16_t kTuesday = kToday - 2, kWednesday = kToday - 1, kFriday = kToday + 1, kSaturday = kToday + 2,
                    kMonday28 = kToday + 4;

using editor::RepeatEraseChoice;
using editor::RepeatSaveChoice;
using test::Lines;
using test::LinesOf;

std::vector<std::uint8_t> Image(const EntryTable &entries) { return BuildDiaryImage(entries).Bytes; }

// Record 0: dinner on Thursday 24 December, 19:00 for an hour, marked D. Record 1: a run every day from
// Monday 21 December, 07:30 for half an hour. Then the empty slot a loaded diary ends with; a new
// entry comes after it, as the editor adds one.
std::vector<DiaryEntry> Diary()
{
    DiaryEntry run = test::Timed(kToday - 3, 7 * 60 + 30, "Run");
    run.Duration = 30;
    run.ItemFlags = 0x1A; // repeats
    run.RepeatInfo.RepeatKind = kDaily;
    run.RepeatInfo.RepeatEnd = kNoDate;
    run.RepeatInfo.RepeatEntryType = kTimed;
    DiaryEntry dinner = test::Timed(kToday, 19 * 60, "Dinner");
    dinner.Symbol = 'D'; // a mark in the year planner
    dinner.ItemFlags |= 1U << kFlagSymbol;
    std::vector<DiaryEntry> entries{dinner, run, DiaryEntry{}};
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].RecordIndex = static_cast<std::uint32_t>(i);
    return entries;
}

// A drop target: the widget that takes the drop and the point it is dropped at.
struct Place {
    QWidget *Widget;
    QPoint At;
};

class EntryMovesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.Show();
        test::LoadEntries(session, Diary());
    }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs.modalAnswers.empty()) << dialogs.modalAnswers.size() << " answers left over";
    }

    DiaryEntry Record(std::size_t i) const { return OwnedCopy(session.Store().Entries[i]); }
    std::size_t Records() const { return session.Store().Entries.size(); }

    views::EntryList *DayList(int weekday)
    {
        return program.WeekView().dayLists[static_cast<std::size_t>(weekday - 1)];
    }
    views::EntryList *CellOf(int day)
    {
        const views::MonthView &month = program.MonthView();
        return month.CellList(month.CellOfDay(day));
    }

    // The middle of `list`'s line that holds `text`.
    static QPoint LinePoint(const views::EntryList *list, const std::string &text)
    {
        for (int row = 0; row < list->count(); ++row)
            if (list->Line(row)->Line.find(text) != std::string::npos)
                return list->LineRect(row).center();
        ADD_FAILURE() << "no line holds " << text;
        return {};
    }
    // Clicks `list`'s line that holds `text`, which selects it.
    static void ClickLine(views::EntryList *list, const std::string &text)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, LinePoint(list, text));
    }
    // What a drag of `list`'s line that holds `text` carries, once the button is down on it.
    static std::unique_ptr<QMimeData> LineDrag(views::EntryList *list, const std::string &text)
    {
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, LinePoint(list, text));
        const std::optional<session::EntryOnDay> line = list->EntryOf(list->SelectedLine());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, LinePoint(list, text));
        if (!line)
            return std::make_unique<QMimeData>();
        return std::unique_ptr<QMimeData>(views::DraggedEntryData(*line, list->SelectedLine()->Text()));
    }

    // The drag enters `place`, moves and is dropped there, `held` pressed, as Qt delivers it;
    // whether the drop was taken. What it asks is done once the drag has ended.
    static bool Drop(const Place &place, const QMimeData &data, Qt::KeyboardModifiers held = {})
    {
        const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
        QDragEnterEvent enter(place.At, actions, &data, Qt::LeftButton, held);
        QApplication::sendEvent(place.Widget, &enter);
        QDragMoveEvent move(place.At, actions, &data, Qt::LeftButton, held);
        QApplication::sendEvent(place.Widget, &move);
        QDropEvent drop(place.At, actions, &data, Qt::LeftButton, held);
        QApplication::sendEvent(place.Widget, &drop);
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }
    static Place ListPlace(views::EntryList *list) { return {list->viewport(), {20, 10}}; }

    void ShowWeek() { program.Main().viewWeekAction->trigger(); }
    // Answers the repeat-save choice with `choice`, or cancels it.
    void AnswerRepeatSave(std::optional<RepeatSaveChoice> choice)
    {
        dialogs.modalAnswers.push_back([this, choice] {
            if (!choice) {
                program.RepeatSave().cancelButton->click();
                return;
            }
            program.RepeatSave().SetChoice(*choice);
            program.RepeatSave().okButton->click();
        });
    }

    QTemporaryDir dir;
    test::TestServices services;
    platform::ScriptedDialogs &dialogs = services.dialogs;
    Application program{services.Services(), {}, dir.filePath("Ivarel.Ini").toStdString()};
    session::Session &session = program.Session();
};

TEST_F(EntryMovesTest, ADropWritesWhatTheEditorWritesForTheNewDate)
{
    struct Case {
        const char *name;
        int fromWeekday;
        const char *line;
        int toWeekday;
        std::size_t record;
        const char *editorDate; // the start date typed into the editor for the same change
    } cases[] = {
        {"a single entry, Thursday to Tuesday", 4, "Dinner", 2, 0, "22/12/2026"},
        // "All" moves the series' first date by the days between.
        {"a series, all of it, Wednesday to Friday", 3, "Run", 5, 1, "23/12/2026"},
    };
    const std::vector<std::uint8_t> loaded = Image(session.Store().Entries);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShowWeek();
        const bool repeats = Record(c.record).Repeats();
        if (repeats)
            AnswerRepeatSave(RepeatSaveChoice::All);
        ASSERT_TRUE(Drop(ListPlace(DayList(c.toWeekday)), *LineDrag(DayList(c.fromWeekday), c.line)));
        EXPECT_EQ(session.UndoStack().undoText().toStdString(),
                  std::string("Move \u201C") + c.line + "\u201D");
        const std::vector<std::uint8_t> moved = Image(session.Store().Entries);
        EXPECT_NE(moved, loaded);

        session.UndoStack().undo();
        EXPECT_EQ(Image(session.Store().Entries), loaded);
        EXPECT_FALSE(session.HasUnsavedChanges());

        dialogs.modalAnswers.push_back([this, c, repeats] {
            program.Editor().startDate->setText(c.editorDate);
            if (repeats)
                AnswerRepeatSave(RepeatSaveChoice::All);
            program.Editor().saveButton->click();
        });
        program.Editor().EditEntry({static_cast<int>(c.record), Record(c.record).ItemType});
        EXPECT_EQ(Image(session.Store().Entries), moved);
        session.UndoStack().undo();
    }
}

TEST_F(EntryMovesTest, DropsOnTheDaysOfEveryView)
{
    struct Case {
        const char *name;
        std::function<void()> show;
        // What the dinner's line or mark carries when dragged, and where it is dropped.
        std::function<std::unique_ptr<QMimeData>()> drag;
        std::function<Place()> target;
        Qt::KeyboardModifiers held;
        bool taken;
        std::uint16_t dinnerDay;               // record 0 afterwards
        std::optional<std::uint16_t> copyDay; // a copy added after the empty slot, as record 3
    };
    const auto planner = [this] { return program.YearView().planner; };
    const auto plannerDrag = [planner] {
        // The dinner's mark, one of the four cells of the 24th's block.
        const QPoint block = views::YearCells::BlockOf(QDate(2026, 12, 24));
        std::optional<session::EntryOnDay> dinner;
        for (const QPoint cell : {block, block + QPoint(0, 1), block + QPoint(1, 0), block + QPoint(1, 1)})
            if (const std::optional<session::EntryOnDay> mark = planner()->MarkAt(cell); mark && mark->Record == 0)
                dinner = mark;
        EXPECT_TRUE(dinner.has_value());
        return std::unique_ptr<QMimeData>(views::DraggedEntryData(dinner.value_or(session::EntryOnDay{}), "Dinner"));
    };
    const auto dayNumberOf28 = [planner] {
        const QPoint block = views::YearCells::BlockOf(QDate(2026, 12, 28));
        return Place{planner(), views::PlannerGrid::CellRect(block.x(), block.y() - 1).center()};
    };
    const auto week = [this] { ShowWeek(); };
    const auto weekDinner = [this] { return LineDrag(DayList(4), "Dinner"); };
    const auto month = [this] { program.Main().viewMonthAction->trigger(); };
    const auto monthDinner = [this] { return LineDrag(CellOf(24), "Dinner"); };
    const Case cases[] = {
        {"week view, Thursday to Tuesday", week, weekDinner, [this] { return ListPlace(DayList(2)); }, {}, true,
         kTuesday, {}},
        {"week view, Ctrl held: a copy", week, weekDinner, [this] { return ListPlace(DayList(2)); },
         Qt::ControlModifier, true, kToday, kTuesday},
        {"week view, onto its own day", week, weekDinner, [this] { return ListPlace(DayList(4)); }, {}, false, kToday,
         {}},
        {"week view, Ctrl held, onto its own day: a copy", week, weekDinner, [this] { return ListPlace(DayList(4)); },
         Qt::ControlModifier, true, kToday, kToday},
        {"month view, the 24th to the 28th", month, monthDinner, [this] { return ListPlace(CellOf(28)); }, {}, true,
         kMonday28, {}},
        {"year planner, onto the 28th's day number", [this] { program.Main().viewYearAction->trigger(); },
         plannerDrag, dayNumberOf28, {}, true, kMonday28, {}},
        {"a drag from another program", week,
         [] {
             auto data = std::make_unique<QMimeData>();
             data->setData(views::kDraggedEntryType, QByteArray("1 0 1 20811")); // program 1 is never this one
             return data;
         },
         [this] { return ListPlace(DayList(2)); }, {}, false, kToday, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        program.Main().viewNoneAction->trigger();
        test::LoadEntries(session, Diary());
        c.show();
        const std::unique_ptr<QMimeData> data = c.drag();
        EXPECT_EQ(Drop(c.target(), *data, c.held), c.taken);
        EXPECT_EQ(Record(0).ItemDate, c.dinnerDay);
        EXPECT_EQ(Record(0).StartTime, 19 * 60);
        ASSERT_EQ(Records(), c.copyDay ? 4u : 3u);
        if (c.copyDay) {
            const DiaryEntry copy = Record(3);
            EXPECT_EQ(copy.ItemText, "Dinner");
            EXPECT_EQ(copy.ItemDate, *c.copyDay);
            EXPECT_EQ(copy.StartTime, 19 * 60);
            EXPECT_EQ(copy.Duration, 60);
            EXPECT_EQ(copy.RecordIndex, 3u);
        }
        EXPECT_EQ(session.UndoStack().count(), c.taken ? 1 : 0);
    }
}

TEST_F(EntryMovesTest, ASeriesMovesAsTheRepeatSaveChoiceSays)
{
    ShowWeek();
    // Wednesday's run to Friday, just this one: Wednesday is disabled in the series, and a single
    // run on Friday keeps its time.
    AnswerRepeatSave(RepeatSaveChoice::JustThisOne);
    ASSERT_TRUE(Drop(ListPlace(DayList(5)), *LineDrag(DayList(3), "Run")));
    EXPECT_EQ(dialogs.modalRuns, std::vector<std::string>{"repeatSaveDialog"});
    EXPECT_EQ(Record(1).ItemDate, kToday - 3);
    EXPECT_EQ(Record(1).RepeatInfo.Exceptions.vec(), std::vector<std::uint16_t>{kWednesday});
    const DiaryEntry single = Record(3);
    EXPECT_FALSE(single.Repeats());
    EXPECT_EQ(single.ItemDate, kFriday);
    EXPECT_EQ(single.StartTime, 7 * 60 + 30);
    EXPECT_EQ(single.Duration, 30);
    EXPECT_EQ(LinesOf(DayList(3)), Lines{});
    EXPECT_EQ(LinesOf(DayList(5)), (Lines{"07:30 Run", "07:30 Run"}));
    EXPECT_EQ(session.UndoStack().undoText().toStdString(), "Move one of \u201CRun\u201D");

    session.UndoStack().undo();
    EXPECT_EQ(session.Store().Entries, Diary());
    EXPECT_EQ(LinesOf(DayList(3)), Lines{"07:30 Run"});

    // Cancelled, the series stays as it is and there is nothing to undo.
    AnswerRepeatSave(std::nullopt);
    EXPECT_TRUE(Drop(ListPlace(DayList(5)), *LineDrag(DayList(3), "Run")));
    EXPECT_EQ(session.Store().Entries, Diary());
    EXPECT_FALSE(session.UndoStack().canUndo());
}

TEST_F(EntryMovesTest, CopyCutAndPaste)
{
    ShowWeek();
    // A series' occurrence pastes as a single entry on the day it is pasted on.
    ClickLine(DayList(3), "Run");
    QTest::keyClick(DayList(3), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(services.clipboard.text.toStdString(), "07:30 Run");
    EXPECT_EQ(session.Store().Entries, Diary()); // copying changes nothing
    QTest::mouseClick(DayList(6)->viewport(), Qt::LeftButton, {}, {20, 10});
    QTest::keyClick(DayList(6), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Records(), 4u);
    const DiaryEntry pasted = Record(3);
    EXPECT_FALSE(pasted.Repeats());
    EXPECT_EQ(pasted.ItemDate, kSaturday);
    EXPECT_EQ(pasted.StartTime, 7 * 60 + 30);
    EXPECT_EQ(pasted.Duration, 30);
    EXPECT_EQ(session.UndoStack().undoText().toStdString(), "Paste \u201CRun\u201D");
    EXPECT_EQ(LinesOf(DayList(6)), (Lines{"07:30 Run", "07:30 Run"}));
    session.UndoStack().undo();
    EXPECT_EQ(session.Store().Entries, Diary());

    // A cut entry is erased, and pastes after it is gone.
    ClickLine(DayList(4), "Dinner");
    QTest::keyClick(DayList(4), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Record(0).ItemType, kEmptySlot);
    EXPECT_EQ(LinesOf(DayList(4)), Lines{"07:30 Run"});
    QTest::mouseClick(DayList(5)->viewport(), Qt::LeftButton, {}, {20, 10});
    QTest::keyClick(DayList(5), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(LinesOf(DayList(5)), (Lines{"07:30 Run", "19:00 Dinner"}));
    EXPECT_EQ(session.UndoStack().count(), 2);
    EXPECT_TRUE(dialogs.modalRuns.empty());

    // Data under the entry's type that is no diary pastes nothing.
    services.clipboard.Put(views::kCopiedEntryType, "not a diary", "x");
    QTest::keyClick(DayList(5), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(session.UndoStack().count(), 2);
}

// Cut, Copy, Paste and Delete in the Edit menu do what their keys do to the focused list's line,
// and are enabled, as the menu opens, only when there is something for them to act on.
TEST_F(EntryMovesTest, TheEditMenuHoldsTheKeysOfTheLists)
{
    ShowWeek();
    QApplication::setActiveWindow(&program.WeekView()); // where the person works
    QMenu *edit = program.WeekView().findChild<QMenu *>("editMenu");
    ASSERT_NE(edit, nullptr);
    auto item = [&](const char *name) {
        QAction *action = edit->findChild<QAction *>(name);
        EXPECT_NE(action, nullptr) << name;
        return action;
    };
    QAction *cut = item("cutAction"), *copy = item("copyAction"), *paste = item("pasteAction"),
            *erase = item("deleteAction");
    ASSERT_TRUE(cut && copy && paste && erase);
    const struct {
        QAction *action;
        const char *text;
        QKeySequence key;
    } items[] = {{cut, "Cu&t", QKeySequence::Cut},
                 {copy, "&Copy", QKeySequence::Copy},
                 {paste, "&Paste", QKeySequence::Paste},
                 {erase, "De&lete", QKeySequence::Delete}};
    for (const auto &i : items) {
        EXPECT_EQ(i.action->text().toStdString(), i.text);
        EXPECT_EQ(i.action->shortcut(), i.key) << i.text;
    }
    // Which of them a person finds enabled on opening the menu: line items, paste.
    auto enabled = [&] {
        emit edit->aboutToShow();
        return std::vector<bool>{cut->isEnabled(), copy->isEnabled(), paste->isEnabled(), erase->isEnabled()};
    };
    // An item chosen in the open menu, which has the menu bar take the keyboard meanwhile.
    auto choose = [&](QAction *action) {
        QWidget *list = program.WeekView().focusWidget();
        program.WeekView().menuBar()->setFocus(Qt::MenuBarFocusReason);
        emit edit->aboutToHide();
        action->trigger();
        QApplication::processEvents();
        list->setFocus();
    };

    ClickLine(DayList(3), "Run");
    DayList(3)->setFocus();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, true})); // the clipboard is empty
    choose(copy);
    EXPECT_EQ(services.clipboard.text.toStdString(), "07:30 Run");
    DayList(6)->setFocus();
    DayList(6)->setCurrentRow(-1);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, false})); // no line selected
    choose(paste);
    ASSERT_EQ(Records(), 4u);
    EXPECT_EQ(Record(3).ItemDate, kSaturday);
    session.UndoStack().undo();

    // With the items enabled the keys go through them, and still act once.
    ClickLine(DayList(4), "Dinner");
    DayList(4)->setFocus();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true}));
    const int steps = session.UndoStack().index();
    QTest::keyClick(DayList(4), Qt::Key_Delete);
    EXPECT_EQ(Record(0).ItemType, kEmptySlot);
    EXPECT_EQ(session.UndoStack().index(), steps + 1);
    session.UndoStack().undo();
    ClickLine(DayList(4), "Dinner");
    DayList(4)->setFocus();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true}));
    choose(cut);
    EXPECT_EQ(Record(0).ItemType, kEmptySlot);
    EXPECT_EQ(services.clipboard.text.toStdString(), "19:00 Dinner");

    // The main window has no day list: its four are greyed.
    QMenu *mainEdit = program.Main().findChild<QMenu *>("editMenu");
    emit mainEdit->aboutToShow();
    for (const char *name : {"cutAction", "copyAction", "pasteAction", "deleteAction"})
        EXPECT_FALSE(mainEdit->findChild<QAction *>(name)->isEnabled()) << name;
}

TEST_F(EntryMovesTest, DeleteErasesAsTheEditorsEraseDoes)
{
    ShowWeek();
    // A single entry goes at once.
    ClickLine(DayList(4), "Dinner");
    QTest::keyClick(DayList(4), Qt::Key_Delete);
    EXPECT_EQ(Record(0).ItemType, kEmptySlot);
    EXPECT_TRUE(dialogs.modalRuns.empty());
    EXPECT_EQ(session.UndoStack().undoText().toStdString(), "Erase \u201CDinner\u201D");

    // A repeating one asks the repeat-erase choice: just this one disables the day.
    dialogs.modalAnswers.push_back([this] {
        program.RepeatErase().SetChoice(RepeatEraseChoice::JustThisOne);
        program.RepeatErase().okButton->click();
    });
    ClickLine(DayList(2), "Run");
    QTest::keyClick(DayList(2), Qt::Key_Delete);
    EXPECT_EQ(dialogs.modalRuns, std::vector<std::string>{"repeatEraseDialog"});
    EXPECT_EQ(Record(1).RepeatInfo.Exceptions.vec(), std::vector<std::uint16_t>{kTuesday});
    EXPECT_EQ(LinesOf(DayList(2)), Lines{});
    EXPECT_EQ(LinesOf(DayList(3)), Lines{"07:30 Run"});

    session.UndoStack().undo();
    session.UndoStack().undo();
    EXPECT_EQ(session.Store().Entries, Diary());
    EXPECT_FALSE(session.HasUnsavedChanges());
}

// A monthly series dragged with "All" lands where it is dropped, its day of the month moving
// along; a drop that would take its day out of the month says so and offers "Just this one".
TEST_F(EntryMovesTest, AMonthlySeriesMovesItsDayOfTheMonth)
{
    const auto monthly = [](std::uint16_t start, int day, const char *text) {
        DiaryEntry e = test::Entry(kUntimed, start, text);
        e.ItemFlags = 0x1A; // repeats
        e.RepeatInfo.RepeatKind = kMonthlyByDate;
        e.RepeatInfo.RepeatEnd = kNoDate;
        e.RepeatInfo.RepeatEntryType = kUntimed;
        e.RepeatInfo.RepeatDays = editor::DayOfMonthMask(day);
        return e;
    };
    const std::uint16_t nov15 = kToday - 39, nov30 = kToday - 24,
                        dec30 = kToday + 6, jan2 = kToday + 9;
    std::vector<DiaryEntry> diary{monthly(nov15, 15, "Pay credit card"), monthly(nov30, 30, "Rent"), DiaryEntry{}};
    for (std::size_t i = 0; i < diary.size(); ++i)
        diary[i].RecordIndex = static_cast<std::uint32_t>(i);
    test::LoadEntries(session, diary);

    program.Main().viewMonthAction->trigger();
    AnswerRepeatSave(RepeatSaveChoice::All);
    ASSERT_TRUE(Drop(ListPlace(CellOf(18)), *LineDrag(CellOf(15), "Pay credit card")));
    EXPECT_EQ(LinesOf(CellOf(18)), Lines{"    Pay credit card"});
    EXPECT_EQ(LinesOf(CellOf(15)), Lines{});
    EXPECT_EQ(Record(0).ItemDate, nov15 + 3);
    EXPECT_EQ(Record(0).RepeatInfo.RepeatDays, editor::DayOfMonthMask(18));
    EXPECT_EQ(session.UndoStack().undoText().toStdString(), "Move \u201CPay credit card\u201D");
    EXPECT_TRUE(dialogs.shown.empty());
    session.UndoStack().undo();
    EXPECT_EQ(LinesOf(CellOf(15)), Lines{"    Pay credit card"});

    // The 30th moved by 3 days, from Wednesday 30 December to Saturday 2 January: the user is
    // told, and "No" leaves the diary as it was.
    session.SetShownDate(QDate(2026, 12, 30));
    ShowWeek();
    AnswerRepeatSave(RepeatSaveChoice::All);
    ASSERT_TRUE(Drop(ListPlace(DayList(6)), *LineDrag(DayList(3), "Rent")));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].Text, "\"Rent\" repeats monthly: moved 3 days later, the day it repeats on would leave "
                                     "the month, so the series cannot move with it.\n\nMove just this one?");
    EXPECT_EQ(session.Store().Entries, diary);

    // "Yes" moves just this one.
    dialogs.shown.clear();
    dialogs.yesNoAnswers.push_back(true);
    AnswerRepeatSave(RepeatSaveChoice::All);
    ASSERT_TRUE(Drop(ListPlace(DayList(6)), *LineDrag(DayList(3), "Rent")));
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(Record(1).RepeatInfo.Exceptions.vec(), std::vector<std::uint16_t>{dec30});
    EXPECT_EQ(Record(1).RepeatInfo.RepeatDays, editor::DayOfMonthMask(30));
    EXPECT_EQ(Record(3).ItemDate, jan2);
    EXPECT_FALSE(Record(3).Repeats());
    EXPECT_EQ(LinesOf(DayList(3)), Lines{});
    EXPECT_EQ(LinesOf(DayList(6)), Lines{"    Rent"});
    EXPECT_EQ(session.UndoStack().undoText().toStdString(), "Move one of \u201CRent\u201D");
}

} // namespace
} // namespace tessaryn::app
