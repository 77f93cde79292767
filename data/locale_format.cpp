#include "data/locale_format.h"

#include "data/date_rules.h"
#include "data/diary_types.h"

#include <array>
#include <cstdio>

namespace tessaryn {

namespace {

std::string TwoDigits(unsigned value)
{
    value %= 100;
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

class English final : public LocaleFormat {
public:
    std::string ShortTime(int hour, int minute) const override
    {
        // Hours past 99 are not times of day but keep all their digits.
        if (hour >= 100)
            return std::to_string(hour) + ":" + TwoDigits(static_cast<unsigned>(minute));
        // Every list line shows times, so they are written straight into one short string.
        const auto h = static_cast<unsigned>(hour) % 100;
        const auto m = static_cast<unsigned>(minute) % 100;
        return {static_cast<char>('0' + h / 10), static_cast<char>('0' + h % 10), ':', static_cast<char>('0' + m / 10),
                static_cast<char>('0' + m % 10)};
    }
    std::string LongTime(int hour, int minute, int second) const override
    {
        return ShortTime(hour, minute) + ":" + TwoDigits(static_cast<unsigned>(second));
    }
    std::string MonthName(int month) const override { return Pick(kMonths, month - 1); }
    std::string ShortMonthName(int month) const override { return Pick(kMonths, month - 1).substr(0, 3); }
    std::string DayName(int weekday) const override { return Pick(kDays, weekday); }
    std::string ShortDayName(int weekday) const override { return Pick(kDays, weekday).substr(0, 3); }
    bool DayBeforeMonth() const override { return true; }

private:
    template <std::size_t N>
    static std::string Pick(const std::array<const char *, N> &names, int index)
    {
        return index >= 0 && index < static_cast<int>(N) ? names[static_cast<std::size_t>(index)] : "";
    }
    static constexpr std::array<const char *, 12> kMonths{"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};
    static constexpr std::array<const char *, 7> kDays{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                       "Friday", "Saturday", "Sunday"};
};

// A part of a short date with the blanks around it left out.
std::string_view Trimmed(std::string_view part)
{
    const std::size_t first = part.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return part.substr(first, part.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::optional<std::uint16_t> LocaleFormat::ReadShortDate(std::string_view text) const
{
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::size_t slash = text.find('/');
        if ((i < 2) == (slash == std::string_view::npos))
            return std::nullopt;
        const std::string_view part = Trimmed(text.substr(0, slash));
        text = i < 2 ? text.substr(slash + 1) : std::string_view{};
        const std::size_t digits = i == 2 ? 4 : 2;
        if (part.empty() || part.size() > digits || (i == 2 && part.size() != digits))
            return std::nullopt;
        for (const char c : part) {
            if (c < '0' || c > '9')
                return std::nullopt;
            numbers[i] = numbers[i] * 10 + (c - '0');
        }
    }
    const int year = numbers[2];
    const int month = DayBeforeMonth() ? numbers[1] : numbers[0];
    const int day = DayBeforeMonth() ? numbers[0] : numbers[1];
    return HeldDayNumber(year, month, day);
}

std::string LocaleFormat::ShortDate(std::chrono::year_month_day date) const
{
    if (!date.ok())
        return {};
    const std::string day = TwoDigits(static_cast<unsigned>(date.day()));
    const std::string month = TwoDigits(static_cast<unsigned>(date.month()));
    char year[8];
    std::snprintf(year, sizeof year, "%04d", static_cast<int>(date.year()));
    return DayBeforeMonth() ? day + "/" + month + "/" + year : month + "/" + day + "/" + year;
}

std::string LocaleFormat::FormatDate(std::string_view pattern, std::chrono::year_month_day date) const
{
    if (!date.ok())
        return {};
    const unsigned day = static_cast<unsigned>(date.day());
    const unsigned month = static_cast<unsigned>(date.month());
    const int year = static_cast<int>(date.year());
    const int weekday = static_cast<int>(std::chrono::weekday{std::chrono::sys_days{date}}.iso_encoding()) - 1;

    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (c == 'd') {
            if (run == 1)
                out += std::to_string(day);
            else if (run == 2)
                out += TwoDigits(day);
            else if (run == 3)
                out += ShortDayName(weekday);
            else
                out += DayName(weekday);
        } else if (c == 'm') {
            if (run == 1)
                out += std::to_string(month);
            else if (run == 2)
                out += TwoDigits(month);
            else if (run == 3)
                out += ShortMonthName(static_cast<int>(month));
            else
                out += MonthName(static_cast<int>(month));
        } else if (c == 'y') {
            if (run <= 2)
                out += TwoDigits(static_cast<unsigned>(year));
            else
                out += std::to_string(year);
        } else if (c == 'c') {
            for (std::size_t k = 0; k < run; ++k)
                out += ShortDate(date);
        } else {
            out.append(run, c);
        }
        i += run;
    }
    return out;
}

const LocaleFormat &EnglishLocale()
{
    static const English locale;
    return locale;
}

} // namespace tessaryn
