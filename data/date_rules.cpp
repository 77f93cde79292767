#include "data/date_rules.h"

#include "data/diary_types.h"

namespace tessaryn {

using namespace std::chrono;

bool IsValidDate(int year, int month, int day)
{
    if (month < 1 || month > 12 || day < 1 || year < -32767 || year > 32767)
        return false;
    return year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                          std::chrono::day{static_cast<unsigned>(day)}}
        .ok();
}

year_month_day DayNumberToDate(std::uint16_t dayNumber)
{
    return year_month_day{sys_days{days{dayNumber}}};
}

int DaysSinceEpoch(year_month_day date)
{
    return static_cast<int>(sys_days{date}.time_since_epoch().count());
}

std::uint16_t DateToDayNumber(year_month_day date)
{
    const int n = DaysSinceEpoch(date);
    return n < 0 || n > 0xFFFF ? kNoDate : static_cast<std::uint16_t>(n);
}

std::optional<std::uint16_t> HeldDayNumber(int year, int month, int day)
{
    if (!IsValidDate(year, month, day))
        return std::nullopt;
    const std::uint16_t number = DateToDayNumber(std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                                                 std::chrono::day{static_cast<unsigned>(day)});
    if (number == kNoDate)
        return std::nullopt;
    return number;
}

int MondayWeekday(year_month_day date)
{
    return static_cast<int>(weekday{sys_days{date}}.iso_encoding()) - 1;
}

int ToPlatformWeekday(int mondayBasedIndex)
{
    return mondayBasedIndex == 7 ? 1 : mondayBasedIndex + 1;
}

int WeekdayIndex(year_month_day date, int start)
{
    const int c = MondayWeekday(date);
    return ((c - start) % 7 + 7) % 7;
}

namespace {

// Mondays from 1 January of the year up to and including the date, plus one when the year
// began on a Tuesday, Wednesday or Thursday.
int MondayCount(year_month_day date)
{
    const year_month_day first{date.year(), January, std::chrono::day{1}};
    const int firstWeekday = MondayWeekday(first); // 0 Monday
    const int dayOfYear = DaysSinceEpoch(date) - DaysSinceEpoch(first); // 0-based
    const int firstMonday = (7 - firstWeekday) % 7;                      // 0-based day of year
    const int mondays = dayOfYear < firstMonday ? 0 : (dayOfYear - firstMonday) / 7 + 1;
    return mondays + (firstWeekday >= 1 && firstWeekday <= 3 ? 1 : 0);
}

} // namespace

int WeekOfYear(year_month_day date)
{
    const int count = MondayCount(date);
    if (count != 0)
        return count;
    return MondayCount(year_month_day{date.year() - years{1}, December, std::chrono::day{31}});
}

std::uint16_t WeekOrdinal(year_month_day date)
{
    const year_month_day first{date.year(), January, std::chrono::day{1}};
    return static_cast<std::uint16_t>((DaysSinceEpoch(date) - DaysSinceEpoch(first)) / 7 + 1);
}

std::array<std::uint16_t, 6> MonthRowWeekNumbers(year_month_day date)
{
    const year_month_day first{date.year(), date.month(), std::chrono::day{1}};
    const int weekday = MondayWeekday(first);
    // Monday..Thursday: the Thursday on or after the 1st; Friday..Sunday: the one before it.
    const int thursday = DaysSinceEpoch(first) + (weekday <= 3 ? 3 - weekday : 3 - weekday);
    std::array<std::uint16_t, 6> weeks{};
    for (int i = 0; i < 6; ++i)
        weeks[static_cast<std::size_t>(i)] = WeekOrdinal(year_month_day{sys_days{days{thursday + 7 * i}}});
    return weeks;
}

} // namespace tessaryn
