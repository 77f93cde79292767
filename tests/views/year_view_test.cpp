// The year planner: where each day and mark lands, what colours it is drawn in, when it is
// built again, and the window driven as a person would, alone and inside the whole program.

#include "app/application.h"
#include "platform/accessible_names.h"
#include "data/diary_store.h"
#include "session/session.h"
#include "tests/layout_faults.h"
#include "tests/session/test_services.h"
#include "tests/views/view_windows.h"
#include "views/year_view.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>


namespace tessaryn::views {
namespace {

const QDate kToday(2026, 12, 24); // the test clock's Thursday

std::uint16_t Day(const QDate &date) { return static_cast<std::uint16_t>(QDate(1970, 1, 1).daysTo(date)); }

// An active untimed entry on `date` showing `symbol` in the planner.
DiaryEntry Mark(const QDate &date, char symbol, const char *text)
{
    DiaryEntry e;
    e.ItemType = kUntimed;
    e.ItemDate = Day(date);
    e.SlotTime = kNoSlot;
    e.ItemFlags = (1U << kFlagNoRepeat) | (1U << kFlagActive) | (1U << kFlagSymbol) | (1U << kFlagNoAlarm) |
                  (1U << kFlagNoMemo);
    e.Symbol = static_cast<std::uint8_t>(symbol);
    e.ItemText = text;
    e.AlarmArmed = 1;
    return e;
}

DiaryEntry TimedMark(const QDate &date, char symbol, int minutes, const char *text)
{
    DiaryEntry e = Mark(date, symbol, text);
    e.ItemType = kTimed;
    e.SlotTime = 0;
    e.StartTime = 9 * 60;
    e.Duration = static_cast<std::uint16_t>(minutes);
    return e;
}

std::vector<DiaryEntry> Indexed(std::vector<DiaryEntry> entries)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].RecordIndex = static_cast<std::uint32_t>(i);
    return entries;
}

// The four entry cells of a day, in the order they are taken.
std::vector<QPoint> BlockCells(const QDate &date)
{
    const QPoint b = YearCells::BlockOf(date);
    return {b, b + QPoint(0, 1), b + QPoint(1, 0), b + QPoint(1, 1)};
}

std::string Iso(const QDate &date) { return date.toString(Qt::ISODate).toStdString(); }

// The day-number cells of a day: the row above its block.
QPoint NumberCell(const QDate &date) { return YearCells::BlockOf(date) - QPoint(0, 1); }

TEST(YearCells, DaysLandUnderTheirWeekdays)
{
    struct Case {
        const char *name;
        int year, month;
        int firstColumn; // day column 1..37 of the 1st
        int lastDay;
    } cases[] = {
        {"1st on a Monday", 2026, 6, 1, 30},
        {"1st on a Tuesday", 2026, 9, 2, 30},
        {"1st on a Wednesday", 2026, 4, 3, 30},
        {"1st on a Thursday", 2026, 1, 4, 31},
        {"1st on a Friday", 2026, 5, 5, 31},
        {"1st on a Saturday", 2026, 8, 6, 31},
        {"1st on a Sunday", 2026, 2, 7, 28},
        {"31 days from a Sunday end in the last column", 2024, 12, 7, 31},
        {"leap year: 29 February", 2024, 2, 4, 29},
        {"leap year: March follows on", 2024, 3, 5, 31},
        {"century, no leap year", 2100, 2, 1, 28},
        {"every 400 years a leap year", 2000, 2, 2, 29},
    };
    YearCells cells;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cells.Fill(c.year, {}, RuleIndex{}, ListContext{});
        const int r = 3 * (c.month - 1);
        auto number = [&](int dayColumn, int half) { return cells.Text(2 * (dayColumn - 1) + half, r); };
        EXPECT_EQ(number(c.firstColumn, 0), "1");
        EXPECT_EQ(number(c.firstColumn, 1), "");
        EXPECT_EQ(number(c.firstColumn + 9, 0) + number(c.firstColumn + 9, 1), "10");
        const int lastColumn = c.firstColumn + c.lastDay - 1;
        EXPECT_EQ(number(lastColumn, 0) + number(lastColumn, 1), std::to_string(c.lastDay));
        EXPECT_EQ(cells.Date(2 * (lastColumn - 1) + 1, r + 2), QDate(c.year, c.month, c.lastDay));
        // Before the 1st and after the last day the cells belong to no day.
        if (c.firstColumn > 1) {
            EXPECT_FALSE(cells.Date(2 * (c.firstColumn - 2), r + 1).isValid());
        }
        if (lastColumn < 37) {
            EXPECT_EQ(number(lastColumn + 1, 0), "");
            EXPECT_FALSE(cells.Date(2 * lastColumn, r + 1).isValid());
        }
        // The number row itself carries no date.
        EXPECT_FALSE(cells.Date(2 * (c.firstColumn - 1), r).isValid());
    }
}

