#pragma once
// Random diary entries of the shapes the editor stores, shared by the iCalendar and the sync
// tests.

#include "data/diary_store.h"
#include "engine/alarm_scan.h"
#include "engine/repeat_rules.h"
#include "exchange/memo_text.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tessaryn::exchange {

inline constexpr int kFirstDay = 19000; // 8 January 2022
inline constexpr std::int64_t kStamp = 1'800'000'000;

// Entries as the editor stores them (see StoreValues): one rule bit, intervals 1..254,
// alarms 0..30 days before, sounds and memos of its making.
class RandomDiary {
public:
    explicit RandomDiary(std::uint32_t seed) : rng_(seed) {}

    DiaryStore Make(int count)
    {
        DiaryStore store;
        store.TodoListNames = {"Todo", "Work", "Home"};
        std::vector<DiaryEntry> entries;
        for (int i = 0; i < count; ++i) {
            DiaryEntry e = Entry();
            e.RecordIndex = static_cast<std::uint32_t>(entries.size());
            entries.push_back(e);
        }
        entries.emplace_back();
        store.Entries = std::move(entries);
        return store;
    }

    // One entry of `type` (kTimed..kTodo), or of a type picked at random for 0.
    DiaryEntry Entry(std::uint8_t type = 0)
    {
        DiaryEntry e;
        e.ItemType = type != 0 ? type : static_cast<std::uint8_t>(1 + Pick(4));
        e.ItemFlags = static_cast<std::uint8_t>((1U << kFlagNoRepeat) | (1U << kFlagActive) | (1U << kFlagNoAlarm) |
                                                (1U << kFlagNoMemo));
        e.Symbol = 'X';
        e.SlotTime = e.ItemType == kTimed ? 0 : (Pick(3) == 0 ? kNoSlot : static_cast<std::uint16_t>(60 * Pick(24)));
        e.ItemDate = static_cast<std::uint16_t>(kFirstDay + Pick(3000));
        e.ItemText = std::string("Entry ") + static_cast<char>('A' + Pick(26)) + (Pick(4) == 0 ? "\xE9t\xE9" : "");
        e.AlarmSound = std::string("\x01\0\0\0\0\0\0\0", 8);
        e.AlarmArmed = 1;
        if (e.ItemType == kTimed) {
            e.StartTime = static_cast<std::uint16_t>(Pick(1440));
            e.Duration = static_cast<std::uint16_t>(Pick(600));
        }
        if (e.ItemType == kAnniversary) {
            e.AnniBaseYear = Pick(2) ? static_cast<std::uint16_t>(1900 + Pick(120)) : 0;
            e.AnniDisplay = static_cast<std::uint8_t>(Pick(4));
        }
        if (e.ItemType == kTodo) {
            e.DueDate = static_cast<std::uint16_t>(e.ItemDate + Pick(10));
            e.TodoListIndex = static_cast<std::uint8_t>(Pick(3));
            e.TodoPriority = static_cast<std::uint8_t>(Pick(9) + 16 * Pick(4));
            if (Pick(6) == 0)
                e.ItemDate = e.DueDate = kNoDate;
        }
        if (Pick(5) == 0)
            e.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagActive));
        if (Pick(4) == 0) {
            e.Symbol = static_cast<std::uint8_t>('A' + Pick(26));
            e.ItemFlags |= 1U << kFlagSymbol;
        }
        e.TextStyle = static_cast<std::uint8_t>(Pick(2) | 2 * Pick(2) | 32 * Pick(2));
        if (Pick(3) == 0 && e.ItemDate != kNoDate) {
            e.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoAlarm));
            e.AlarmOffset = MakeAlarmOffset(Pick(31), Pick(1440));
            e.AlarmSound[0] = static_cast<char>(Pick(2) ? kSoundChimes : kSoundSilent);
        }
        if (Pick(3) == 0) {
            e.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoMemo));
            e.MemoText = MemoFromPlainText(Pick(2) ? "one line" : "first\nsecond \xFC\n\nlast");
        }
        if (Pick(2) == 0 && e.ItemDate != kNoDate)
            Repeat(e);
        return e;
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    void Repeat(DiaryEntry &e)
    {
        RepeatBlock &r = e.RepeatInfo;
        e.ItemFlags &= static_cast<std::uint8_t>(~(1U << kFlagNoRepeat));
        r.RepeatKind = static_cast<std::uint8_t>(Pick(5));
        r.RepeatInterval = static_cast<std::uint8_t>(Pick(3) ? Pick(3) : Pick(254));
        r.RepeatEnd = Pick(2) ? kNoDate : static_cast<std::uint16_t>(e.ItemDate + Pick(2000));
        r.RepeatEntryType = e.ItemType;
        switch (r.RepeatKind) {
        case kWeekly: r.RepeatDays = {static_cast<char>(1 + Pick(127)), static_cast<char>(Pick(3) ? 0 : Pick(7))}; break;
        case kMonthlyByDate: {
            r.RepeatDays = std::string(4, '\0');
            const int day = Pick(31);
            r.RepeatDays[static_cast<std::size_t>(day / 8)] = static_cast<char>(1U << (day % 8));
            break;
        }
        case kMonthlyByDay:
            r.RepeatDays = std::string(5, '\0');
            r.RepeatDays[static_cast<std::size_t>(Pick(5))] = static_cast<char>(1U << Pick(7));
            break;
        default: break;
        }
        for (int k = Pick(4); k > 0; --k) {
            const int day = NextOccurrence(e, e.ItemDate + Pick(400));
            if (day <= kLastSearchDay)
                r.Exceptions.push_back(static_cast<std::uint16_t>(day));
        }
        std::sort(r.Exceptions.begin(), r.Exceptions.end());
        r.Exceptions.erase(std::unique(r.Exceptions.begin(), r.Exceptions.end()), r.Exceptions.end());
    }

    std::mt19937 rng_;
};

} // namespace tessaryn::exchange
