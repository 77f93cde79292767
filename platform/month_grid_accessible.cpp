#include "platform/month_grid_accessible.h"

#include "platform/month_grid.h"

#include <QPointer>
#include <QTimer>

namespace tessaryn::platform {

namespace {
constexpr int kColumns = 7;
constexpr int kWeeks = 6;
constexpr int kChildren = (kWeeks + 1) * kColumns; // the header row and the weeks

QAccessibleInterface *MonthGridFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("tessaryn::platform::MonthGrid") && object != nullptr && object->isWidgetType())
        return new MonthGridAccessible(static_cast<MonthGrid *>(object));
    return nullptr;
}

// The date shown in grid row `week` (0..5), column `column`, or an invalid date for a blank cell.
QDate DateOfCell(const QDate &shown, int week, int column)
{
    const QDate first(shown.year(), shown.month(), 1);
    const int day = week * kColumns + column - (first.dayOfWeek() - 1) + 1;
    if (day < 1 || day > first.daysInMonth())
        return {};
    return QDate(shown.year(), shown.month(), day);
}

int IndexOfDate(const QDate &date)
{
    const QPoint cell = MonthGrid::CellOf(date);
    return (cell.y() + 1) * kColumns + cell.x();
}

void Send(MonthGrid &grid, QAccessible::Event type, int child)
{
    QAccessibleEvent event(&grid, type);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}
} // namespace

// What the header and the day cells share: their place in the grid and their window.
class MonthGridCellBase : public QAccessibleInterface {
public:
    MonthGridCellBase(MonthGrid *grid, int index) : grid_(grid), index_(index) {}