TEST(YearCells, FourMarksADayAndThenTheOverflowMark)
{
    const QDate day(2026, 12, 27);
    DiaryEntry noFlag = Mark(day, 'n', "no symbol flag");
    noFlag.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagSymbol));
    DiaryEntry crossed = Mark(day, 'c', "crossed out");
    crossed.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagActive));
    DiaryEntry todo = Mark(day, 't', "to-do");
    todo.ItemType = kTodo;
    todo.DueDate = todo.ItemDate;
    // Daily on the day before and the day itself, but disabled on the day.
    DiaryEntry disabled = Mark(day.addDays(-1), 'x', "disabled here");
    disabled.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoRepeat));
    disabled.RepeatInfo.RepeatKind = kDaily;
    disabled.RepeatInfo.RepeatEnd = Day(day);
    disabled.RepeatInfo.RepeatEntryType = kUntimed;
    disabled.RepeatInfo.Exceptions = {Day(day)};
    const std::vector<DiaryEntry> ineligible = {noFlag, Mark(day, ' ', "blank symbol"), Mark(day, '\x1F', "control"),
                                                crossed, todo, disabled};

    std::vector<DiaryEntry> entries = ineligible;
    for (const char *text : {"A1", "B2", "C3", "D4"})
        entries.push_back(Mark(day, text[0], text + 1));
    entries.push_back(TimedMark(day.addDays(1), 'T', 90, "next day"));
    entries = Indexed(entries);

    YearCells cells;
    const EntryTable table(entries);
    ASSERT_TRUE(cells.Fill(2026, table, RuleIndex(table), ListContext{}));
    const std::vector<QPoint> block = BlockCells(day);
    const char *expected[] = {"A\0" "1", "B\0" "2", "C\0" "3", "D\0" "4"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cells.Text(block[i].x(), block[i].y()), std::string(expected[i], 3)) << i;
        EXPECT_EQ(cells.Entry(block[i].x(), block[i].y()), static_cast<std::int64_t>(ineligible.size()) + i);
        EXPECT_EQ(cells.Date(block[i].x(), block[i].y()), day);
    }
    // The repeating entry is still marked on its other days; a timed mark carries its hours.
    const QPoint before = YearCells::BlockOf(day.addDays(-1));
    EXPECT_EQ(cells.Text(before.x(), before.y()), std::string("x\0disabled here", 15));
    const QPoint next = YearCells::BlockOf(day.addDays(1));
    EXPECT_EQ(cells.Text(next.x(), next.y()), "T\x01next day");

    // A fifth mark does not fit: the whole block says so.
    entries.push_back(Mark(day, 'E', "5"));
    cells.Invalidate();
    const EntryTable withFifth(Indexed(entries));
    ASSERT_TRUE(cells.Fill(2026, withFifth, RuleIndex(withFifth), ListContext{}));
    for (const QPoint &cell : block)
        EXPECT_EQ(cells.Text(cell.x(), cell.y()), "#");
}

