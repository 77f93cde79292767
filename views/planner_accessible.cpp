#include "views/planner_accessible.h"

#include "data/locale_format.h"
#include "platform/accessible_names.h"
#include "platform/ansi_qstring.h"
#include "platform/day_table_accessible.h"
#include "platform/qt_dates.h"
#include "views/year_planner.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>

#include <vector>

namespace tessaryn::views {

namespace {

// A month is three planner rows, a day column two planner columns.
constexpr int kMonths = kPlannerRows / 3;
constexpr int kDayColumns = kPlannerColumns / 2;
// The table's children: the day cells month by month, then the column headers, then the row
// headers. A day cell's child index is month * kDayColumns + day column.
constexpr int kDayCells = kMonths * kDayColumns;
constexpr int kFirstColumnHeader = kDayCells;
constexpr int kFirstRowHeader = kFirstColumnHeader + kDayColumns;
constexpr int kChildren = kFirstRowHeader + kMonths;

int DayCellIndex(int month, int dayColumn) { return month * kDayColumns + dayColumn; }

int CurrentIndex(const PlannerGrid &grid)
{
    const QPoint current = grid.CurrentCell();
    return DayCellIndex(current.y() / 3, current.x() / 2);
}

// The name of a day's cell: its date, then the texts of its marks in the order they were placed,
// and a word that the day view has more when the block is full. A cell of no day has no name.
QString DayCellName(const PlannerGrid &grid, int month, int dayColumn)
{
    const YearCells &cells = grid.Cells();
    const int column = 2 * dayColumn;
    const int row = 3 * month + 1;
    const QDate date = cells.Date(column, row);
    if (!date.isValid())
        return {};
    QStringList said;
    bool more = false;
    for (const QPoint cell : {QPoint(column, row), QPoint(column, row + 1), QPoint(column + 1, row),
                              QPoint(column + 1, row + 1)}) {
        const std::string &text = cells.Text(cell.x(), cell.y());
        if (text == "#")
            more = true;
        else if (text.size() > 2) // the symbol and the hours, then the entry's text
            said << platform::FromAnsi(text.substr(2));
        else if (!text.empty())
            said << QStringLiteral("an entry without text");
    }
    if (more)
        said << QStringLiteral("more entries in the day view");
    const QString name = platform::SpokenDate(grid.Locale(), date);
    return said.isEmpty() ? name : name + ": " + said.join(", ");
}

class PlannerTable;

// A child of the table: a day cell or a header. It has no object of its own and no children.
class TablePart : public QAccessibleInterface {
public:
    TablePart(const PlannerTable &table, int index) : table_(table), index_(index) {}

    int Index() const { return index_; }
    const PlannerTable &Table() const { return table_; }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}

protected:
    const PlannerGrid &Grid() const;

private:
    const PlannerTable &table_;
    int index_;
};

class HeaderCell : public TablePart {
public:
    using TablePart::TablePart;

