#pragma once
// Random stores (fixed seed) that cover every field the layout carries: entries of the four
// kinds with random flags, texts, memos, alarms and repeat rules, and records of types 6..14.

#include "data/diary_format.h"
#include "data/diary_types.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tessaryn::test {

class RandomStore {
public:
    explicit RandomStore(std::uint32_t seed) : rng_(seed) {}

    std::vector<DiaryEntry> Make(int records)
    {
        std::vector<DiaryEntry> entries;
        for (int i = 0; i < records; ++i) {
            DiaryEntry e = Pick(8) == 0 ? Raw() : Entry();
            e.RecordIndex = static_cast<std::uint32_t>(entries.size());
            entries.push_back(std::move(e));
        }
        entries.emplace_back();
        return entries;
    }

private:
    unsigned Pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng_); }
    std::uint8_t U8() { return static_cast<std::uint8_t>(Pick(256)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Pick(65536)); }
    std::string Text(unsigned maxLength)
    {
        std::string s(Pick(maxLength + 1), '\0');
        for (char &c : s)
            c = static_cast<char>(U8());
        return s;
    }

    DiaryEntry Raw()
    {
        DiaryEntry e;
        e.ItemType = static_cast<std::uint8_t>(6 + Pick(9));
        e.MemoText = Text(40);
        return e;
    }

    DiaryEntry Entry()
    {
        DiaryEntry e;
        e.ItemType = static_cast<std::uint8_t>(1 + Pick(4));
        e.ItemDate = U16();
        e.ItemFlags = U8();
        e.Symbol = U8();
        e.TextStyle = U8();
        e.ItemText = Text(255);
        if (e.ItemType == kTimed) {
            e.StartTime = U16();
            e.Duration = U16();
        } else {
            e.SlotTime = U16();
        }
        if (e.ItemType == kAnniversary) {
            e.AnniBaseYear = U16();
            e.AnniDisplay = U8();
        }
        if (e.ItemType == kTodo) {
            e.DueDate = U16();
            e.TodoListIndex = U8();
            e.TodoPriority = U8();
            e.TodoExtra = static_cast<std::uint32_t>(rng_());
        }
        if (e.HasAlarm()) {
            e.AlarmOffset = U16();
            e.AlarmSound = Text(8);
            e.AlarmSound.resize(8, '\0');
        }
        if (e.HasMemo())
            e.MemoText = Text(300);
        if (e.Repeats()) {
            RepeatBlock &r = e.RepeatInfo;
            r.RepeatKind = U8();
            r.RepeatInterval = U8();
            r.RepeatEnd = U16();
            r.RepeatEntryType = e.ItemType;
            r.RepeatDays = Text(0);
            for (std::size_t k = 0; k < RuleByteCount(r.RepeatKind); ++k)
                r.RepeatDays += static_cast<char>(U8());
            r.Exceptions.resize(Pick(20));
            for (auto &d : r.Exceptions)
                d = U16();
        }
        return e;
    }

    std::mt19937 rng_;
};

} // namespace tessaryn::test