TEST(YearCells, MarkColours)
{
    const QColor base(1, 2, 3);
    const QColor salmon(255, 119, 119);
    struct Case {
        std::string text;
        QColor colour;
    } cases[] = {
        {"", base},
        {std::string("A\0x", 3), QColor(255, 187, 17)},
        {std::string("B\0x", 3), QColor(136, 136, 255)},
        {std::string("H\0x", 3), QColor(119, 255, 255)},
        {std::string("L\0x", 3), QColor(255, 255, 136)},
        {std::string("M\0x", 3), QColor(255, 221, 136)},
        {std::string("R\0x", 3), QColor(136, 255, 136)},
        {std::string("V\0x", 3), QColor(255, 136, 204)},
        {std::string("d\0x", 3), QColor(238, 153, 0)},
        {std::string("e\0x", 3), QColor(255, 136, 255)},
        {std::string("f\0x", 3), QColor(170, 0, 170)},
        {std::string("p\0x", 3), QColor(170, 0, 170)},
        {std::string("q\0x", 3), base},          // after the purple run
        {std::string("a\0x", 3), base},          // letters are told apart by case
        {"#", base},
        {"A\x03x", QColor(255, 187, 17)},        // three hours: the symbol's colour
        {"A\x04x", salmon},                      // more than three
        {"X\x06x", salmon},
        {"B\x07x", QColor(255, 0, 0)},           // more than six
    };
    for (const Case &c : cases)
        EXPECT_EQ(YearSymbolColour(c.text, base), c.colour) << c.text;
}

class YearViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::LoadEntries(session, Indexed({Mark({2026, 12, 27}, 'A', "Walk"), TimedMark({2026, 12, 23}, 'B', 300, "Long"),
                                           TimedMark({2026, 12, 22}, 'f', 420, "Longer")}));
        year = std::make_unique<YearView>(session);
        ShowYear();
    }

    void ShowYear() { test::ShowView(session, ViewChoice::Year, *year); }

    void Click(QPoint cell)
    {
        QTest::mouseClick(year->planner, Qt::LeftButton, {}, PlannerGrid::CellRect(cell.x(), cell.y()).center());
    }
    void DoubleClick(QPoint cell)
    {
        Click(cell);
        QTest::mouseDClick(year->planner, Qt::LeftButton, {}, PlannerGrid::CellRect(cell.x(), cell.y()).center());
    }
    std::string TextAt(QPoint cell) const { return year->Cells().Text(cell.x(), cell.y()); }

    test::TestServices services;
    session::Session session{services.Services()};
    std::unique_ptr<YearView> year;
};

TEST_F(YearViewTest, WindowSizeAndControls)
{
    EXPECT_EQ(year->clientArea->size(), QSize(784, 510));
    EXPECT_EQ(year->minimumSize(), year->maximumSize()); // not sizeable
    EXPECT_EQ(year->planner->geometry(), QRect(40, 43, 739, 432));
    EXPECT_EQ(year->weekdayHeader->ColumnText(1).toStdString(), "Mon");
    EXPECT_EQ(year->weekdayHeader->ColumnText(37).toStdString(), "Tue");
    EXPECT_EQ(year->monthColumn->RowText(8).toStdString(), "   Sep");
    EXPECT_EQ(year->previousYearButton->toolTip().toStdString(), "Pev. Year [key <- ]");
    EXPECT_EQ(year->CaptionTitle(), " Year View for 2026");
    EXPECT_EQ(test::LayoutFaults(*year), std::vector<std::string>{});
}

