// A time of the file in the diary's zone, and how many days the conversion moved its date.

#include "exchange/ical_calendar.h"
#include "exchange/ical_zones.h"

#include <gtest/gtest.h>

#include <optional>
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
        int year, month, day, minutes, shift;
    };
    const Row rows[] = {
        {"a date stays as written", "20270115", "", "Asia/Tokyo", 2027, 1, 15, 0, 0},
        {"a floating time stays as written", "20270115T233000", "", "Asia/Tokyo", 2027, 1, 15, 23 * 60 + 30, 0},
        {"UTC late in the evening, east of it the next day", "20270115T233000Z", "", "Asia/Tokyo", 2027, 1, 16, 8 * 60 + 30, 1},
        {"UTC early in the morning, west of it the day before", "20270115T020000Z", "", "America/New_York", 2027, 1, 14,
         21 * 60, -1},
        {"a zone's morning, west of it the day before", "20270115T080000", "Asia/Tokyo", "America/New_York", 2027, 1, 14,
         18 * 60, -1},
        {"a zone's noon, the same day elsewhere", "20270115T120000", "Europe/Berlin", "America/New_York", 2027, 1, 15, 6 * 60, 0},
        // The clock jumps from 02:00 to 03:00: 02:30 is read with the offset before the jump.
        {"a time the spring change skips, in its own zone", "20250309T023000", "America/New_York", "America/New_York", 2025,
         3, 9, 3 * 60 + 30, 0},
        {"a time the spring change skips, elsewhere", "20250309T023000", "America/New_York", "Europe/Berlin", 2025, 3, 9,
         8 * 60 + 30, 0},
        {"the hour after the spring change", "20250309T033000", "America/New_York", "UTC", 2025, 3, 9, 7 * 60 + 30, 0},
        // The clock goes back from 02:00 to 01:00: 01:30 is the first of the two.
        {"a time the autumn change shows twice", "20251102T013000", "America/New_York", "UTC", 2025, 11, 2, 5 * 60 + 30, 0},
        {"the hour after the autumn change", "20251102T023000", "America/New_York", "UTC", 2025, 11, 2, 7 * 60 + 30, 0},
    };
    for (const Row &row : rows) {
        icaltimetype t = icaltime_from_string(row.value);
        if (*row.zone != '\0')
            t.zone = icaltimezone_get_builtin_timezone(row.zone);
        const ZoneShift converted = ToDiaryZone(t, icaltimezone_get_builtin_timezone(row.diaryZone));
        EXPECT_EQ(converted.Moment.Day, DayOfDate(row.year, row.month, row.day)) << row.name;
        EXPECT_EQ(converted.Moment.Minutes, row.minutes) << row.name;
        EXPECT_EQ(converted.Days, row.shift) << row.name;
    }
}

// FollowSeries looks only after the clock changes that could matter; a look at every occurrence
// must find the same first one at another time of day and the same first on other days.
TEST(IcalZones, FollowSeriesFindsWhatALookAtEveryOccurrenceFinds)
{
    struct Row {
        const char *name;
        const char *zone, *start, *rule, *diaryZone;
    };
    const Row rows[] = {
        {"weekly in Chicago into Berlin", "America/Chicago", "20250407T090000", "FREQ=WEEKLY;BYDAY=MO,TH;UNTIL=20400101T000000Z",
         "Europe/Berlin"},
        {"daily at 02:30 in New York, in its own zone", "America/New_York", "20250301T023000", "FREQ=DAILY;UNTIL=20300101T000000Z",
         "America/New_York"},
        {"Sundays at 02:30 in New York into Tokyo", "America/New_York", "20250302T023000", "FREQ=WEEKLY;UNTIL=20400101T000000Z",
         "Asia/Tokyo"},
        {"late Mondays in London into Berlin", "Europe/London", "20250106T233000", "FREQ=WEEKLY;UNTIL=20400101T000000Z",
         "Europe/Berlin"},
        {"the 5th in Sydney into Los Angeles", "Australia/Sydney", "20250105T170000", "FREQ=MONTHLY;BYMONTHDAY=5;COUNT=200",
         "America/Los_Angeles"},
        {"early mornings in Berlin into New York", "Europe/Berlin", "20250101T053000", "FREQ=DAILY;UNTIL=20280101T000000Z",
         "America/New_York"},
    };
    ClockChanges changes;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        icaltimezone *zone = icaltimezone_get_builtin_timezone(row.zone);
        icaltimezone *diary = icaltimezone_get_builtin_timezone(row.diaryZone);
        ASSERT_NE(zone, nullptr);
        ASSERT_NE(diary, nullptr);
        icaltimetype start = icaltime_from_string(row.start);
        start.zone = zone;
        const icalrecurrencetype rule = icalrecurrencetype_from_string(row.rule);
        const SeriesInZone followed = FollowSeries(rule, start, diary, changes);
        const ZoneShift first = ToDiaryZone(start, diary);
        std::optional<ZoneShift> otherTime, otherDays;
        icalrecur_iterator *it = icalrecur_iterator_new(rule, start);
        ASSERT_NE(it, nullptr);
        for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
            t.hour = start.hour;
            t.minute = start.minute;
            t.second = start.second;
            t.zone = zone;
            const ZoneShift there = ToDiaryZone(t, diary);
            if (!otherTime && there.Moment.Minutes != first.Moment.Minutes)
                otherTime = there;
            if (!otherDays && there.Days != first.Days)
                otherDays = there;
        }
        icalrecur_iterator_free(it);
        const auto text = [](const std::optional<ZoneShift> &s) {
            return s ? std::to_string(s->Moment.Day) + " " + std::to_string(s->Moment.Minutes) + " " + std::to_string(s->Days)
                     : std::string("none");
        };
        EXPECT_EQ(text(followed.OtherTime), text(otherTime));
        EXPECT_EQ(text(followed.OtherDays), text(otherDays));
    }
}

} // namespace
} // namespace tessaryn::exchange
