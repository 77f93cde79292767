// Times, dates and names from Qt's locale data, as Windows-1252 bytes.

#include "platform/qt_locale.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tessaryn::platform {
namespace {

using namespace std::chrono;

TEST(QtLocaleFormat, TimesAndShortDateFollowTheLocale)
{
    struct Case {
        QLocale locale;
        const char *morning;   // ShortTime(8, 0)
        const char *evening;   // ShortTime(20, 5)
        const char *longTime;  // LongTime(11, 0, 0): no time zone
        const char *shortDate; // 24 December 2026
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "08:00", "20:05", "11:00:00", "24/12/2026"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "8:00 AM", "8:05 PM", "11:00:00 AM", "12/24/2026"},
        // The C locale's short time has seconds, which a short time never shows.
        {QLocale::c(), "08:00", "20:05", "11:00:00", "24/12/2026"},
        {QLocale(QLocale::German, QLocale::Germany), "08:00", "20:05", "11:00:00", "24/12/2026"},
        {QLocale(QLocale::Finnish, QLocale::Finland), "8.00", "20.05", "11.00.00", "24/12/2026"},
        // Year first, month before day; the time zone comes first in the long time.
        {QLocale(QLocale::Chinese, QLocale::China), "08:00", "20:05", "11:00:00", "12/24/2026"},
        // Digits Windows-1252 cannot hold: the English time rather than question marks.
        {QLocale(QLocale::Persian, QLocale::Iran), "08:00", "20:05", "11:00:00", "12/24/2026"},
    };
    for (const Case &c : cases) {
        const QtLocaleFormat format(c.locale);
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(format.ShortTime(8, 0), c.morning);
        EXPECT_EQ(format.ShortTime(20, 5), c.evening);
        EXPECT_EQ(format.ShortTime(8, 0), c.morning); // made once, then kept
        EXPECT_EQ(format.LongTime(11, 0, 0), c.longTime);
        EXPECT_EQ(format.ShortDate(2026y / December / 24), c.shortDate);
    }
}

TEST(QtLocaleFormat, HoursPastTheDayAreGivenInDecimal)
{
    const QtLocaleFormat us(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.ShortTime(23, 59), "11:59 PM");
    EXPECT_EQ(us.ShortTime(24, 0), "24:00");
    EXPECT_EQ(us.ShortTime(125, 7), "125:07");
    EXPECT_EQ(us.LongTime(30, 1, 2), "30:01:02");
}

TEST(QtLocaleFormat, NamesAreWindows1252WithMondayFirst)
{
    const QtLocaleFormat british(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(british.DayName(0), "Monday");
    EXPECT_EQ(british.ShortDayName(0), "Mon");
    EXPECT_EQ(british.DayName(6), "Sunday");
    EXPECT_EQ(british.MonthName(12), "December");
    EXPECT_EQ(british.ShortMonthName(1), "Jan");

    const QtLocaleFormat german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german.MonthName(3), "M\xE4rz");
    EXPECT_EQ(german.ShortMonthName(3).substr(0, 3), "M\xE4r");
    EXPECT_EQ(german.DayName(3), "Donnerstag");
    EXPECT_EQ(QtLocaleFormat(QLocale(QLocale::French, QLocale::France)).MonthName(2), "f\xE9vrier");

    // A script Windows-1252 cannot hold gives the English names.
    const QtLocaleFormat russian(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(russian.MonthName(3), "March");
    EXPECT_EQ(russian.ShortDayName(4), "Fri");
}

} // namespace
} // namespace tessaryn::platform
