// The year planner as a screen reader meets it: a table of months by day columns whose cells say
// the date and the entries marked there, and whose selected cell follows the planner's current
// cell.

#include "data/diary_store.h"
#include "session/session.h"
#include "tests/session/test_services.h"
#include "tests/views/view_fixtures.h"
#include "views/year_view.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <vector>

namespace tessaryn::views {
namespace {

int Day(const QDate &date) { return static_cast<int>(QDate(1970, 1, 1).daysTo(date)); }

// An untimed entry on `date` that the planner marks with `symbol`.
DiaryEntry Mark(const QDate &date, char symbol, const char *text)
{
    DiaryEntry e = test::Entry(kUntimed, Day(date), text);
    e.ItemFlags |= 1U << kFlagSymbol;
    e.Symbol = static_cast<std::uint8_t>(symbol);
    return e;
}

class PlannerAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<DiaryEntry> entries = {Mark({2026, 12, 24}, 'A', "Christmas Eve dinner"),
                                           Mark({2026, 12, 24}, 'B', "Grocery list")};
        // Five marks on the 27th: one more than a day's block holds.
        for (const char *text : {"one", "two", "three", "four", "five"})
            entries.push_back(Mark({2026, 12, 27}, 'R', text));
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i].RecordIndex = static_cast<std::uint32_t>(i);
        test::LoadEntries(session, std::move(entries));
        year = std::make_unique<YearView>(session);
        session.SetView(ViewChoice::Year);
        year->show();
        year->Fill();
        table = QAccessible::queryAccessibleInterface(year->planner);
        ASSERT_NE(table, nullptr);
        ASSERT_NE(table->tableInterface(), nullptr);
    }

    QString CellName(int month, int dayColumn) const
    {
        QAccessibleInterface *cell = table->tableInterface()->cellAt(month, dayColumn);
        return cell == nullptr ? QStringLiteral("(no cell)") : cell->text(QAccessible::Name);
    }

    test::TestServices services;
    session::Session session{services.Services()};
    std::unique_ptr<YearView> year;
    QAccessibleInterface *table = nullptr;
};

TEST_F(PlannerAccessibleTest, ATableOfMonthsByDayColumnsWithTheWindowsHeaders)
{
    QAccessibleTableInterface *grid = table->tableInterface();
    EXPECT_EQ(table->role(), QAccessible::List); // a table's whole row would be read: a month
    EXPECT_EQ(table->text(QAccessible::Name), "Year planner"); // as the window named it
    EXPECT_EQ(grid->rowCount(), 12);
    EXPECT_EQ(grid->columnCount(), 37);
    for (int column : {0, 5, 36})
        EXPECT_EQ(grid->columnDescription(column), year->weekdayHeader->ColumnText(column + 1)) << column;
    for (int month : {0, 8, 11})
        EXPECT_EQ(grid->rowDescription(month), year->monthColumn->RowText(month).trimmed()) << month;

    // Every cell is there, and the year's days are each named once.
    QSet<QString> named;
    for (int month = 0; month < 12; ++month)
        for (int column = 0; column < 37; ++column) {
            QAccessibleInterface *cell = grid->cellAt(month, column);
            ASSERT_NE(cell, nullptr) << month << " " << column;
            EXPECT_EQ(table->child(table->indexOfChild(cell)), cell);
            if (!cell->text(QAccessible::Name).isEmpty())
                named.insert(cell->text(QAccessible::Name));
        }
    EXPECT_EQ(named.size(), 365);

    // A cell's headers are its day column's weekday and its month.
    QAccessibleTableCellInterface *christmasEve = grid->cellAt(11, 24)->tableCellInterface();
    ASSERT_NE(christmasEve, nullptr);
    EXPECT_EQ(christmasEve->columnHeaderCells().value(0)->text(QAccessible::Name), "Thu");
    EXPECT_EQ(christmasEve->rowHeaderCells().value(0)->text(QAccessible::Name), "Dec");
}

