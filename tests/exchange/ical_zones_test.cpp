// A time of the file in the diary's zone, and how many days the conversion moved its date.

#include "exchange/ical_calendar.h"
#include "exchange/ical_zones.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaryn::exchange {
namespace {

TEST(IcalZones, ConversionIntoTheDiarysZoneSaysHowManyDaysItMovedTheDate)
{
    struct Row {
        const char *name;
        const char *value; // a DTSTART value
        const char *zone;  // its TZID; "" for a date, a floating or a UTC time
        const char *diaryZone;
        int day, minutes, shift; // day of the month of January 2027
    };
    const Row rows[] = {
        {"a date stays as written", "20270115", "", "Asia/Tokyo", 15, 0, 0},
        {"a floating time stays as written", "20270115T233000", "", "Asia/Tokyo", 15, 23 * 60 + 30, 0},
        {"UTC late in the evening, east of it the next day", "20270115T233000Z", "", "Asia/Tokyo", 16, 8 * 60 + 30, 1},
        {"UTC early in the morning, west of it the day before", "20270115T020000Z", "", "America/New_York", 14, 21 * 60, -1},
        {"a zone's morning, west of it the day before", "20270115T080000", "Asia/Tokyo", "America/New_York", 14, 18 * 60, -1},
        {"a zone's noon, the same day elsewhere", "20270115T120000", "Europe/Berlin", "America/New_York", 15, 6 * 60, 0},
    };
    for (const Row &row : rows) {
        icaltimetype t = icaltime_from_string(row.value);
        if (*row.zone != '\0')
            t.zone = icaltimezone_get_builtin_timezone(row.zone);
        const ZoneShift converted = ToDiaryZone(t, icaltimezone_get_builtin_timezone(row.diaryZone));
        EXPECT_EQ(converted.Moment.Day, DayOfDate(2027, 1, row.day)) << row.name;
        EXPECT_EQ(converted.Moment.Minutes, row.minutes) << row.name;
        EXPECT_EQ(converted.Days, row.shift) << row.name;
    }
}

} // namespace
} // namespace tessaryn::exchange
