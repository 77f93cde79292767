#pragma once
// What a screen reader finds in a MonthGrid: a list of the days with the interface of a table of
// six week rows by seven day columns, Monday first, under column headers that are the weekday
// names the grid shows (the full name is each header's description). A cell is named by its date in words, "Thursday 24 December
// 2026"; the cells before the first and after the last day of the month are blank on screen and
// are blank cells here too: no name, neither selectable nor focusable, so the table keeps its
// 42 cells. The selected day's cell is selected and focused. The week numbers are not row
// headers: the grid does not show them (the window's own week column does, under its own name).
//
// Children run row by row as the grid is painted: index 0..6 are the headers, then 7 cells a
// week. Cell interfaces are made when first asked for, kept by id, and dropped when the month
// changes (a model reset), as Qt's item views do.

#include "platform/day_table_accessible.h"

#include <QAccessibleWidget>
#include <QHash>

#include <vector>

class QDate;

namespace tessaryn::platform {

class MonthGrid;

class MonthGridAccessible final : public QAccessibleWidget, public DayTableInterface {
public:
    explicit MonthGridAccessible(MonthGrid *grid);
    ~MonthGridAccessible() override;

    void *interface_cast(QAccessible::InterfaceType type) override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    // The selected day's cell while the grid has the keyboard: what a screen reader lands on as
    // the grid takes the focus (Qt itself tells only that the grid has it).
    QAccessibleInterface *focusChild() const override;

    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override;
    int rowCount() const override;
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    // The child index of the selected day's cell.
    int SelectedIndex() const;

private:
    MonthGrid *Grid() const;
    void DropChildren();

    mutable QHash<int, QAccessible::Id> children_;
};

// Makes QAccessible build a MonthGridAccessible for every MonthGrid. Installing again does
// nothing; the grid's constructor calls it.
void InstallMonthGridAccessibility();

// One event for a screen reader about a grid: its type and the child it is about (-1 for the
// table itself).
struct GridNotice {
    QAccessible::Event Type;
    int Child;
    bool operator==(const GridNotice &) const = default;
};
// What a screen reader is told, in order, when the date moves from `before` to `after`: another
// month (or year) is a model reset (TableModelChanged), since every cell names another day;
// within a month the old day's cell loses the selection. Then the new day's cell gains it and,
// when the grid has the keyboard, the focus.
std::vector<GridNotice> NoticesOfMove(const QDate &before, const QDate &after, bool hasFocus);

// Sends `grid` the notices of its move from `before`; nothing while no screen reader listens.
void NotifyDateMoved(MonthGrid &grid, const QDate &before);
// The grid took the keyboard: once the focus has settled, the selected day's cell is told as
// focused (Qt tells only of the grid, so the day would go unheard). Nothing while no screen
// reader listens.
void NotifyFocusTaken(MonthGrid &grid);

} // namespace tessaryn::platform
