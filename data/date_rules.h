#pragma once
// The calendar rules the windows share: real dates, weekday numbering and the two week-number
// rules. Day numbers count days since 1 January 1970; the platform's date value (days since
// 30 December 1899) is the day number + 25569.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

namespace tessaryn {

inline constexpr int kPlatformDateOffset = 25569;

// True when month is 1..12 and day lies within that month (Gregorian leap years).
bool IsValidDate(int year, int month, int day);

std::chrono::year_month_day DayNumberToDate(std::uint16_t dayNumber);
// The day number of a date; dates before 1970 or after 6 June 2149 give kNoDate.
std::uint16_t DateToDayNumber(std::chrono::year_month_day date);
// The day number of a real date the diary can hold (1 January 1970 .. 5 June 2149); nothing
// for any other, 6 June 2149 ("no date") among them.
std::optional<std::uint16_t> HeldDayNumber(int year, int month, int day);
// Days since 1 January 1970 for any date, without the 16-bit limit.
int DaysSinceEpoch(std::chrono::year_month_day date);

// 0 Monday .. 6 Sunday.
int MondayWeekday(std::chrono::year_month_day date);
// Monday = 1 .. Sunday = 7 to the platform's Sunday = 1 .. Saturday = 7.
int ToPlatformWeekday(int mondayBasedIndex);
// The weekday counted from `start` (0 Monday .. 6 Sunday): 0 for the start day itself.
int WeekdayIndex(std::chrono::year_month_day date, int start);

// Week 1..53: Mondays so far this year, plus one when 1 January fell on Tuesday..Thursday;
// days before the first Monday of a year that began Friday..Sunday take the week of the
// previous 31 December.
int WeekOfYear(std::chrono::year_month_day date);
// (days since 1 January of the date's year) div 7 + 1.
std::uint16_t WeekOrdinal(std::chrono::year_month_day date);

// The week numbers of the six rows of a Monday-first grid of the date's month: WeekOrdinal of
// each row's Thursday, so ISO week numbers.
std::array<std::uint16_t, 6> MonthRowWeekNumbers(std::chrono::year_month_day date);

} // namespace tessaryn
