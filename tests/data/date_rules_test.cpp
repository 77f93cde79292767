#include "data/date_rules.h"

#include <gtest/gtest.h>

namespace tessaryn {
namespace {

using namespace std::chrono;

constexpr year_month_day D(int y, unsigned m, unsigned d) { return year{y} / month{m} / day{d}; }

TEST(DateRules, IsValidDate)
{
    struct Case {
        int y, m, d;
        bool valid;
    } cases[] = {
        {2001, 2, 29, false}, {2000, 2, 29, true}, {1900, 2, 29, false}, {2024, 2, 29, true},
        {2024, 1, 32, false}, {2024, 4, 31, false}, {2024, 12, 31, true}, {2024, 13, 1, false},
        {2024, 0, 1, false},  {2024, 1, 0, false},  {2024, -1, 5, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsValidDate(c.y, c.m, c.d), c.valid) << c.y << "-" << c.m << "-" << c.d;
}

TEST(DateRules, DayNumbers)
{
    EXPECT_EQ(DateToDayNumber(D(1970, 1, 1)), 0);
    EXPECT_EQ(DateToDayNumber(D(1997, 5, 19)), 10000);
    EXPECT_EQ(DayNumberToDate(0xFFFF), D(2149, 6, 6));
    EXPECT_EQ(DateToDayNumber(D(1969, 12, 31)), 0xFFFF);
    EXPECT_EQ(DateToDayNumber(D(2149, 6, 7)), 0xFFFF);
    for (int n : {0, 59, 10957, 20000, 65534})
        EXPECT_EQ(DateToDayNumber(DayNumberToDate(static_cast<std::uint16_t>(n))), n);
}

TEST(DateRules, Weekdays)
{
    EXPECT_EQ(WeekdayIndex(D(2026, 12, 27), 0), 6); // Sunday
    EXPECT_EQ(WeekdayIndex(D(2026, 12, 21), 0), 0); // Monday
    // Counted from a week start: the start day is 0, the day before it 6.
    EXPECT_EQ(WeekdayIndex(D(2026, 12, 23), 2), 0); // Wednesday from Wednesday
    EXPECT_EQ(WeekdayIndex(D(2026, 12, 27), 2), 4); // Sunday from Wednesday
    EXPECT_EQ(WeekdayIndex(D(2026, 12, 22), 2), 6); // Tuesday from Wednesday
    EXPECT_EQ(ToPlatformWeekday(7), 1);
    EXPECT_EQ(ToPlatformWeekday(1), 2);
    EXPECT_EQ(ToPlatformWeekday(6), 7);
}

TEST(DateRules, WeekOfYear)
{
    struct Case {
        const char *name;
        year_month_day date;
        int week;
    } cases[] = {
        {"Monday 1 January 2024", D(2024, 1, 1), 1},
        {"Sunday 1 January 2023, before the first Monday", D(2023, 1, 1), 52},
        {"Monday 30 December 2024, counted in the old year", D(2024, 12, 30), 53},
        {"Wednesday 1 January 2025 starts with one", D(2025, 1, 1), 1},
        {"Monday 6 January 2025", D(2025, 1, 6), 2},
        {"Friday 1 January 2027 takes 31 December 2026", D(2027, 1, 1), 53},
        {"Monday 4 January 2027", D(2027, 1, 4), 1},
        {"Thursday 31 December 2026", D(2026, 12, 31), 53},
        {"Saturday 29 February 2020", D(2020, 2, 29), 9},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WeekOfYear(c.date), c.week) << c.name;
}

TEST(DateRules, WeekOrdinal)
{
    struct Case {
        const char *name;
        year_month_day date;
        int week;
    } cases[] = {
        {"Thursday 2 January 2025", D(2025, 1, 2), 1},
        {"Thursday 26 December 2024", D(2024, 12, 26), 52},
        {"Thursday 31 December 2026", D(2026, 12, 31), 53},
        {"1 January", D(2026, 1, 1), 1},
        {"day 7 of the year", D(2026, 1, 7), 1},
        {"day 8 of the year", D(2026, 1, 8), 2},
        {"31 December of a leap year", D(2024, 12, 31), 53},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WeekOrdinal(c.date), c.week) << c.name;
}

TEST(DateRules, MonthRowWeekNumbers)
{
    using Weeks = std::array<std::uint16_t, 6>;
    EXPECT_EQ(MonthRowWeekNumbers(D(2021, 1, 15)), (Weeks{53, 1, 2, 3, 4, 5})); // 1st on a Friday
    EXPECT_EQ(MonthRowWeekNumbers(D(2026, 12, 24)), (Weeks{49, 50, 51, 52, 53, 1}));
    EXPECT_EQ(MonthRowWeekNumbers(D(2024, 1, 1)), (Weeks{1, 2, 3, 4, 5, 6})); // 1st on a Monday
    EXPECT_EQ(MonthRowWeekNumbers(D(2027, 1, 31)), (Weeks{53, 1, 2, 3, 4, 5}));
}

} // namespace
} // namespace tessaryn
