#include "engine/occurrence_list.h"
#include "engine_fixtures.h"

#include <gtest/gtest.h>

namespace tessaryn {
namespace {

using test::Day;
using test::Repeating;

TEST(OccurrenceList, WeeklyMondaysFromMarch1999)
{
    const DiaryEntry mondays = Repeating(kWeekly, Day(1999, 3, 1), 1, test::Bytes({0x01, 0}));
    const OccurrenceList list = FillOccurrenceList(mondays, static_cast<std::uint16_t>(Day(1999, 3, 15)));
    EXPECT_EQ(list.Selected, 3);
    EXPECT_EQ(list.Count(), 1999); // Mondays up to 2049 are more than the list holds
    EXPECT_EQ(list.DateOf(3), Day(1999, 3, 15));
    EXPECT_EQ(list.DateOf(0), list.Dates.back()); // out of range reads as 1999

    // A day that is not an occurrence selects the last occurrence before it.
    EXPECT_EQ(FillOccurrenceList(mondays, static_cast<std::uint16_t>(Day(1999, 3, 17))).Selected, 3);
}

TEST(OccurrenceList, BoundsAndDisabledDates)
{
    DiaryEntry weekly = Repeating(kWeekly, Day(2049, 12, 1), 1, test::Bytes({0x7F, 0}));
    weekly.RepeatInfo.Exceptions = {static_cast<std::uint16_t>(Day(2049, 12, 2))};
    const OccurrenceList list = FillOccurrenceList(weekly, static_cast<std::uint16_t>(Day(2049, 11, 1)));
    EXPECT_EQ(list.Count(), 31); // up to 31 December 2049, disabled dates included
    EXPECT_EQ(list.Selected, 0);
    EXPECT_FALSE(list.DateOf(32));
}

TEST(OccurrenceList, DisableAndEnable)
{
    ExceptionList dates;
    EXPECT_TRUE(dates.Disable(100));
    EXPECT_TRUE(dates.Disable(100)); // twice is kept twice
    EXPECT_TRUE(dates.Disable(200));
    dates.Enable(100);
    EXPECT_EQ(dates.Dates(), (std::vector<std::uint16_t>{100, 200}));
    dates.Enable(300);
    EXPECT_EQ(dates.Size(), 2u);

    ExceptionList full;
    for (int i = 0; i < 255; ++i)
        ASSERT_TRUE(full.Disable(static_cast<std::uint16_t>(i)));
    EXPECT_FALSE(full.Disable(999));
    EXPECT_EQ(full.Size(), 255u);
    EXPECT_EQ(full.Dates().back(), 254);
}

} // namespace
} // namespace tessaryn
