#include "data/bits.h"
#include "data/diary_store.h"
#include "data/ansi_text.h"
#include "data/minutes_text.h"

#include <gtest/gtest.h>

namespace tessaryn {
namespace {

TEST(DiaryStore, ResetLeavesOneEmptyRecordAndTheTodoList)
{
    DiaryStore store;
    DiaryEntry timed;
    timed.ItemType = kTimed;
    store.Entries.Append(timed);
    store.TodoListNames = {"a", "b"};
    store.Defaults.Symbol = 'Q';
    store.Reset();
    ASSERT_EQ(store.Entries.size(), 1u);
    EXPECT_EQ(store.Entries[0], DiaryEntry{});
    EXPECT_EQ(store.RepeatRecords.size(), 1u);
    EXPECT_EQ(store.TodoListNames, std::vector<std::string>{"Todo"});
    EXPECT_EQ(store.Defaults.Symbol, 'Q');
}

TEST(DiaryStore, BuiltInDefaults)
{
    DiaryStore store;
    store.Defaults.StartTime = 1;
    store.DefaultsLoaded = true;
    store.SetBuiltInDefaults();
    EXPECT_FALSE(store.DefaultsLoaded);
    EXPECT_EQ(MinutesToText(store.Defaults.StartTime), "08:00");
    EXPECT_EQ(MinutesToText(store.Defaults.Duration), "00:02");
    EXPECT_EQ(MinutesToText(store.Defaults.AlarmTime), "11:00");
    EXPECT_EQ(store.Defaults.Symbol, 'X');
    EXPECT_EQ(store.Defaults.Sound, std::string("\x01\x00", 2));
}

TEST(MinutesToText, TimesAndCounts)
{
    struct Case {
        std::uint16_t value;
        const char *text;
    } cases[] = {
        {0, "00:00"}, {1439, "23:59"}, {605, "10:05"}, {0x8000, " 1"}, {0x8009, "10"}, {32767, "32768"}, {0xFFFF, "32768"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MinutesToText(c.value), c.text) << c.value;
}

TEST(Bits, TestSetClear)
{
    EXPECT_TRUE(TestBit(0x10, 4));
    EXPECT_FALSE(TestBit(0x10, 3));
    EXPECT_EQ(SetBit(0x00, 7), 0x80);
    EXPECT_EQ(ClearBit(0xFF, 0), 0xFE);
    EXPECT_FALSE(TestBit(0xFF, 8));
}

TEST(AnsiText, EveryByteSurvivesUtf8)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
    EXPECT_EQ(AnsiToUtf8("\xE9\x80"), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(Utf8ToAnsi("\xE2\x98\x83!"), "?!"); // a snowman has no Windows-1252 byte
    EXPECT_EQ(Utf8ToAnsi("\xC3"), "?");
}

} // namespace
} // namespace tessaryn