TEST_F(YearViewTest, Colours)
{
    const QImage image = year->planner->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    auto colourOf = [&](QPoint cell) {
        // A pixel that no letter, digit or outline reaches.
        const QRect r = PlannerGrid::CellRect(cell.x(), cell.y());
        const QPoint at = cell.y() % 3 == 0 ? r.topLeft() + QPoint(1, 1) : r.topLeft();
        return image.pixelColor(static_cast<int>(at.x() * ratio), static_cast<int>(at.y() * ratio));
    };
    const QColor white = year->planner->palette().color(QPalette::Base);
    const QPoint beforeDecember = YearCells::BlockOf({2026, 12, 1}) - QPoint(2, 0); // the Monday before
    const QPoint afterDecember = YearCells::BlockOf({2026, 12, 31}) + QPoint(4, 0); // the Saturday after
    struct Case {
        const char *name;
        QPoint cell;
        QColor colour;
    } cases[] = {
        {"past weekday", BlockCells({2026, 12, 21})[0], QColor(210, 204, 170)},
        {"past weekend", BlockCells({2026, 12, 20})[0], QColor(178, 170, 136)},
        {"today", BlockCells(kToday)[0], white},
        {"weekday to come", BlockCells({2026, 12, 25})[0], white},
        {"weekend to come", BlockCells({2026, 12, 26})[0], QColor(211, 211, 211)},
        {"weekend to come, A mark", BlockCells({2026, 12, 27})[0], QColor(255, 187, 17)},
        {"past, B mark of five hours", BlockCells({2026, 12, 23})[0], QColor(255, 119, 119)},
        {"past, f mark of seven hours", BlockCells({2026, 12, 22})[0], QColor(255, 0, 0)},
        {"no day, weekday", beforeDecember, QColor(153, 238, 221)},
        {"no day, weekend", afterDecember, QColor(119, 204, 187)},
        {"no day, before 1 January", QPoint(0, 1), QColor(153, 238, 221)}, // a Thursday
        {"the current cell", BlockCells(kToday)[3], QColor(0, 0, 153)},
        {"number band", NumberCell({2026, 12, 25}), QColor(204, 204, 204)},
        {"number band of the selected date", NumberCell(kToday), QColor(255, 0, 0)},
        {"right half of that band", NumberCell(kToday) + QPoint(1, 0), QColor(255, 0, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(colourOf(c.cell), c.colour) << c.name;
    // The grey line between days runs from top to bottom.
    const int separator = PlannerGrid::CellRect(1, 0).right() + 1;
    for (int y : {0, 200, 431})
        EXPECT_EQ(image.pixelColor(static_cast<int>(separator * ratio), static_cast<int>(y * ratio)), QColor(119, 119, 119));
}

TEST_F(YearViewTest, RebuiltOnlyForAnotherYearOrOnRequest)
{
    const QPoint walk = BlockCells({2026, 12, 27})[0];
    ASSERT_EQ(TextAt(walk), std::string("A\0Walk", 6));
    const QPoint current = year->planner->CurrentCell();

    // A move within the year does not build again; the current cell goes along to the day.
    year->Fill();
    session.SetShownDate({2026, 3, 1});
    year->Fill();
    EXPECT_EQ(year->Cells().YearShown(), 2026);
    EXPECT_NE(year->planner->CurrentCell(), current);
    EXPECT_EQ(year->planner->CurrentCell(), BlockCells({2026, 3, 1})[3]);

    // Every change through the session rebuilds: a stored entry, an erase (the mark of an
    // erased record must not stay behind), its Undo.
    const auto rename = [](const char *text) { return [text](DiaryEntry &e) { e.ItemText = text; }; };
    test::ChangeEntry(session, 0, rename("Run"));
    EXPECT_EQ(TextAt(walk), std::string("A\0Run", 5));
    session.EraseEntry(0);
    EXPECT_EQ(TextAt(walk), "");
    session.UndoStack().undo();
    EXPECT_EQ(TextAt(walk), std::string("A\0Run", 5));
    // And a diary loaded or made new.
    test::LoadEntries(session, Indexed({Mark({2026, 12, 27}, 'Z', "Loaded")}));
    EXPECT_EQ(TextAt(walk), std::string("Z\0Loaded", 8));
    // Hidden, a request waits for the next fill.
    year->hide();
    test::ChangeEntry(session, 0, rename("Later"));
    EXPECT_EQ(TextAt(walk), std::string("Z\0Loaded", 8));
    ShowYear();
    EXPECT_EQ(TextAt(walk), std::string("Z\0Later", 7));

    // Another year builds, and coming back builds again, from the store as it is.
    test::ChangeEntry(session, 0, rename("Again"));
    year->ShowNextYear();
    EXPECT_EQ(year->Cells().YearShown(), 2027);
    EXPECT_EQ(TextAt(walk), "");
    year->ShowPreviousYear();
    EXPECT_EQ(TextAt(walk), std::string("Z\0Again", 7));
    // The current cell goes to the calendar's day on each build.
    EXPECT_EQ(year->planner->CurrentCell(), BlockCells({2026, 3, 1})[3]);
    // The main calendar moved into another year takes the planner along.
    session.SetShownDate({2025, 1, 7});
    EXPECT_EQ(year->Cells().YearShown(), 2025);
    EXPECT_EQ(year->planner->CurrentCell(), BlockCells({2025, 1, 7})[3]);
}

TEST_F(YearViewTest, AClickShowsTheMarkAndMovesTheCalendar)
{
    Click(BlockCells({2026, 12, 27})[0]);
    EXPECT_EQ(year->dateField->text().toStdString(), "Dec 27 2026");
    EXPECT_EQ(year->entryField->text().toStdString(), "Walk");
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 27));
    const QImage image = year->planner->grab().toImage();
    const QPoint band = PlannerGrid::CellRect(NumberCell({2026, 12, 27}).x(), NumberCell({2026, 12, 27}).y()).topLeft();
    EXPECT_EQ(image.pixelColor(static_cast<int>((band.x() + 1) * image.devicePixelRatio()),
                               static_cast<int>((band.y() + 1) * image.devicePixelRatio())),
              QColor(Qt::red));

    // An empty cell of a day shows its date and no text.
    Click(BlockCells({2026, 12, 25})[2]);
    EXPECT_EQ(year->dateField->text().toStdString(), "Dec 25 2026");
    EXPECT_EQ(year->entryField->text().toStdString(), "");
    // A day number and a cell of no day change nothing.
    Click(NumberCell({2026, 7, 14}));
    Click(YearCells::BlockOf({2026, 12, 1}) - QPoint(2, 0));
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 25));
    EXPECT_EQ(year->dateField->text().toStdString(), "Dec 25 2026");
}