TEST_F(PlannerAccessibleTest, ACellSaysItsDateAndWhatIsMarkedThere)
{
    struct Case {
        const char *name;
        int month, column;
        const char *said;
    } cases[] = {
        {"two marks", 11, 24, "Thursday 24 December 2026: Christmas Eve dinner, Grocery list"},
        {"no entries", 11, 25, "Friday 25 December 2026"},
        {"more than the block holds", 11, 27, "Sunday 27 December 2026: more entries in the day view"},
        {"the first of a month on a Thursday", 0, 3, "Thursday 1 January 2026"},
        {"the last day column", 5, 36, ""}, // June ends in column 29
        {"before the 1st", 11, 0, ""},
        {"after the last day", 11, 32, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CellName(c.month, c.column).toStdString(), c.said) << c.name;
}

TEST_F(PlannerAccessibleTest, ACellCoversItsDaysWholeBlockOnScreen)
{
    QAccessibleInterface *cell = table->tableInterface()->cellAt(11, 24);
    const QPoint block = YearCells::BlockOf({2026, 12, 24}) - QPoint(0, 1); // from the day's number
    const QRect local = PlannerGrid::CellRect(block.x(), block.y()).united(PlannerGrid::CellRect(block.x() + 1, block.y() + 2));
    const QRect expected(year->planner->mapToGlobal(local.topLeft()), local.size());
    EXPECT_EQ(cell->rect(), expected);
    for (const QPoint at : {expected.topLeft(), expected.center(), expected.bottomRight()})
        EXPECT_EQ(table->childAt(at.x(), at.y()), cell) << at.x() << "," << at.y();
}

// The offscreen platform has no screen reader to hear events, so this reads what one would ask
// for on hearing them: the selected cells, the focused child and each cell's state.
TEST_F(PlannerAccessibleTest, TheSelectedDayFollowsTheCurrentCell)
{
    QApplication::setActiveWindow(year.get());
    year->planner->setFocus();
    QAccessibleTableInterface *grid = table->tableInterface();
    auto selected = [&] {
        const QList<QAccessibleInterface *> cells = grid->selectedCells();
        return cells.size() == 1 ? cells.front() : nullptr;
    };
    QAccessibleInterface *christmasEve = grid->cellAt(11, 24);
    EXPECT_EQ(selected(), christmasEve);
    EXPECT_TRUE(christmasEve->state().focused);
    EXPECT_EQ(table->focusChild(), christmasEve);

    // One Up is the same day of November, one Shift+Right the next day.
    QTest::keyClick(year->planner, Qt::Key_Up);
    QAccessibleInterface *november = grid->cellAt(10, 29); // 1 November 2026 is a Sunday
    EXPECT_EQ(november->text(QAccessible::Name), "Tuesday 24 November 2026");
    EXPECT_EQ(selected(), november);
    EXPECT_EQ(table->focusChild(), november);
    EXPECT_TRUE(november->state().focused);
    EXPECT_FALSE(christmasEve->state().selected);
    EXPECT_FALSE(christmasEve->state().focused);
    QTest::keyClick(year->planner, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(selected(), grid->cellAt(10, 30));
    EXPECT_EQ(selected()->text(QAccessible::Name), "Wednesday 25 November 2026");

    // A click moves it too.
    const QPoint mark = YearCells::BlockOf({2026, 12, 27});
    QTest::mouseClick(year->planner, Qt::LeftButton, {}, PlannerGrid::CellRect(mark.x(), mark.y()).center());
    EXPECT_EQ(selected(), grid->cellAt(11, 27));

    // Without the keyboard focus the day stays selected but is no longer the focused one.
    year->planner->clearFocus();
    EXPECT_TRUE(grid->cellAt(11, 27)->state().selected);
    EXPECT_FALSE(grid->cellAt(11, 27)->state().focused);
    EXPECT_EQ(table->focusChild(), nullptr);

    // Another year built: the same cells name that year's days.
    year->ShowNextYear();
    EXPECT_EQ(grid->cellAt(11, 27)->text(QAccessible::Name), "Sunday 26 December 2027"); // 1 December 2027 is a Wednesday
    EXPECT_EQ(selected(), grid->cellAt(11, 28)); // the 27th, where the calendar went
}

} // namespace
} // namespace tessaryn::views
