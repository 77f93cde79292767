#pragma once
// Between Qt's dates and the diary's: calendar dates and day numbers.

#include <QDate>

#include <chrono>
#include <cstdint>

namespace tessaryn::platform {

std::chrono::year_month_day ToYmd(const QDate &date);
QDate FromDayNumber(std::uint16_t dayNumber);
// The day number of a date; dates outside 1970 .. 6 June 2149 give 0xFFFF.
std::uint16_t DayNumberOf(const QDate &date);

} // namespace tessaryn::platform
