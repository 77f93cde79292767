#include "platform/qt_dates.h"

#include "data/date_rules.h"

namespace tessaryn::platform {

std::chrono::year_month_day ToYmd(const QDate &date)
{
    return std::chrono::year{date.year()} / std::chrono::month{static_cast<unsigned>(date.month())} /
           std::chrono::day{static_cast<unsigned>(date.day())};
}

QDate FromDayNumber(std::uint16_t dayNumber)
{
    const auto ymd = DayNumberToDate(dayNumber);
    return QDate(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                 static_cast<int>(static_cast<unsigned>(ymd.day())));
}

std::uint16_t DayNumberOf(const QDate &date) { return DateToDayNumber(ToYmd(date)); }

} // namespace tessaryn::platform
