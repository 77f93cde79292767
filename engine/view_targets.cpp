#include "engine/view_targets.h"

#include "data/date_rules.h"

namespace tessaryn {

namespace {

// 1..37: the date's place in a grid of weeks that begins on the Monday before its month's 1st.
int MonthColumn(std::chrono::year_month_day date)
{
    const int firstWeekday = MondayWeekday(date.year() / date.month() / std::chrono::day{1});
    return firstWeekday + static_cast<int>(static_cast<unsigned>(date.day()));
}

} // namespace

ListTarget WeekTarget(std::chrono::year_month_day date)
{
    return {.Kind = TargetKind::WeekDay, .Index = 1 + MondayWeekday(date)};
}

ListTarget MonthCellTarget(std::chrono::year_month_day date)
{
    return {.Kind = TargetKind::MonthCell, .Index = MonthColumn(date)};
}

ListTarget YearTarget(std::chrono::year_month_day date)
{
    const int h = MonthColumn(date);
    const int month = static_cast<int>(static_cast<unsigned>(date.month()));
    return {.Kind = TargetKind::YearGrid, .Index = 2 * (h - 1), .Row = 3 * (month - 1) + 1};
}

} // namespace tessaryn
