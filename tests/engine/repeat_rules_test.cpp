#include "engine/repeat_rules.h"
#include "engine_fixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace tessaryn {
namespace {

using test::Bytes;
using test::Day;
using test::Repeating;

struct OccursCase {
    const char *name;
    DiaryEntry entry;
    int day;
    bool occurs;
};

void Check(const std::vector<OccursCase> &cases)
{
    for (const OccursCase &c : cases)
        EXPECT_EQ(OccursOn(c.day, c.entry), c.occurs) << c.name;
}

TEST(RepeatRules, StartAndEnd)
{
    const int start = Day(2026, 3, 1);
    const DiaryEntry daily = Repeating(kDaily, start, 1, {}, Day(2026, 3, 10));
    const DiaryEntry zeroEnd = Repeating(kDaily, start, 1, {}, 0);
    Check({
        {"daily, the day before the start", daily, start - 1, false},
        {"daily, on the start", daily, start, true},
        {"daily, on the end", daily, Day(2026, 3, 10), true},
        {"daily, the day after the end", daily, Day(2026, 3, 11), false},
        {"end 0, on 16 October 2115", zeroEnd, Day(2115, 10, 16), true},
        {"end 0, the day after", zeroEnd, Day(2115, 10, 17), false},
        {"for ever, 6 June 2149", Repeating(kDaily, start), 0xFFFF, true},
        {"kind 5 never occurs", Repeating(5, start), start, false},
        {"kind 7 never occurs", Repeating(7, start), start + 1, false},
        {"kind 4 with high bits set is yearly", Repeating(0x84, start), Day(2027, 3, 1), true},
    });
}

TEST(RepeatRules, Daily)
{
    const DiaryEntry every3 = Repeating(kDaily, Day(2026, 3, 1), 3);
    Check({
        {"every 3rd, on the start", every3, Day(2026, 3, 1), true},
        {"every 3rd, 2 March", every3, Day(2026, 3, 2), false},
        {"every 3rd, 3 March", every3, Day(2026, 3, 3), false},
        {"every 3rd, 4 March", every3, Day(2026, 3, 4), true},
        {"every 3rd, 7 March", every3, Day(2026, 3, 7), true},
    });
}

TEST(RepeatRules, Weekly)
{
    const int wednesday = Day(2026, 12, 2);
    const DiaryEntry mondays2 = Repeating(kWeekly, wednesday, 2, Bytes({0x01, 0}));
    const DiaryEntry monFri = Repeating(kWeekly, wednesday, 1, Bytes({0x11, 0}));
    // Weeks from Wednesday: the first is Wednesday 2 .. Tuesday 8 December.
    const DiaryEntry tuesdaysFromWed = Repeating(kWeekly, wednesday, 2, Bytes({0x02, 2}));
    Check({
        {"every 2nd week, Monday before the start", mondays2, wednesday - 2, false},
        {"every 2nd week, Monday 5 days after", mondays2, wednesday + 5, false},
        {"every 2nd week, Monday 12 days after", mondays2, wednesday + 12, true},
        {"every 2nd week, Monday 26 days after", mondays2, wednesday + 26, true},
        {"a weekday not ticked", mondays2, wednesday + 13, false},
        {"the start itself, not ticked", mondays2, wednesday, false},
        {"Mon+Fri, Friday of the first week", monFri, wednesday + 2, true},
        {"Mon+Fri, next Monday", monFri, wednesday + 5, true},
        {"Mon+Fri, next Friday", monFri, wednesday + 9, true},
        {"Mon+Fri, a Thursday", monFri, wednesday + 1, false},
        {"week from Wednesday, the Tuesday of the first week", tuesdaysFromWed, wednesday + 6, true},
        {"week from Wednesday, the Tuesday of the second week", tuesdaysFromWed, wednesday + 13, false},
        {"week from Wednesday, the Tuesday of the third week", tuesdaysFromWed, wednesday + 20, true},
        {"week start 9 reads as Monday", Repeating(kWeekly, wednesday, 2, Bytes({0x01, 9})), wednesday + 12, true},
        {"no rule bytes at all", Repeating(kWeekly, wednesday), wednesday, false},
    });
}

TEST(RepeatRules, MonthlyByDate)
{
    const DiaryEntry day31 = Repeating(kMonthlyByDate, Day(2026, 1, 31), 1, Bytes({0, 0, 0, 0x40}));
    const DiaryEntry day15every2 = Repeating(kMonthlyByDate, Day(2026, 1, 15), 2, Bytes({0, 0x40, 0, 0}));
    const DiaryEntry firstAndTenth = Repeating(kMonthlyByDate, Day(2026, 1, 20), 1, Bytes({0x01, 0x02, 0, 0}));
    Check({
        {"day 31, 31 January", day31, Day(2026, 1, 31), true},
        {"day 31, nothing in February", day31, Day(2026, 2, 28), false},
        {"day 31, 31 March", day31, Day(2026, 3, 31), true},
        {"day 31, nothing on 30 April", day31, Day(2026, 4, 30), false},
        {"every 2nd month, March", day15every2, Day(2026, 3, 15), true},
        {"every 2nd month, not February", day15every2, Day(2026, 2, 15), false},
        {"mask decides, not the start's day", firstAndTenth, Day(2026, 2, 10), true},
        {"mask, day 1 of the next month", firstAndTenth, Day(2026, 2, 1), true},
        {"mask, before the start in its month", firstAndTenth, Day(2026, 1, 10), false},
        {"bit 7 of the last byte is never a day", Repeating(kMonthlyByDate, 0, 1, Bytes({0, 0, 0, 0x80})),
         Day(2026, 1, 31), false},
    });
}

TEST(RepeatRules, MonthlyByDay)
{
    const DiaryEntry lastFriday = Repeating(kMonthlyByDay, Day(2026, 1, 1), 1, Bytes({0, 0, 0, 0, 0x10}));
    const DiaryEntry fourthMonday = Repeating(kMonthlyByDay, Day(2026, 1, 1), 1, Bytes({0, 0, 0, 0x01, 0}));
    const DiaryEntry secondTuesdayEvery3 = Repeating(kMonthlyByDay, Day(2026, 1, 1), 3, Bytes({0, 0x02, 0, 0, 0}));
    Check({
        // December 2026: Fridays 4, 11, 18, 25.
        {"last Friday, the 25th", lastFriday, Day(2026, 12, 25), true},
        {"last Friday, not the 18th", lastFriday, Day(2026, 12, 18), false},
        // January 2027: Fridays 1 .. 29.
        {"last Friday, the 29th", lastFriday, Day(2027, 1, 29), true},
        {"last Friday, not the 22nd", lastFriday, Day(2027, 1, 22), false},
        // February 2019 began on a Friday: Fridays 1, 8, 15, 22.
        {"last Friday of a 28-day February", Repeating(kMonthlyByDay, Day(2019, 1, 1), 1, Bytes({0, 0, 0, 0, 0x10})),
         Day(2019, 2, 22), true},
        // March 2026: Mondays 2, 9, 16, 23, 30.
        {"4th Monday, the 23rd", fourthMonday, Day(2026, 3, 23), true},
        {"4th Monday, not the fifth on the 30th", fourthMonday, Day(2026, 3, 30), false},
        {"every 3rd month, April", secondTuesdayEvery3, Day(2026, 4, 14), true},
        {"every 3rd month, not March", secondTuesdayEvery3, Day(2026, 3, 10), false},
        {"no weekday bit set", Repeating(kMonthlyByDay, 0, 1, Bytes({0x80, 0x80, 0x80, 0x80, 0x80})),
         Day(2026, 1, 1), false},
    });
}

TEST(RepeatRules, Yearly)
{
    const DiaryEntry leap = Repeating(kYearly, Day(2000, 2, 29));
    const DiaryEntry every3 = Repeating(kYearly, Day(2020, 7, 4), 3);
    Check({
        {"29 February, 2004", leap, Day(2004, 2, 29), true},
        {"29 February, not 28 February 2001", leap, Day(2001, 2, 28), false},
        {"29 February, not 1 March 2003", leap, Day(2003, 3, 1), false},
        {"every 3rd year, 2023", every3, Day(2023, 7, 4), true},
        {"every 3rd year, not 2022", every3, Day(2022, 7, 4), false},
        {"every 3rd year, 2026", every3, Day(2026, 7, 4), true},
    });
}

TEST(RepeatRules, SearchBounds)
{
    const DiaryEntry daily = Repeating(kDaily, Day(2026, 1, 1), 1, {}, Day(2026, 1, 10));
    EXPECT_EQ(NextOccurrence(daily, kLastSearchDay), -1);
    EXPECT_EQ(NextOccurrence(daily, kLastSearchDay - 1), kLastSearchDay + 1);
    EXPECT_EQ(NextOccurrence(daily, Day(2026, 1, 3)), Day(2026, 1, 4));
    EXPECT_EQ(NextOccurrence(daily, 0), Day(2026, 1, 1));
    EXPECT_EQ(PreviousOccurrence(daily, 0), -1);
    EXPECT_EQ(PreviousOccurrence(daily, Day(2026, 1, 1)), -1);
    EXPECT_EQ(PreviousOccurrence(daily, Day(2027, 1, 1)), Day(2026, 1, 10));
    const DiaryEntry never = Repeating(kWeekly, 0, 1, Bytes({0, 0}));
    EXPECT_EQ(NextOccurrence(never, 100), kLastSearchDay + 1);
    EXPECT_EQ(PreviousOccurrence(never, Day(2024, 10, 4)), -1);
}

// The plain definitions the fast searches must agree with.
int WalkNext(const DiaryEntry &e, int from)
{
    if (from >= kLastSearchDay)
        return -1;
    for (int d = from + 1; d <= kLastSearchDay; ++d)
        if (OccursOn(d, e))
            return d;
    return kLastSearchDay + 1;
}

// The first occurrence after `from` as far as the diary's dates go.
int WalkAfter(const DiaryEntry &e, int from)
{
    for (int d = from + 1; d < kNoDate; ++d)
        if (OccursOn(d, e))
            return d;
    return -1;
}

int WalkPrevious(const DiaryEntry &e, int from)
{
    for (int d = from - 1; d >= 0; --d)
        if (OccursOn(d, e))
            return d;
    return -1;
}

DiaryEntry RandomRule(std::mt19937 &rng)
{
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int kind = pick(10) == 0 ? 5 + pick(3) : pick(5);
    std::string rules;
    for (int k = 0; k < 5; ++k) {
        // Mostly single bits, as the editor sets them, sometimes anything.
        rules += static_cast<char>(pick(3) == 0 ? pick(256) : (pick(4) == 0 ? 0 : 1 << pick(8)));
    }
    if (kind == kWeekly)
        rules[1] = static_cast<char>(pick(8));
    const int start = pick(20000);
    const int interval = pick(3) == 0 ? 1 + pick(256) : 1 + pick(4);
    const int end = pick(4) == 0 ? kNoDate : (pick(8) == 0 ? 0 : start + pick(5000));
    return Repeating(static_cast<std::uint8_t>(kind), start, interval, rules, end);
}

TEST(RepeatRules, SearchesAgreeWithTheDayByDayWalk)
{
    std::mt19937 rng(1999);
    for (int round = 0; round < 400; ++round) {
        const DiaryEntry e = RandomRule(rng);
        for (int probe = 0; probe < 6; ++probe) {
            const int from = probe == 0 ? e.ItemDate : static_cast<int>(rng() % 30000);
            ASSERT_EQ(NextOccurrence(e, from), WalkNext(e, from))
                << "round " << round << " kind " << e.RepeatInfo.Kind() << " from " << from;
            ASSERT_EQ(PreviousOccurrence(e, from), WalkPrevious(e, from))
                << "round " << round << " kind " << e.RepeatInfo.Kind() << " from " << from;
            ASSERT_EQ(OccurrenceAfter(e, from + 30000), WalkAfter(e, from + 30000))
                << "round " << round << " kind " << e.RepeatInfo.Kind() << " from " << from + 30000;
        }
    }
}

// The single-day test reads the rule bytes straight from the record; a fill compiles them
// first. Both must answer alike for every rule, rule bytes cut short and 29 February starts
// included, on every day of a long stretch and near the last date.
TEST(RepeatRules, RecordTestAgreesWithTheCompiledRule)
{
    std::mt19937 rng(2024);
    for (int round = 0; round < 600; ++round) {
        DiaryEntry e = RandomRule(rng);
        if (round % 4 == 0)
            e.RepeatInfo.RepeatDays.resize(rng() % 5);
        if (round % 5 == 0)
            e.ItemDate = static_cast<std::uint16_t>(Day(1972 + 4 * static_cast<int>(rng() % 30), 2, 29));
        if (round % 7 == 0)
            e.RepeatInfo.RepeatInterval = static_cast<std::uint8_t>(rng() % 256);
        const CompiledRule rule = CompileRule(e);
        auto agree = [&](int d) {
            const DayFields day = DayFieldsOf(d);
            ASSERT_EQ(OccursOn(day, e), OccursOn(day, rule))
                << "round " << round << " kind " << e.RepeatInfo.Kind() << " start " << e.ItemDate << " day " << d;
        };
        for (int d = e.ItemDate - 2; d < e.ItemDate + 4000 && d <= 0xFFFF; ++d)
            agree(d);
        for (int d = 0xFFFF - 400; d <= 0xFFFF; ++d)
            agree(d);
    }
}

// The to-do search as first written: step through occurrences forwards, then back.
int WalkTodoOccurrence(const DiaryEntry &e, int ref)
{
    const int s = e.ItemDate;
    if (s == kNoDate || !e.Repeats())
        return s;
    if (ref > kLastSearchDay)
        return -1;
    int x = s;
    while (ref > x)
        x = WalkNext(e, x);
    const int lead = static_cast<int>(e.DueDate) - s;
    while (ref < x - lead && x != -1)
        x = WalkPrevious(e, x);
    return x;
}

TEST(RepeatRules, TodoOccurrence)
{
    const int start = Day(2026, 12, 1);
    DiaryEntry weekly = Repeating(kWeekly, start, 1, Bytes({0x02, 0}), kNoDate, kTodo); // Tuesdays
    weekly.DueDate = static_cast<std::uint16_t>(start + 3);                           // shown 3 days ahead
    struct Case {
        const char *name;
        int ref;
        int expected;
    } cases[] = {
        {"long before the first date: no occurrence is due yet", start - 10, -1},
        {"within the warning of the first date", start - 2, start},
        {"on the first date", start, start},
        {"a Tuesday", Day(2026, 12, 15), Day(2026, 12, 15)},
        {"Wednesday: next Tuesday is 6 days away, warning not begun", Day(2026, 12, 16), Day(2026, 12, 15)},
        {"Saturday: warning for next Tuesday has begun", Day(2026, 12, 19), Day(2026, 12, 22)},
        {"after 2049", kLastSearchDay + 1, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TodoOccurrence(weekly, c.ref), c.expected) << c.name;
        EXPECT_EQ(WalkTodoOccurrence(weekly, c.ref), c.expected) << c.name;
    }
    DiaryEntry undated = weekly;
    undated.ItemDate = kNoDate;
    EXPECT_EQ(TodoOccurrence(undated, start), kNoDate);

    std::mt19937 rng(77);
    for (int round = 0; round < 300; ++round) {
        DiaryEntry e = RandomRule(rng);
        e.ItemType = kTodo;
        e.DueDate = static_cast<std::uint16_t>(e.ItemDate + static_cast<int>(rng() % 40) - 5);
        const int ref = static_cast<int>(rng() % 29000);
        ASSERT_EQ(TodoOccurrence(e, ref), WalkTodoOccurrence(e, ref)) << "round " << round;
    }
}

} // namespace
} // namespace tessaryn
