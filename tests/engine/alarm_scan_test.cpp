#include "engine/alarm_scan.h"
#include "engine_fixtures.h"

#include <gtest/gtest.h>

namespace tessaryn {
namespace {

using test::Day;
using test::Entry;
using test::Repeating;

const int kToday = Day(2026, 12, 24);

DiaryEntry WithAlarm(DiaryEntry e, int daysBefore, int minutes)
{
    e.ItemFlags &= static_cast<std::uint8_t>(~0x08);
    e.AlarmOffset = MakeAlarmOffset(daysBefore, minutes);
    e.AlarmSound = std::string("\x01\0\0\0\0\0\0\0", 8);
    return e;
}

std::vector<std::uint32_t> Ringing(const std::vector<DiaryEntry> &entries, int today, int now)
{
    std::vector<std::uint32_t> indices;
    for (const DueAlarm &a : DueAlarms(entries, today, now, EnglishLocale()))
        indices.push_back(a.RecordIndex);
    return indices;
}

using Indices = std::vector<std::uint32_t>;

TEST(AlarmScan, OffsetScaleRoundTrips)
{
    for (int days : {0, 1, 30})
        for (int minutes : {0, 1, 659, 1438, 1439}) {
            const std::uint16_t offset = MakeAlarmOffset(days, minutes);
            EXPECT_EQ(AlarmDaysBefore(offset), days);
            EXPECT_EQ(AlarmMinutes(offset), minutes);
        }
}

TEST(AlarmScan, RingsFromItsTimeOnItsDay)
{
    const std::vector<DiaryEntry> entries{WithAlarm(Entry(kUntimed, kToday), 0, 9 * 60),
                                          WithAlarm(Entry(kUntimed, kToday + 2), 2, 9 * 60),
                                          WithAlarm(Entry(kUntimed, kToday + 30), 30, 0)};
    struct Case {
        const char *name;
        int today;
        int now;
        Indices ringing;
    } cases[] = {
        {"a minute before the time", kToday, 9 * 60 - 1, {2}},
        {"at the time, with the one due two days later", kToday, 9 * 60, {0, 1, 2}},
        {"later that day", kToday, 22 * 60, {0, 1, 2}},
        {"on its date it does not ring again", kToday + 2, 10 * 60, {}},
        {"the next day nothing", kToday + 1, 10 * 60, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Ringing(entries, c.today, c.now), c.ringing) << c.name;
}

TEST(AlarmScan, WhatNeverRings)
{
    DiaryEntry daily = WithAlarm(Repeating(kDaily, kToday - 5), 0, 600);
    daily.ItemText = "daily";
    daily.RepeatInfo.Exceptions = {static_cast<std::uint16_t>(kToday)};
    DiaryEntry crossed = WithAlarm(Entry(kUntimed, kToday), 0, 600);
    crossed.ItemFlags &= static_cast<std::uint8_t>(~0x02);
    DiaryEntry noAlarm = WithAlarm(Entry(kUntimed, kToday), 0, 600);
    noAlarm.ItemFlags |= 0x08;
    DiaryEntry answered = WithAlarm(Entry(kUntimed, kToday), 0, 600);
    answered.AlarmArmed = 0;
    DiaryEntry noText = WithAlarm(Entry(kUntimed, kToday, ""), 0, 600);
    const std::vector<DiaryEntry> entries{daily, crossed, noAlarm, answered, noText};
    EXPECT_EQ(Ringing(entries, kToday, 700), Indices{});
    EXPECT_EQ(Ringing(entries, kToday + 1, 700), Indices{0}); // the other occurrences do ring
}

TEST(AlarmScan, TodosByTheirOwnDates)
{
    DiaryEntry overdue = WithAlarm(Entry(kTodo, kToday - 3), 0, 60);
    DiaryEntry undated = WithAlarm(Entry(kTodo, kNoDate), 0, 60);
    DiaryEntry future = WithAlarm(Entry(kTodo, kToday + 1), 1, 60);
    EXPECT_TRUE(TodoDueOn(overdue, kToday, kToday));
    EXPECT_FALSE(TodoDueOn(overdue, kToday - 3, kToday));
    EXPECT_TRUE(TodoDueOn(undated, kToday, kToday));
    EXPECT_TRUE(TodoDueOn(future, kToday + 1, kToday));
    EXPECT_EQ(Ringing({overdue, undated, future}, kToday, 61), (Indices{0, 1, 2}));
}

TEST(AlarmScan, LabelsAndOrder)
{
    DiaryEntry late = WithAlarm(Entry(kUntimed, kToday + 1, std::string(60, 'x')), 1, 11 * 60);
    DiaryEntry early = WithAlarm(Entry(kUntimed, kToday, "Dentist"), 0, 8 * 60 + 15);
    const std::vector<DueAlarm> due = DueAlarms({late, early}, kToday, 12 * 60, EnglishLocale());
    ASSERT_EQ(due.size(), 2u);
    // Days in order first, then records: today's alarm before tomorrow's.
    EXPECT_EQ(due[0].RecordIndex, 1u);
    EXPECT_EQ(due[0].TimeLabel, "Alarm time: 08:15:00");
    EXPECT_EQ(due[0].DateLabel, "Thu, Dec 24, 2026");
    EXPECT_EQ(due[0].TextLabel, "\"Dentist\"");
    EXPECT_EQ(due[0].Rings, (AlarmMoment{kToday, 8 * 60 + 15}));
    EXPECT_EQ(due[1].DateLabel, "Fri, Dec 25, 2026");
    EXPECT_EQ(due[1].Rings, (AlarmMoment{kToday, 11 * 60})); // a day before its date
    EXPECT_EQ(due[1].TextLabel, "\"" + std::string(50, 'x') + "\"");

    // A raise that ends the pass stops it there.
    int raised = 0;
    ScanAlarms({late, early}, kToday, 12 * 60, EnglishLocale(), [&raised](const DueAlarm &) {
        ++raised;
        return false;
    });
    EXPECT_EQ(raised, 1);
}

TEST(MissedAlarms, BetweenTwoMomentsInTimeOrder)
{
    // Closed on Sunday 20 December at 08:00, started on Thursday 24 December at 10:00.
    const int sunday = Day(2026, 12, 20);
    const AlarmMoment closed{sunday, 8 * 60};
    const AlarmMoment started{kToday, 10 * 60};
    DiaryEntry daily = WithAlarm(Repeating(kDaily, Day(2026, 12, 1)), 0, 12 * 60);
    daily.RepeatInfo.Exceptions = {static_cast<std::uint16_t>(sunday + 2)};
    DiaryEntry crossed = WithAlarm(Entry(kTimed, sunday + 1), 0, 9 * 60);
    crossed.ItemFlags &= static_cast<std::uint8_t>(~0x02);
    DiaryEntry answered = WithAlarm(Entry(kTimed, sunday + 3), 0, 9 * 60);
    answered.AlarmArmed = 0; // answered in a run before: a new start would ring it again
    const std::vector<DiaryEntry> entries{
        WithAlarm(Entry(kTimed, sunday), 0, 8 * 60),           // 0: at the moment of closing
        WithAlarm(Entry(kTimed, sunday), 0, 8 * 60 + 1),       // 1: a minute after it
        daily,                                                 // 2: 20, 21, 23 (22 disabled)
        WithAlarm(Entry(kUntimed, kToday + 2), 2, 9 * 60),     // 3: rings today for Saturday
        WithAlarm(Entry(kTimed, kToday), 0, 10 * 60),          // 4: at the start
        WithAlarm(Entry(kTimed, kToday), 0, 10 * 60 + 1),      // 5: a minute after it
        WithAlarm(Entry(kTimed, sunday - 1), 0, 23 * 60),      // 6: the day before
        crossed,                                               // 7
        answered,                                              // 8
    };
    struct Row {
        std::uint32_t record;
        int date;
        AlarmMoment rings;
    };
    const std::vector<Row> expected{
        {1, sunday, {sunday, 8 * 60 + 1}},        {2, sunday, {sunday, 12 * 60}},
        {2, sunday + 1, {sunday + 1, 12 * 60}},   {8, sunday + 3, {sunday + 3, 9 * 60}},
        {2, sunday + 3, {sunday + 3, 12 * 60}},   {3, kToday + 2, {kToday, 9 * 60}},
        {4, kToday, {kToday, 10 * 60}},
    };
    const std::vector<DueAlarm> missed = MissedAlarms(entries, closed, started, EnglishLocale());
    ASSERT_EQ(missed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(missed[i].RecordIndex, expected[i].record) << i;
        EXPECT_EQ(missed[i].Date, expected[i].date) << i;
        EXPECT_EQ(missed[i].Rings, expected[i].rings) << i;
    }
    EXPECT_EQ(missed[5].DateLabel, "Sat, Dec 26, 2026");
    EXPECT_EQ(missed[5].TimeLabel, "Alarm time: 09:00:00");

    EXPECT_TRUE(MissedAlarms(entries, started, started, EnglishLocale()).empty());
    EXPECT_TRUE(MissedAlarms(entries, started, closed, EnglishLocale()).empty()); // the clock went back
}

TEST(MissedAlarms, LookBackIsCapped)
{
    const AlarmMoment now{kToday, 10 * 60};
    EXPECT_EQ(MissedAlarmsFrom({kToday - 2, 8 * 60}, now), (AlarmMoment{kToday - 2, 8 * 60}));
    EXPECT_EQ(MissedAlarmsFrom({kToday - 31, 23 * 60}, now), (AlarmMoment{kToday - kMissedAlarmDays, 10 * 60}));
    EXPECT_EQ(MissedAlarmsFrom({kToday + 1, 0}, now), (AlarmMoment{kToday + 1, 0})); // a list of none
}

} // namespace
} // namespace tessaryn
