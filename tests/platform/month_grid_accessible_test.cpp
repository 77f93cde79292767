// The month grid as a screen reader finds it: a table of named days under the weekday names,
// whose selection and focus follow the date, with the events that say so.

#include "platform/month_grid.h"

#include "data/locale_format.h"
#include "platform/accessible_names.h"
#include "platform/month_grid_accessible.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <vector>

namespace tessaryn::platform {
namespace {

// A main-window calendar on 24 December 2026 (a Thursday; the 1st is a Tuesday).
class MonthGridAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid = new MonthGrid(QDate(2026, 12, 24), &window);
        grid->setGeometry(18, 41, 225, 89);
        Describe(*grid, "Calendar", "The month of the shown date; choose a day to show it");
        grid->ApplyDiaryLook(EnglishLocale());
        table = QAccessible::queryAccessibleInterface(grid);
        ASSERT_NE(table, nullptr);
        ASSERT_NE(table->tableInterface(), nullptr);
    }

    std::string CellName(int row, int column) const
    {
        QAccessibleInterface *cell = table->tableInterface()->cellAt(row, column);
        return cell != nullptr ? cell->text(QAccessible::Name).toStdString() : "<no cell>";
    }
    bool Selected(int row, int column) const
    {
        return table->tableInterface()->cellAt(row, column)->state().selected;
    }

    QWidget window;
    MonthGrid *grid = nullptr;
    QAccessibleInterface *table = nullptr;
};

TEST_F(MonthGridAccessibleTest, IsATableOfNamedDaysUnderTheWeekdayNames)
{
    // A list with the table's interface: a screen reader reads a table's whole row at each row
    // it enters, seven days at each Up or Down, where a list's day is heard alone.
    EXPECT_EQ(table->role(), QAccessible::List);
    EXPECT_EQ(table->text(QAccessible::Name).toStdString(), "Calendar"); // the window's name is kept
    EXPECT_EQ(table->text(QAccessible::Description).toStdString(),
              "The month of the shown date; choose a day to show it");
    QAccessibleTableInterface *cells = table->tableInterface();
    EXPECT_EQ(cells->rowCount(), 6);
    EXPECT_EQ(cells->columnCount(), 7);

    const char *shown[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const char *full[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    for (int column = 0; column < 7; ++column) {
        SCOPED_TRACE(column);
        const QList<QAccessibleInterface *> headers =
            cells->cellAt(5, column)->tableCellInterface()->columnHeaderCells();
        ASSERT_EQ(headers.size(), 1);
        EXPECT_EQ(headers[0]->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(headers[0]->text(QAccessible::Name).toStdString(), shown[column]);
        EXPECT_EQ(headers[0]->text(QAccessible::Description).toStdString(), full[column]);
        EXPECT_EQ(cells->columnDescription(column).toStdString(), full[column]);
    }

    const struct {
        const char *cell;
        int row, column;
        const char *name;
        bool selectable;
    } rows[] = {
        {"blank before the 1st", 0, 0, "", false},
        {"the 1st", 0, 1, "Tuesday 1 December 2026", true},
        {"the selected day", 3, 3, "Thursday 24 December 2026", true},
        {"the last day", 4, 3, "Thursday 31 December 2026", true},
        {"blank after the last day", 4, 4, "", false},
        {"blank sixth week", 5, 6, "", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.cell);
        QAccessibleInterface *cell = cells->cellAt(row.row, row.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), row.name);
        EXPECT_EQ(cell->state().selectable, row.selectable);
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), row.row);
        EXPECT_EQ(cell->tableCellInterface()->columnIndex(), row.column);
        EXPECT_EQ(table->indexOfChild(cell), (row.row + 1) * 7 + row.column);
    }
    EXPECT_EQ(cells->cellAt(6, 0), nullptr);
    EXPECT_EQ(cells->cellAt(0, 7), nullptr);

    QAccessibleInterface *selected = cells->cellAt(3, 3);
    EXPECT_TRUE(selected->state().selected);
    EXPECT_TRUE(selected->state().focused);
    EXPECT_TRUE(selected->tableCellInterface()->isSelected());
    EXPECT_EQ(cells->selectedCellCount(), 1);
    EXPECT_EQ(cells->selectedCells(), QList<QAccessibleInterface *>{selected});
    EXPECT_FALSE(Selected(3, 4));
}

