#pragma once
// Between Qt's dates and the diary's: calendar dates and day numbers.

#include <QDate>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

namespace tessaryn {
class LocaleFormat;
}

namespace tessaryn::platform {

std::chrono::year_month_day ToYmd(const QDate &date);
QDate FromDayNumber(std::uint16_t dayNumber);
// The day number of a date; dates outside 1970 .. 6 June 2149 give 0xFFFF.
std::uint16_t DayNumberOf(const QDate &date);

// A short date as typed: day and month of one or two digits (a blank may stand before a single
// digit, as a date field's mask leaves it) and a four-digit year, separated by "/" in the
// locale's order. Nothing for a blank, incomplete or impossible date, or one the diary cannot
// hold (before 1970, after 5 June 2149).
std::optional<std::uint16_t> ParseShortDate(const LocaleFormat &locale, const QString &text);
// A date typed in the short format or in ISO form ("2027-03-14"), with blanks around it; nothing
// as ParseShortDate gives nothing.
std::optional<std::uint16_t> ParseTypedDate(const LocaleFormat &locale, const QString &text);

} // namespace tessaryn::platform
