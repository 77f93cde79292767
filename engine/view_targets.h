#pragma once
// Where a date lands in each view, as the ListTarget the day listing is called with: the week
// view's day list, the month view's cell and the year planner's column and row base.

#include <chrono>
#include <cstdint>

namespace tessaryn {

// 100 for Monday .. 106 for Sunday.
std::uint16_t WeekTarget(std::chrono::year_month_day date);

// Cells are numbered 1..37 row by row from the Monday of the first row; the 1st of the month
// lies in the column of its weekday.
std::uint16_t MonthCellTarget(std::chrono::year_month_day date);

struct YearPlace {
    std::uint16_t Target; // 1000 + the left grid column of the day
    std::uint16_t Row;    // the first entry row of the day's month
};

// Day column h = (weekday of the 1st) + day (1..37) takes grid columns 2(h - 1) and 2h - 1;
// month m takes grid rows 3(m - 1) (day numbers) .. 3(m - 1) + 2.
YearPlace YearTarget(std::chrono::year_month_day date);

} // namespace tessaryn
