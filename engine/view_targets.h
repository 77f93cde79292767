#pragma once
// Where a date lands in each view, as the ListTarget the day listing is called with: the week
// view's day list, the month view's cell and the year planner's block.

#include "engine/list_target.h"

#include <chrono>

namespace tessaryn {

// The week day list of the date's weekday: Index 1 for Monday .. 7 for Sunday.
ListTarget WeekTarget(std::chrono::year_month_day date);

// Cells are numbered 1..37 row by row from the Monday of the first row; the 1st of the month
// lies in the column of its weekday.
ListTarget MonthCellTarget(std::chrono::year_month_day date);

// The year grid block of the date: day column h = (weekday of the 1st) + day (1..37) takes grid
// columns 2(h - 1) and 2h - 1; month m takes grid rows 3(m - 1) (day numbers) .. 3(m - 1) + 2,
// so the block's first row is 3(m - 1) + 1.
ListTarget YearTarget(std::chrono::year_month_day date);

} // namespace tessaryn
