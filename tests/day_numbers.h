#pragma once
// Dates in tests written as dates: Day(2026, 12, 24) is the diary's day number of that date
// (days since 1 January 1970; before 1970 it is negative).

#include <chrono>

namespace tessaryn::test {

constexpr int Day(int y, unsigned m, unsigned d)
{
    return static_cast<int>(
        std::chrono::sys_days{std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}}.time_since_epoch().count());
}

} // namespace tessaryn::test