TEST_F(YearViewTest, KeysAndArrows)
{
    QApplication::setActiveWindow(year.get());
    year->planner->setFocus();
    struct Case {
        QDate from;
        Qt::Key key;
        QDate to;
    } cases[] = {
        {{2026, 12, 24}, Qt::Key_Right, {2027, 12, 24}},
        {{2028, 2, 29}, Qt::Key_Right, {2029, 2, 28}},
        {{2028, 2, 29}, Qt::Key_Left, {2027, 2, 28}},
    };
    for (const Case &c : cases) {
        session.SetShownDate(c.from);
        QTest::keyClick(year->planner, c.key);
        EXPECT_EQ(session.ShownDate(), c.to);
        EXPECT_EQ(year->Cells().YearShown(), c.to.year());
        EXPECT_EQ(year->planner->CurrentCell(), BlockCells(c.to)[3]);
    }
    EXPECT_EQ(year->CaptionTitle(), " Year View for 2027");
    QTest::mouseClick(year->nextYearButton, Qt::LeftButton);
    EXPECT_EQ(session.ShownDate(), QDate(2028, 2, 28));
    QTest::mouseClick(year->previousYearButton, Qt::LeftButton);
    EXPECT_EQ(session.ShownDate(), QDate(2027, 2, 28));

    // Shift with an arrow moves a day, up and down a month, as a click on the day would.
    QTest::keyClick(year->planner, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(year->planner, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(year->planner->CurrentCell(), BlockCells({2027, 2, 26})[3]);
    EXPECT_EQ(session.ShownDate(), QDate(2027, 2, 26));
    EXPECT_EQ(year->dateField->text().toStdString(), "Feb 26 2027");
    QTest::keyClick(year->planner, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(year->planner, Qt::Key_Up);
    EXPECT_EQ(year->planner->CurrentCell(), BlockCells({2027, 1, 27})[3]);
    EXPECT_EQ(session.ShownDate(), QDate(2027, 1, 27));
    EXPECT_EQ(year->Cells().YearShown(), 2027);

    // Space is Today; F3 asks for the next match of the find dialog.
    QSignalSpy findNext(year.get(), &YearView::findNextRequested);
    QSignalSpy refill(&session, &session::Session::refillRequested);
    QTest::keyClick(year->planner, Qt::Key_Space);
    EXPECT_EQ(session.ShownDate(), kToday);
    EXPECT_EQ(refill.count(), 1);
    QTest::keyClick(year->planner, Qt::Key_F3);
    EXPECT_EQ(findNext.count(), 1);
}

TEST_F(YearViewTest, DoubleClicks)
{
    QSignalSpy opened(year.get(), &YearView::entryOpened);
    QSignalSpy added(year.get(), &YearView::newEntryRequested);
    // A day number and a cell of no day do nothing.
    DoubleClick(NumberCell({2026, 12, 27}));
    DoubleClick(YearCells::BlockOf({2026, 12, 1}) - QPoint(2, 0));
    EXPECT_EQ(opened.count() + added.count(), 0);
    EXPECT_TRUE(year->isVisible());

    // A mark opens its record, as a line of the timed list would.
    DoubleClick(BlockCells({2026, 12, 23})[0]);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened[0][0].value<session::OpenedEntry>(), (session::OpenedEntry{1, kTimed}));
    // An empty cell starts a timed entry on its day.
    DoubleClick(BlockCells({2026, 12, 23})[1]);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added[0][0].value<EntryKind>(), EntryKind::Timed);
    EXPECT_EQ(session.ShownDate(), QDate(2026, 12, 23));
}

// Inside the whole program: the editor and the day view are opened from the planner.
class YearViewProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.Show();
        std::vector<DiaryEntry> entries;
        for (char symbol : std::string("ABCDE"))
            entries.push_back(Mark(kFullDay, symbol, std::string(1, symbol).c_str()));
        test::LoadEntries(session, Indexed(entries));
        program.Main().SelectView(4);
    }

    void DoubleClick(QPoint cell)
    {
        const QPoint at = PlannerGrid::CellRect(cell.x(), cell.y()).center();
        QTest::mouseClick(year.planner, Qt::LeftButton, {}, at);
        QTest::mouseDClick(year.planner, Qt::LeftButton, {}, at);
    }

    const QDate kFullDay{2026, 12, 28};
    QTemporaryDir dir;
    test::TestServices services;
    app::Application program{services.Services(), {}, dir.filePath("Ivarel.Ini").toStdString()};
    session::Session &session = program.Session();
    YearView &year = program.YearView();
};

