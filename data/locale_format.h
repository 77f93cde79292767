#pragma once
// The locale seam: every date and time text the user sees is made through a LocaleFormat.
// The platform layer implements it on the system locale; EnglishLocale() is the fixed one the
// core's tests and the command-line tool use. All texts are Windows-1252 bytes.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaryn {

class LocaleFormat {
public:
    virtual ~LocaleFormat() = default;

    // The short time format ("t"), e.g. "08:00".
    virtual std::string ShortTime(int hour, int minute) const = 0;
    // The long time format ("tt"), e.g. "08:00:00".
    virtual std::string LongTime(int hour, int minute, int second) const = 0;
    // Month names for month 1..12.
    virtual std::string MonthName(int month) const = 0;
    virtual std::string ShortMonthName(int month) const = 0;
    // Weekday names for weekday 0 Monday .. 6 Sunday.
    virtual std::string DayName(int weekday) const = 0;
    virtual std::string ShortDayName(int weekday) const = 0;
    // The order of day and month in the short date.
    virtual bool DayBeforeMonth() const = 0;

    // Two-digit day and month and four-digit year separated by "/", in the locale's order.
    std::string ShortDate(std::chrono::year_month_day date) const;
    // The one reader of a typed short date, for every date field and question of the program:
    // day and month of one or two digits (blanks around each, as a field's mask leaves them)
    // and a four-digit year, separated by "/" in the locale's order, as a day number. Nothing
    // for a blank, incomplete or impossible date, or one the diary cannot hold: before
    // 1 January 1970 or after 5 June 2149 (the next day's number, 0xFFFF, means "no date").
    std::optional<std::uint16_t> ReadShortDate(std::string_view text) const;
    // Formats with the letters d, dd, ddd, dddd, m, mm, mmm, mmmm, yy, yyyy and c (short
    // date); every other character stands for itself. An invalid date gives "".
    std::string FormatDate(std::string_view pattern, std::chrono::year_month_day date) const;
};

// English names, 24-hour "hh:mm" times and a day-first short date.
const LocaleFormat &EnglishLocale();

} // namespace tessaryn
