#include "bench/mixed_diary.h"

#include <string>

namespace tessaryn::bench {

namespace {

std::string Rules(std::mt19937 &rng, int kind)
{
    switch (kind) {
    case kWeekly: return {static_cast<char>(1 << (rng() % 7)), static_cast<char>(rng() % 2 ? 0 : rng() % 7)};
    case kMonthlyByDate: {
        std::string r(4, '\0');
        const int day = static_cast<int>(rng() % 31);
        r[static_cast<std::size_t>(day / 8)] = static_cast<char>(1 << (day % 8));
        return r;
    }
    case kMonthlyByDay: {
        std::string r(5, '\0');
        r[rng() % 5] = static_cast<char>(1 << (rng() % 7));
        return r;
    }
    default: return {};
    }
}

} // namespace

DiaryEntry RepeatingEntry(std::mt19937 &rng, int kind, int start, std::uint8_t type)
{
    DiaryEntry e;
    e.ItemType = type;
    e.ItemDate = static_cast<std::uint16_t>(start);
    e.DueDate = static_cast<std::uint16_t>(type == kTodo ? start + rng() % 10 : 0);
    e.SlotTime = kNoSlot;
    e.StartTime = static_cast<std::uint16_t>(rng() % 1440);
    e.Duration = 60;
    e.Symbol = static_cast<std::uint8_t>('A' + rng() % 26);
    // A third show a symbol in the year planner, a third have an alarm.
    e.ItemFlags = static_cast<std::uint8_t>(0x02 | 0x10 | (rng() % 3 == 0 ? 0x04 : 0) | (rng() % 3 == 0 ? 0 : 0x08));
    e.AlarmOffset = static_cast<std::uint16_t>((rng() % 3) * 1440 + rng() % 1440);
    e.AlarmArmed = 1;
    e.ItemText = "Entry number " + std::to_string(rng() % 100000);
    e.RepeatInfo.RepeatKind = static_cast<std::uint8_t>(kind);
    e.RepeatInfo.RepeatInterval = static_cast<std::uint8_t>(rng() % 3);
    e.RepeatInfo.RepeatEnd = rng() % 4 == 0 ? static_cast<std::uint16_t>(start + 2000) : kNoDate;
    e.RepeatInfo.RepeatDays = Rules(rng, kind);
    for (int k = static_cast<int>(rng() % 4); k > 0; --k)
        e.RepeatInfo.Exceptions.push_back(static_cast<std::uint16_t>(start + rng() % 3000));
    return e;
}

// Mixed entries of every type over the last ten years, four in five repeating: weekly rules
// most often, then monthly and yearly ones; daily repeats mostly end after a week or two, as
// holidays and courses do, and half of all rules end within two years.
std::vector<DiaryEntry> MixedStore(int count)
{
    std::mt19937 rng(42);
    std::vector<DiaryEntry> entries;
    static constexpr int kKinds[10] = {kDaily, kWeekly, kWeekly, kWeekly, kWeekly, kMonthlyByDate, kMonthlyByDate,
                                       kMonthlyByDay, kYearly, kYearly};
    // Timed 40 %, untimed 35 %, anniversaries 15 %, to-dos 10 %, most of them done (crossed out).
    static constexpr std::uint8_t kTypes[20] = {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4};
    for (int i = 0; i < count; ++i) {
        const std::uint8_t type = kTypes[rng() % 20];
        const int start = kMixedDiaryToday - 3650 + static_cast<int>(rng() % 3700);
        const int kind = kKinds[rng() % 10];
        DiaryEntry e = RepeatingEntry(rng, kind, start, type);
        if (kind == kDaily)
            e.RepeatInfo.RepeatEnd = static_cast<std::uint16_t>(start + 3 + rng() % 12);
        else if (rng() % 2 == 0)
            e.RepeatInfo.RepeatEnd = static_cast<std::uint16_t>(start + rng() % 730);
        if (rng() % 5 == 0 || (type == kTodo && rng() % 5 != 0))
            e.ItemFlags |= 0x01;
        if (type == kTodo && start < kMixedDiaryToday && rng() % 10 < 7)
            e.ItemFlags &= static_cast<std::uint8_t>(~0x02);
        e.RecordIndex = static_cast<std::uint32_t>(i);
        entries.push_back(std::move(e));
    }
    entries.emplace_back();
    return entries;
}

std::vector<DiaryEntry> RuleMixStore(int count)
{
    std::mt19937 rng(1990);
    const int first = 7305; // 1 January 1990
    const int span = 20454 - first; // .. 31 December 2025
    std::vector<DiaryEntry> entries;
    entries.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        const int start = first + static_cast<int>(rng() % static_cast<unsigned>(span + 1));
        const std::uint8_t type = i % 2 == 0 ? kTimed : kUntimed;
        DiaryEntry e = RepeatingEntry(rng, kDaily, start, type);
        e.RepeatInfo.RepeatInterval = 0;
        e.RepeatInfo.RepeatEnd = kNoDate;
        e.ItemFlags &= static_cast<std::uint8_t>(~0x01);
        switch (i % 5) {
        case 0: e.RepeatInfo.RepeatKind = kDaily, e.RepeatInfo.RepeatInterval = 2, e.RepeatInfo.RepeatDays = ""; break;
        case 1: e.RepeatInfo.RepeatKind = kWeekly, e.RepeatInfo.RepeatDays = std::string("\x11\x00", 2); break;
        case 2: e.RepeatInfo.RepeatKind = kMonthlyByDate, e.RepeatInfo.RepeatDays = std::string("\0\0\x01\0", 4); break;
        case 3: e.RepeatInfo.RepeatKind = kMonthlyByDay, e.RepeatInfo.RepeatDays = std::string("\0\0\0\0\x10", 5); break;
        default: e.RepeatInfo.RepeatKind = kYearly, e.RepeatInfo.RepeatDays = ""; break;
        }
        e.RecordIndex = static_cast<std::uint32_t>(i);
        entries.push_back(std::move(e));
    }
    entries.emplace_back();
    return entries;
}

std::vector<DiaryEntry> RichRuleMixStore(int count)
{
    std::vector<DiaryEntry> entries = RuleMixStore(count);
    std::mt19937 rng(2026);
    static constexpr const char *kTexts[6] = {"Piano lesson, Anna", "Bins out (green) !", "Team call with Bern",
                                              "Pay the rent today", "Choir practice 7pm", "Water the balcony "};
    for (DiaryEntry &e : entries) {
        if (!e.IsEntry())
            continue;
        std::string text = kTexts[rng() % 6];
        text.resize(18, ' ');
        e.ItemText = text;
        if (rng() % 3 != 0) {
            e.ItemFlags &= static_cast<std::uint8_t>(~0x08);
            e.AlarmSound = std::string("SYS$AL01", 8);
        }
    }
    return entries;
}

} // namespace tessaryn::bench