TEST_F(YearViewProgramTest, AFullDayOpensTheDayViewAndClosingItComesBack)
{
    ASSERT_TRUE(year.isVisible());
    EXPECT_TRUE(year.windowTitle().startsWith(" Year View for 2026"));
    EXPECT_EQ(year.Cells().Text(BlockCells(kFullDay)[0].x(), BlockCells(kFullDay)[0].y()), "#");

    DoubleClick(BlockCells(kFullDay)[2]);
    DayView &day = program.DayView();
    EXPECT_FALSE(year.isVisible());
    ASSERT_TRUE(day.isVisible());
    EXPECT_EQ(session.View(), ViewChoice::Day);
    EXPECT_TRUE(program.Main().viewButtons[1]->isChecked());
    EXPECT_EQ(session.ShownDate(), kFullDay);
    EXPECT_EQ(day.untimedList->count(), 5);

    QTest::mouseClick(day.cancelButton, Qt::LeftButton);
    EXPECT_FALSE(day.isVisible());
    EXPECT_TRUE(year.isVisible());
    EXPECT_EQ(session.View(), ViewChoice::Year);
    EXPECT_FALSE(session.ReturnToYearView());
    // Closed again, no view is left open.
    QTest::mouseClick(year.cancelButton, Qt::LeftButton);
    EXPECT_FALSE(year.isVisible());
    EXPECT_EQ(session.View(), ViewChoice::None);
}

