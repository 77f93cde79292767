// Dates typed by the user: the short date in the locale's order of day and month, or ISO form,
// read into the diary's day numbers.

#include "platform/qt_dates.h"

#include "data/date_rules.h"
#include "platform/qt_locale.h"

#include <gtest/gtest.h>

#include <optional>

namespace tessaryn::platform {
namespace {

std::optional<std::uint16_t> Day(int year, int month, int day)
{
    return DayNumberOf(QDate(year, month, day));
}

TEST(ParseTypedDate, ShortDateInTheLocalesOrderOrIso)
{
    const QtLocaleFormat dayFirst(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QtLocaleFormat monthFirst(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        const char *name;
        const LocaleFormat &locale;
        const char *typed;
        std::optional<std::uint16_t> day;
    } cases[] = {
        {"short date, day first", dayFirst, "14/03/2027", Day(2027, 3, 14)},
        {"short date, month first", monthFirst, "03/14/2027", Day(2027, 3, 14)},
        {"the other order is no date", monthFirst, "14/03/2027", std::nullopt},
        {"single digits, with or without the mask's blanks", dayFirst, " 1/ 3/2027", Day(2027, 3, 1)},
        {"single digits", dayFirst, "1/3/2027", Day(2027, 3, 1)},
        {"blanks around it", dayFirst, "  14/03/2027 ", Day(2027, 3, 14)},
        {"ISO, whatever the locale", monthFirst, "2027-03-14", Day(2027, 3, 14)},
        {"ISO with blanks around it", dayFirst, " 2027-03-14 ", Day(2027, 3, 14)},
        {"ISO needs two-digit month and day", dayFirst, "2027-3-14", std::nullopt},
        {"ISO with a time is no date", dayFirst, "2027-03-14T10:00", std::nullopt},
        {"year first with another separator", dayFirst, "2027/03/14", std::nullopt},
        {"a two-digit year", dayFirst, "14/03/27", std::nullopt},
        {"another separator", dayFirst, "14-03-2027", std::nullopt},
        {"an impossible day", dayFirst, "31/02/2027", std::nullopt},
        {"an impossible ISO day", dayFirst, "2027-02-30", std::nullopt},
        {"a leap day", dayFirst, "2028-02-29", Day(2028, 2, 29)},
        {"nothing typed", dayFirst, "", std::nullopt},
        {"words", dayFirst, "next tuesday", std::nullopt},
        {"the diary's first day", dayFirst, "01/01/1970", std::uint16_t{0}},
        {"before the diary's first day", dayFirst, "31/12/1969", std::nullopt},
        {"before it, in ISO", dayFirst, "1969-12-31", std::nullopt},
        {"the diary's last day", dayFirst, "05/06/2149", std::uint16_t{0xFFFE}},
        {"after it: the day that means no date", dayFirst, "2149-06-06", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseTypedDate(c.locale, QString::fromUtf8(c.typed)), c.day) << c.name;
}

} // namespace
} // namespace tessaryn::platform