    bool isValid() const override { return !grid_.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return Table() != nullptr ? Table()->window() : nullptr; }
    QAccessibleInterface *parent() const override { return Table(); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override;
    int Index() const { return index_; }

protected:
    QAccessibleInterface *Table() const { return QAccessible::queryAccessibleInterface(grid_.data()); }
    int GridRow() const { return index_ / kColumns; }
    int Column() const { return index_ % kColumns; }
    QString ShownDayName() const { return grid_.isNull() ? QString() : grid_->dayNames_.value(Column()); }
    QString LongDayName() const { return grid_.isNull() ? QString() : grid_->longDayNames_.value(Column()); }
    QDate Selected() const { return grid_.isNull() ? QDate() : grid_->date_; }
    // The day in this cell, or an invalid date for a blank one.
    QDate Date() const { return grid_.isNull() ? QDate() : DateOfCell(grid_->date_, GridRow() - 1, Column()); }
    QString DateName(const QDate &date) const { return grid_.isNull() ? QString() : grid_->DateName(date); }

    QPointer<MonthGrid> grid_;
    int index_;
};

QRect MonthGridCellBase::rect() const
{
    if (grid_.isNull())
        return {};
    return grid_->CellRect(GridRow(), Column()).toRect().translated(grid_->mapToGlobal(QPoint(0, 0)));
}

// A weekday name over a column: named as shown, described in full.
class MonthGridWeekday final : public MonthGridCellBase {
public:
    using MonthGridCellBase::MonthGridCellBase;

    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override { return {}; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return ShownDayName();
        if (t == QAccessible::Description)
            return LongDayName();
        return {};
    }
};

// One day of the month, or a blank cell before the first or after the last day (header row 0 is
// not a week, so a day's week is its grid row less one).
class MonthGridDay final : public MonthGridCellBase,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
public:
    using MonthGridCellBase::MonthGridCellBase;

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (Date().isValid()) {
            state.selectable = true;
            state.focusable = true;
        }
        if (isSelected()) {
            state.selected = true;
            state.focused = true;
        }
        return state;
    }
    QString text(QAccessible::Text t) const override
    {
        const QDate date = Date();
        return t == QAccessible::Name && date.isValid() ? DateName(date) : QString();
    }

    bool isSelected() const override { return Date().isValid() && Date() == Selected(); }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        QAccessibleInterface *table = Table();
        QAccessibleInterface *header = table != nullptr ? table->child(Column()) : nullptr;
        return header != nullptr ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return Column(); }
    int rowIndex() const override { return GridRow() - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return Table(); }

    // A screen reader can choose a day as a click would.
    QStringList actionNames() const override
    {
        return Date().isValid() ? QStringList{setFocusAction()} : QStringList{};
    }
    void doAction(const QString &name) override
    {
        if (name == setFocusAction() && Date().isValid())
            grid_->SetSelectedDate(Date());
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

// A list that offers the table interface, not a table: a screen reader reads a whole row of a
// table each time the row changes, so Up and Down would read seven days and not say which is the
// one now chosen. Named by its date, each day is heard alone; rows and columns are still there
// for a tool that moves by them.
MonthGridAccessible::MonthGridAccessible(MonthGrid *grid) : QAccessibleWidget(grid, QAccessible::List) {}

MonthGridAccessible::~MonthGridAccessible()
{
    DropChildren();
}

MonthGrid *MonthGridAccessible::Grid() const
{
    return static_cast<MonthGrid *>(widget());
}

void MonthGridAccessible::DropChildren()
{
    for (const QAccessible::Id id : std::as_const(children_))
        QAccessible::deleteAccessibleInterface(id);
    children_.clear();
}

void *MonthGridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

int MonthGridAccessible::childCount() const
{
    return kChildren;
}

QAccessibleInterface *MonthGridAccessible::child(int index) const
{
    if (index < 0 || index >= kChildren || !isValid())
        return nullptr;
    if (const auto found = children_.constFind(index); found != children_.constEnd())
        return QAccessible::accessibleInterface(*found);
    QAccessibleInterface *cell = nullptr;
    if (index < kColumns)
        cell = new MonthGridWeekday(Grid(), index);
    else
        cell = new MonthGridDay(Grid(), index);
    children_.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int MonthGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *cell = dynamic_cast<const MonthGridCellBase *>(child);
    if (cell == nullptr)
        return -1;
    const auto found = children_.constFind(cell->Index());
    return found != children_.constEnd() && QAccessible::accessibleInterface(*found) == child ? cell->Index() : -1;
}

QAccessibleInterface *MonthGridAccessible::childAt(int x, int y) const
{
    const MonthGrid *grid = Grid();
    if (grid == nullptr)
        return nullptr;
    const QPoint point = grid->mapFromGlobal(QPoint(x, y));
    if (!grid->rect().contains(point))
        return nullptr;
    const int column = point.x() * kColumns / qMax(1, grid->width());
    const int row = point.y() * (kWeeks + 1) / qMax(1, grid->height());
    return child(row * kColumns + column);
}

QAccessibleInterface *MonthGridAccessible::focusChild() const
{
    const MonthGrid *grid = Grid();
    return grid != nullptr && grid->hasFocus() ? child(SelectedIndex()) : nullptr;
}

QAccessibleInterface *MonthGridAccessible::cellAt(int row, int column) const
{
    if (row < 0 || row >= kWeeks || column < 0 || column >= kColumns)
        return nullptr;
    return child((row + 1) * kColumns + column);
}

int MonthGridAccessible::selectedCellCount() const
{
    return isValid() ? 1 : 0;
}

QList<QAccessibleInterface *> MonthGridAccessible::selectedCells() const
{
    QAccessibleInterface *cell = isValid() ? child(SelectedIndex()) : nullptr;
    return cell != nullptr ? QList<QAccessibleInterface *>{cell} : QList<QAccessibleInterface *>{};
}

QString MonthGridAccessible::columnDescription(int column) const
{
    const MonthGrid *grid = Grid();
    return grid != nullptr ? grid->longDayNames_.value(column) : QString();
}

int MonthGridAccessible::columnCount() const
{
    return kColumns;
}

int MonthGridAccessible::rowCount() const
{
    return kWeeks;
}

void MonthGridAccessible::modelChange(QAccessibleTableModelChangeEvent *event)
{
    // The grid only ever changes as a whole: another month puts other days in every cell.
    if (event->modelChangeType() == QAccessibleTableModelChangeEvent::ModelReset)
        DropChildren();
}

int MonthGridAccessible::SelectedIndex() const
{
    const MonthGrid *grid = Grid();
    return grid != nullptr ? IndexOfDate(grid->date_) : -1;
}

void NotifyFocusTaken(MonthGrid &grid)
{
    if (!QAccessible::isActive())
        return;
    QTimer::singleShot(0, &grid, [&grid] {
        if (grid.hasFocus() && grid.SelectedDate().isValid())
            Send(grid, QAccessible::Focus, IndexOfDate(grid.SelectedDate()));
    });
}

void InstallMonthGridAccessibility()
{
    QAccessible::installFactory(MonthGridFactory);
}

std::vector<GridNotice> NoticesOfMove(const QDate &before, const QDate &after, bool hasFocus)
{
    std::vector<GridNotice> notices;
    const bool sameMonth = before.isValid() && before.year() == after.year() && before.month() == after.month();
    if (sameMonth)
        notices.push_back({QAccessible::SelectionRemove, IndexOfDate(before)});
    else
        notices.push_back({QAccessible::TableModelChanged, -1});
    notices.push_back({QAccessible::SelectionAdd, IndexOfDate(after)});
    if (hasFocus)
        notices.push_back({QAccessible::Focus, IndexOfDate(after)});
    return notices;
}

void NotifyDateMoved(MonthGrid &grid, const QDate &before)
{
    if (!QAccessible::isActive())
        return;
    for (const GridNotice &notice : NoticesOfMove(before, grid.SelectedDate(), grid.hasFocus())) {
        if (notice.Type == QAccessible::TableModelChanged) {
            QAccessibleTableModelChangeEvent reset(&grid, QAccessibleTableModelChangeEvent::ModelReset);
            QAccessible::updateAccessibility(&reset);
        } else {
            Send(grid, notice.Type, notice.Child);
        }
    }
}

} // namespace tessaryn::platform