// Keys, clicks and the main calendar in any order: the day the planner's table says is
// selected, the cell drawn as current with the red number band, the Date box, the calendar's
// date and the date a new entry gets are one day after every step, and each key goes one day
// or one month.
TEST_F(YearViewProgramTest, KeysClicksAndTheCalendarKeepEveryDayInStep)
{
    QApplication::setActiveWindow(&year);
    year.planner->setFocus();
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(year.planner);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    enum class Do { Key, ShiftKey, Click, Calendar };
    struct Step {
        Do what;
        Qt::Key key;    // for the keys
        QDate on;       // the day clicked or put on the calendar
        int cell;       // which of its block's cells is clicked; -1 its day number
        QDate expected; // the day everything is on afterwards
    };
    auto shift = [](Qt::Key key, QDate expected) { return Step{Do::ShiftKey, key, {}, 0, expected}; };
    auto key = [](Qt::Key key, QDate expected) { return Step{Do::Key, key, {}, 0, expected}; };
    auto click = [](QDate on, int cell, QDate expected) { return Step{Do::Click, {}, on, cell, expected}; };
    auto calendar = [](QDate on) { return Step{Do::Calendar, {}, on, 0, on}; };
    struct Case {
        const char *name;
        std::vector<Step> steps;
    } cases[] = {
        {"one Shift+Right is one day, from either half of a day",
         {shift(Qt::Key_Right, {2026, 12, 25}), click({2026, 12, 25}, 0, {2026, 12, 25}), shift(Qt::Key_Right, {2026, 12, 26})}},
        {"right and back, day by day",
         {shift(Qt::Key_Right, {2026, 12, 25}), shift(Qt::Key_Right, {2026, 12, 26}), shift(Qt::Key_Left, {2026, 12, 25}),
          shift(Qt::Key_Left, {2026, 12, 24}), shift(Qt::Key_Left, {2026, 12, 23})}},
        {"up and down, month by month",
         {key(Qt::Key_Up, {2026, 11, 24}), key(Qt::Key_Up, {2026, 10, 24}), key(Qt::Key_Down, {2026, 11, 24}),
          shift(Qt::Key_Right, {2026, 11, 25})}},
        {"the month's last day where it is shorter",
         {click({2026, 1, 31}, 0, {2026, 1, 31}), key(Qt::Key_Down, {2026, 2, 28}), key(Qt::Key_Up, {2026, 1, 28})}},
        {"across the year's end",
         {calendar({2026, 12, 31}), shift(Qt::Key_Right, {2027, 1, 1}), shift(Qt::Key_Left, {2026, 12, 31}),
          key(Qt::Key_Down, {2027, 1, 31}), key(Qt::Key_Up, {2026, 12, 31})}},
        {"a click, then the keys from the clicked mark",
         {click({2026, 12, 28}, 0, {2026, 12, 28}), key(Qt::Key_Up, {2026, 11, 28}), shift(Qt::Key_Right, {2026, 11, 29})}},
        {"a day number and a cell of no day are not taken",
         {shift(Qt::Key_Right, {2026, 12, 25}), click({2026, 7, 14}, -1, {2026, 12, 25}),
          click({2026, 12, 1}, -2, {2026, 12, 25}), shift(Qt::Key_Right, {2026, 12, 26})}},
        {"the main calendar moved, then the keys",
         {shift(Qt::Key_Left, {2026, 12, 23}), calendar({2026, 11, 21}), shift(Qt::Key_Right, {2026, 11, 22}),
          calendar({2026, 3, 2}), key(Qt::Key_Down, {2026, 4, 2})}},
    };
    editor::EntryEditor &editor = program.Editor();
    for (const Case &c : cases) {
        session.SetShownDate(kToday);
        ASSERT_EQ(year.Cells().YearShown(), 2026) << c.name;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step &step = c.steps[i];
            switch (step.what) {
            case Do::Key: QTest::keyClick(year.planner, step.key); break;
            case Do::ShiftKey: QTest::keyClick(year.planner, step.key, Qt::ShiftModifier); break;
            case Do::Calendar: session.SetShownDate(step.on); break;
            case Do::Click: {
                const QPoint cell = step.cell >= 0  ? BlockCells(step.on)[static_cast<std::size_t>(step.cell)]
                                    : step.cell == -1 ? NumberCell(step.on)
                                                      : YearCells::BlockOf(step.on) - QPoint(2, 0);
                QTest::mouseClick(year.planner, Qt::LeftButton, {}, PlannerGrid::CellRect(cell.x(), cell.y()).center());
                break;
            }
            }
            const QDate day = step.expected;
            const std::string where = std::string(c.name) + ", step " + std::to_string(i + 1);
            EXPECT_EQ(Iso(session.ShownDate()), Iso(day)) << where;
            const QList<QAccessibleInterface *> selected = table->tableInterface()->selectedCells();
            ASSERT_EQ(selected.size(), 1) << where;
            const QString spoken = platform::SpokenDate(session.Locale(), day);
            EXPECT_TRUE(selected[0]->text(QAccessible::Name).startsWith(spoken))
                << where << ": " << selected[0]->text(QAccessible::Name).toStdString();
            EXPECT_EQ(table->focusChild(), selected[0]) << where;
            const std::vector<QPoint> block = BlockCells(day);
            EXPECT_NE(std::find(block.begin(), block.end(), year.planner->CurrentCell()), block.end()) << where;
            const QImage image = year.planner->grab().toImage();
            auto colourAt = [&](QPoint cell) {
                const QPoint at = PlannerGrid::CellRect(cell.x(), cell.y()).topLeft() + QPoint(1, 1);
                return image.pixelColor(static_cast<int>(at.x() * image.devicePixelRatio()),
                                        static_cast<int>(at.y() * image.devicePixelRatio()));
            };
            EXPECT_EQ(colourAt(year.planner->CurrentCell()).name().toStdString(), "#000099") << where;
            EXPECT_EQ(colourAt(NumberCell(day)).name().toStdString(), "#ff0000") << where;
            if (i > 0 || step.what != Do::Calendar) {
                EXPECT_EQ(year.dateField->text().toStdString(), day.toString("MMM dd yyyy").toStdString()) << where;
            }
        }
        QString date;
        services.dialogs.modalAnswers.push_back([&] {
            date = editor.startDate->text();
            editor.cancelButton->click();
        });
        QTest::mouseClick(year.addTimedButton, Qt::LeftButton);
        EXPECT_EQ(date.toStdString(), c.steps.back().expected.toString("dd/MM/yyyy").toStdString()) << c.name;
        ASSERT_TRUE(year.isVisible()) << c.name;
        QApplication::setActiveWindow(&year);
        year.planner->setFocus();
    }
}

TEST_F(YearViewProgramTest, AnEmptyCellStartsATimedEntryOnItsDay)
{
    const QDate day(2026, 12, 30);
    editor::EntryEditor &editor = program.Editor();
    bool timed = false;
    QString date;
    services.dialogs.modalAnswers.push_back([&] {
        timed = editor.typeButtons[0]->isChecked();
        date = editor.startDate->text();
        editor.entryText->setPlainText("Call Anna");
        editor.addButton->click();
    });
    DoubleClick(BlockCells(day)[3]);
    EXPECT_TRUE(timed);
    EXPECT_EQ(date.toStdString(), "30/12/2026");
    const DiaryEntry &added = session.Store().Entries.back();
    EXPECT_EQ(added.ItemType, kTimed);
    EXPECT_EQ(added.ItemText, "Call Anna");
    EXPECT_EQ(added.ItemDate, Day(day));
    // The planner is shown again afterwards.
    EXPECT_TRUE(year.isVisible());
}

} // namespace
} // namespace tessaryn::views
