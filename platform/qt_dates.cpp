#include "platform/qt_dates.h"

#include "data/date_rules.h"
#include "data/diary_types.h"
#include "data/locale_format.h"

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

std::optional<std::uint16_t> ParseShortDate(const LocaleFormat &locale, const QString &text)
{
    return locale.ReadShortDate(text.toStdString());
}

std::optional<std::uint16_t> ParseTypedDate(const LocaleFormat &locale, const QString &text)
{
    const QString typed = text.trimmed();
    // Qt's ISO reading takes any punctuation between the parts and a time after them; the ISO
    // form here is exactly "yyyy-MM-dd". Anything else is read as a short date.
    if (typed.size() == 10 && typed[4] == '-' && typed[7] == '-') {
        const QDate iso = QDate::fromString(typed, Qt::ISODate);
        return iso.isValid() ? HeldDayNumber(iso.year(), iso.month(), iso.day()) : std::nullopt;
    }
    return ParseShortDate(locale, typed);
}

} // namespace tessaryn::platform