TEST_F(MonthGridAccessibleTest, ACellsScreenRectIsWhereItsDayIsClicked)
{
    window.move(300, 200);
    window.show();
    QAccessibleInterface *seventh = table->tableInterface()->cellAt(1, 0);
    ASSERT_EQ(seventh->text(QAccessible::Name).toStdString(), "Monday 7 December 2026");
    const QRect box = seventh->rect();
    EXPECT_TRUE(QRect(grid->mapToGlobal(QPoint(0, 0)), grid->size()).contains(box));
    EXPECT_NEAR(box.width(), 225 / 7.0, 1);
    EXPECT_NEAR(box.height(), 89 / 7.0, 1);
    EXPECT_EQ(table->childAt(box.center().x(), box.center().y()), seventh);

    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->mapFromGlobal(box.center()));
    EXPECT_EQ(grid->SelectedDate(), QDate(2026, 12, 7));
    EXPECT_TRUE(seventh->state().selected);
}

TEST_F(MonthGridAccessibleTest, TheSelectionAndTheFocusFollowTheDate)
{
    window.show();
    QApplication::setActiveWindow(&window);
    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());
    EXPECT_EQ(table->focusChild(), table->tableInterface()->cellAt(3, 3));

    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->SelectedDate(), QDate(2026, 12, 25));
    EXPECT_FALSE(Selected(3, 3));
    EXPECT_TRUE(Selected(3, 4));
    EXPECT_EQ(table->focusChild(), table->tableInterface()->cellAt(3, 4));

    // Into January: every cell names another day.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->SelectedDate(), QDate(2027, 1, 1));
    EXPECT_EQ(CellName(0, 3), "");
    EXPECT_EQ(CellName(0, 4), "Friday 1 January 2027");
    EXPECT_TRUE(Selected(0, 4));
    EXPECT_EQ(CellName(3, 3), "Thursday 21 January 2027");
    EXPECT_EQ(CellName(4, 6), "Sunday 31 January 2027");
    EXPECT_EQ(table->tableInterface()->selectedCells(),
              QList<QAccessibleInterface *>{table->tableInterface()->cellAt(0, 4)});

    // Another control has the keyboard: the grid has no focused child to offer.
    auto *elsewhere = new QWidget(&window);
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    elsewhere->show();
    elsewhere->setFocus();
    ASSERT_FALSE(grid->hasFocus());
    EXPECT_EQ(table->focusChild(), nullptr);
}

// Children count row by row from the header: the week row r, column c is child (r + 1) * 7 + c.
TEST(MonthGridNoticesTest, AMoveIsToldAsTheSelectionAndTheFocusMoving)
{
    using N = GridNotice;
    const struct {
        const char *move;
        QDate before, after;
        bool hasFocus;
        std::vector<GridNotice> told;
    } rows[] = {
        {"next day, grid has the keyboard", {2026, 12, 24}, {2026, 12, 25}, true,
         {N{QAccessible::SelectionRemove, 4 * 7 + 3}, N{QAccessible::SelectionAdd, 4 * 7 + 4},
          N{QAccessible::Focus, 4 * 7 + 4}}},
        {"next day, keyboard elsewhere", {2026, 12, 24}, {2026, 12, 25}, false,
         {N{QAccessible::SelectionRemove, 4 * 7 + 3}, N{QAccessible::SelectionAdd, 4 * 7 + 4}}},
        {"into the next month", {2026, 12, 25}, {2027, 1, 1}, true,
         {N{QAccessible::TableModelChanged, -1}, N{QAccessible::SelectionAdd, 1 * 7 + 4},
          N{QAccessible::Focus, 1 * 7 + 4}}},
        {"same month a year on", {2026, 12, 24}, {2027, 12, 24}, false,
         {N{QAccessible::TableModelChanged, -1}, N{QAccessible::SelectionAdd, 4 * 7 + 4}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.move);
        EXPECT_EQ(NoticesOfMove(row.before, row.after, row.hasFocus), row.told);
    }
}

} // namespace
} // namespace tessaryn::platform