    bool IsColumnHeader() const { return Index() < kFirstRowHeader; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return {};
        const LocaleFormat &locale = Grid().Locale();
        // Named as the weekday header and the month column show them.
        if (IsColumnHeader())
            return platform::FromAnsi(locale.ShortDayName((Index() - kFirstColumnHeader) % 7));
        return platform::FromAnsi(locale.ShortMonthName(Index() - kFirstRowHeader + 1));
    }
    // The headers are drawn by the grid's neighbours, which it does not know.
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override
    {
        return IsColumnHeader() ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }
    QAccessible::State state() const override { return {}; }
};

class DayCell : public TablePart, public QAccessibleTableCellInterface {
public:
    using TablePart::TablePart;

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? DayCellName(Grid(), rowIndex(), columnIndex()) : QString();
    }
    // The whole block: the day number's row and the two rows of marks, both halves.
    QRect rect() const override
    {
        const int column = 2 * columnIndex();
        const int row = 3 * rowIndex();
        const QRect block = PlannerGrid::CellRect(column, row).united(PlannerGrid::CellRect(column + 1, row + 2));
        return {Grid().mapToGlobal(block.topLeft()), block.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.focusable = true;
        s.selected = isSelected();
        s.focused = s.selected && Grid().hasFocus();
        s.invisible = !Grid().isVisible();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }

    bool isSelected() const override { return CurrentIndex(Grid()) == Index(); }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return Index() % kDayColumns; }
    int rowIndex() const override { return Index() / kDayColumns; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override;
};

class PlannerTable : public QAccessibleWidget, public platform::DayTableInterface {
public:
    // The children live as long as the table; what they say is read from the grid each time, so
    // a rebuild of the year leaves them as they are.
    // A list with the table interface, as the month grid: a screen reader reads a table's whole
    // row as the row changes, here a whole month at each Up or Down.
    explicit PlannerTable(PlannerGrid *grid) : QAccessibleWidget(grid, QAccessible::List)
    {
        ids_.reserve(kChildren);
        for (int index = 0; index < kChildren; ++index) {
            QAccessibleInterface *part = index < kDayCells ? static_cast<QAccessibleInterface *>(new DayCell(*this, index))
                                                           : new HeaderCell(*this, index);
            ids_.push_back(QAccessible::registerAccessibleInterface(part));
        }
    }
    ~PlannerTable() override
    {
        for (const QAccessible::Id id : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }

    const PlannerGrid &Grid() const { return *static_cast<const PlannerGrid *>(widget()); }

    int childCount() const override { return kChildren; }
    QAccessibleInterface *child(int index) const override
    {
        return index < 0 || index >= kChildren ? nullptr
                                               : QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *part = dynamic_cast<const TablePart *>(child);
        return part != nullptr && &part->Table() == this ? part->Index() : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint cell = PlannerGrid::CellAt(Grid().mapFromGlobal(QPoint(x, y)));
        return cell.x() < 0 ? nullptr : child(DayCellIndex(cell.y() / 3, cell.x() / 2));
    }
    QAccessibleInterface *focusChild() const override
    {
        return Grid().hasFocus() ? child(CurrentIndex(Grid())) : nullptr;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || row >= kMonths || column < 0 || column >= kDayColumns)
            return nullptr;
        return child(DayCellIndex(row, column));
    }
    int selectedCellCount() const override { return 1; }
    QList<QAccessibleInterface *> selectedCells() const override { return {child(CurrentIndex(Grid()))}; }
    QString columnDescription(int column) const override
    {
        return column < 0 || column >= kDayColumns ? QString() : child(kFirstColumnHeader + column)->text(QAccessible::Name);
    }
    QString rowDescription(int row) const override
    {
        return row < 0 || row >= kMonths ? QString() : child(kFirstRowHeader + row)->text(QAccessible::Name);
    }
    int columnCount() const override { return kDayColumns; }
    int rowCount() const override { return kMonths; }
    // The table's shape never changes; its cells read the grid afresh.
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    std::vector<QAccessible::Id> ids_;
};

bool TablePart::isValid() const { return table_.isValid(); }

QWindow *TablePart::window() const { return table_.window(); }

QAccessibleInterface *TablePart::parent() const { return const_cast<PlannerTable *>(&table_); }

const PlannerGrid &TablePart::Grid() const { return table_.Grid(); }

QList<QAccessibleInterface *> DayCell::columnHeaderCells() const
{
    return {Table().child(kFirstColumnHeader + columnIndex())};
}

QList<QAccessibleInterface *> DayCell::rowHeaderCells() const { return {Table().child(kFirstRowHeader + rowIndex())}; }

QAccessibleInterface *DayCell::table() const { return parent(); }

QAccessibleInterface *MakePlannerTable(const QString &className, QObject *object)
{
    if (object != nullptr && object->isWidgetType() && className == QLatin1String(PlannerGrid::staticMetaObject.className()))
        return new PlannerTable(static_cast<PlannerGrid *>(object));
    return nullptr;
}

} // namespace

void InstallPlannerAccessible()
{
    // Qt keeps its factories for the whole run; one entry is enough however many grids there are.
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(&MakePlannerTable), true);
}

void AnnounceCurrentCell(PlannerGrid &grid)
{
    if (!QAccessible::isActive())
        return;
    const int index = CurrentIndex(grid);
    if (grid.hasFocus()) {
        QAccessibleEvent focus(&grid, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
    QAccessibleEvent selection(&grid, QAccessible::Selection);
    selection.setChild(index);
    QAccessible::updateAccessibility(&selection);
}

void AnnounceCellsRebuilt(PlannerGrid &grid)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent reset(&grid, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
}

} // namespace tessaryn::views
