#pragma once
// The list a day listing fills: a kind of list and, where a view has many of that kind, which
// one. engine/view_targets.h finds the target of a date in each view.

#include <cstdint>

namespace tessaryn {

enum class TargetKind : std::uint8_t {
    DayView,   // the day view's timed and untimed lists
    MonthCell, // one cell of the month view: Index 1..37
    WeekDay,   // one day list of the week view: Index 1 Monday .. 7 Sunday
    YearGrid,  // the year planner's grid: Index the left column of the day's block, 0..1000
    TodoList,  // the day view's to-do list
};

struct ListTarget {
    TargetKind Kind = TargetKind::DayView;
    int Index = 0;
    int Row = 0; // the year grid: the first row of the day's block; 0 for the other kinds

    bool operator==(const ListTarget &) const = default;
};

inline constexpr ListTarget kDayViewTarget{TargetKind::DayView};
inline constexpr ListTarget kTodoListTarget{TargetKind::TodoList};

// True when the target names a list of a view: a month cell 1..37, a week day 1..7, a year grid
// column 0..1000, or one of the day view's lists. The listing adds nothing for another target.
constexpr bool IsListed(ListTarget target)
{
    switch (target.Kind) {
    case TargetKind::DayView:
    case TargetKind::TodoList: return true;
    case TargetKind::MonthCell: return target.Index >= 1 && target.Index <= 37;
    case TargetKind::WeekDay: return target.Index >= 1 && target.Index <= 7;
    case TargetKind::YearGrid: return target.Index >= 0 && target.Index <= 1000;
    }
    return false;
}

} // namespace tessaryn
