#include "engine/view_targets.h"

#include "data/date_rules.h"

namespace tessaryn {

namespace {

int FirstWeekday(std::chrono::year_month_day date)
{
    return MondayWeekday(date.year() / date.month() / std::chrono::day{1});
}

} // namespace

std::uint16_t WeekTarget(std::chrono::year_month_day date)
{
    return static_cast<std::uint16_t>(100 + MondayWeekday(date));
}

std::uint16_t MonthCellTarget(std::chrono::year_month_day date)
{
    return static_cast<std::uint16_t>(FirstWeekday(date) + static_cast<int>(static_cast<unsigned>(date.day())));
}

YearPlace YearTarget(std::chrono::year_month_day date)
{
    const int h = FirstWeekday(date) + static_cast<int>(static_cast<unsigned>(date.day()));
    const int month = static_cast<int>(static_cast<unsigned>(date.month()));
    return {static_cast<std::uint16_t>(1000 + 2 * (h - 1)), static_cast<std::uint16_t>(3 * (month - 1) + 1)};
}

} // namespace tessaryn
