// The file layout, byte for byte, in both directions.

#include "data/char_translation.h"
#include "data/diary_format.h"
#include "diary_bytes.h"

#include <gtest/gtest.h>

namespace tessaryn {
namespace {

using test::AddRecord;
using test::Build;
using test::Bytes;
using test::Header;
using test::ParseOk;

const Bytes kHiRecord{0x0A, 0x20, 0x10, 0x27, 0xFF, 0xFF, 0x1B, 0x58, 0x00, 0x02, 0x48, 0x69};

TEST(DiaryFormat, UntimedExampleIsFortyFourBytesBothWays)
{
    Bytes file = Header();
    file.insert(file.end(), kHiRecord.begin(), kHiRecord.end());
    ASSERT_EQ(file.size(), 44u);

    std::vector<DiaryEntry> entries{test::Untimed(10000, "Hi"), DiaryEntry{}};
    EXPECT_EQ(Build(entries), file);

    const ParsedDiary diary = ParseOk(file);
    ASSERT_EQ(diary.Entries.size(), 2u);
    const DiaryEntry &e = diary.Entries[0];
    EXPECT_EQ(e.ItemType, 2);
    EXPECT_EQ(e.FilePos, 32u);
    EXPECT_EQ(e.RecordIndex, 0u);
    EXPECT_EQ(e.ItemDate, 10000);
    EXPECT_EQ(e.SlotTime, 0xFFFF);
    EXPECT_EQ(e.ItemFlags, 0x1B);
    EXPECT_EQ(e.Symbol, 'X');
    EXPECT_EQ(e.TextStyle, 0);
    EXPECT_EQ(e.ItemText, "Hi");
    EXPECT_EQ(e.AlarmArmed, 1);
    EXPECT_EQ(diary.Entries[1].ItemType, 0);
    EXPECT_EQ(diary.RepeatRecords.size(), 1u);
}

TEST(DiaryFormat, HeaderAloneIsAnEmptyDiaryWrittenAsTheFixedHeader)
{
    Bytes file = Header();
    file[20] = 0x55; // bytes 14..31 are not carried over
    const ParsedDiary diary = ParseOk(file);
    ASSERT_EQ(diary.Entries.size(), 1u);
    EXPECT_EQ(diary.Entries[0].ItemType, 0);
    EXPECT_EQ(diary.TodoListNames, std::vector<std::string>{"To-do list"});
    EXPECT_FALSE(diary.DefaultsLoaded);
    EXPECT_EQ(Build(diary.Entries), Header());
}

TEST(DiaryFormat, EachEntryKindKeepsItsOwnFields)
{
    DiaryEntry timed;
    timed.ItemType = 1;
    timed.ItemDate = 20000;
    timed.StartTime = 9 * 60 + 30;
    timed.Duration = 75;
    timed.ItemFlags = 0x03 | 0x04 | 0x08; // active, symbol, no alarm, memo
    timed.Symbol = '*';
    timed.TextStyle = 0x23;
    timed.ItemText = "Dentist";
    timed.MemoText = std::string("line one\0line two", 17);

    DiaryEntry anniversary = test::Untimed(3000, "Birthday");
    anniversary.ItemType = 3;
    anniversary.SlotTime = 600;
    anniversary.AnniBaseYear = 1950;
    anniversary.AnniDisplay = 3;

    DiaryEntry todo = test::Untimed(0xFFFF, "Taxes");
    todo.ItemType = 4;
    todo.ItemFlags = 0x13; // alarm, no memo
    todo.DueDate = 20500;
    todo.TodoListIndex = 1;
    todo.TodoPriority = 0x24;
    todo.TodoExtra = 0xDEADBEEF;
    todo.AlarmOffset = 2 * 1440 + (1439 - 600);
    todo.AlarmSound = std::string("SYS$AL01");

    std::vector<DiaryEntry> entries{timed, anniversary, todo, DiaryEntry{}};
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].RecordIndex = static_cast<std::uint32_t>(i);
    const Bytes file = Build(entries);
    ParsedDiary diary = ParseOk(file);
    ASSERT_EQ(diary.Entries.size(), entries.size());
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        DiaryEntry expected = entries[i];
        expected.AlarmArmed = 1;
        expected.FilePos = diary.Entries[i].FilePos;
        EXPECT_EQ(diary.Entries[i], expected) << "record " << i;
    }

    // An alarm adds exactly 11 bytes whatever the sound, and the length byte says 8.
    DiaryEntry silent = todo;
    silent.AlarmSound = std::string("\x10", 1);
    const Bytes withCode = Build({silent});
    const Bytes withName = Build({todo});
    EXPECT_EQ(withCode.size(), withName.size());
    silent.ItemFlags |= 0x08;
    EXPECT_EQ(withCode.size() - Build({silent}).size(), 11u);
    EXPECT_EQ(withCode[withCode.size() - 9], 8);
}

TEST(DiaryFormat, WeeklyRepeatWithThreeDisabledDatesIsSeventeenBytes)
{
    DiaryEntry weekly = test::Untimed(19000, "Swim");
    weekly.ItemFlags = 0x1A; // repeats
    weekly.RepeatInfo.RepeatKind = 1;
    weekly.RepeatInfo.RepeatInterval = 1;
    weekly.RepeatInfo.RepeatEnd = 0xFFFF;
    weekly.RepeatInfo.RepeatDays = std::string("\x05\x00", 2);
    weekly.RepeatInfo.Exceptions = {19007, 19014, 19028};
    const Bytes file = Build({test::Untimed(18000, "first"), weekly});

    const std::size_t entryAt = 32 + 2 + 13;
    const std::size_t repeatAt = entryAt + 2 + 12;
    ASSERT_EQ(file.size(), repeatAt + 2 + 17);
    EXPECT_EQ(file[repeatAt] | (file[repeatAt + 1] << 8), (5 << 12) | 17);
    const Bytes repeat(file.begin() + static_cast<long>(repeatAt) + 2, file.end());
    const Bytes expected{0x01, 0x01, 0xFF, 0xFF, 0x02, 0x05, 0x00,
                         static_cast<std::uint8_t>(entryAt), 0x00, 0x00, 0x00, // owner = the entry's word
                         0x54, 0x4A, 0x46, 0x4A, 0x3F, 0x4A};                  // dates last to first
    EXPECT_EQ(repeat, expected);

    // A load reads the dates in file order, so each save reverses the list.
    const ParsedDiary diary = ParseOk(file);
    EXPECT_EQ(diary.Entries[1].RepeatInfo.Exceptions, (std::vector<std::uint16_t>{19028, 19014, 19007}));
    EXPECT_EQ(diary.Entries[1].RepeatInfo.RepeatOwner, entryAt);
    EXPECT_EQ(diary.RepeatRecords.size(), 2u);
}

TEST(DiaryFormat, RepeatRecordsAttachByOwnerOffsetLatestWins)
{
    Bytes file = Header();
    AddRecord(file, 2, Bytes(kHiRecord.begin() + 2, kHiRecord.end()));
    file[32 + 2 + 4] = 0x1A; // the entry repeats
    auto repeat = [](std::uint8_t interval, std::uint32_t owner) {
        return Bytes{0x00, interval, 0xFF, 0xFF, 0x02, static_cast<std::uint8_t>(owner), 0, 0, 0};
    };
    AddRecord(file, 5, repeat(1, 32));
    AddRecord(file, 5, repeat(6, 32));
    AddRecord(file, 5, repeat(2, 999)); // owned by nothing: loaded, attached to nothing
    const ParsedDiary diary = ParseOk(file);
    EXPECT_EQ(diary.Entries[0].RepeatInfo.RepeatInterval, 6);
    EXPECT_EQ(diary.RepeatRecords.size(), 4u);

    // The orphan disappears at the next save; the entry's own repeat record follows it.
    const ParsedDiary again = ParseOk(Build(diary.Entries));
    EXPECT_EQ(again.RepeatRecords.size(), 2u);
    EXPECT_EQ(again.Entries[0].RepeatInfo.RepeatInterval, 6);
}

TEST(DiaryFormat, OtherRecordsAreKeptRawAndUnusedTypesDropped)
{
    Bytes file = Header();
    AddRecord(file, 0, {1, 2, 3});
    AddRecord(file, 7, {0x80, 0x81, 0xFF}); // raw records are not translated
    AddRecord(file, 15, {9});
    AddRecord(file, 14, {});
    const ParsedDiary diary = ParseOk(file);
    // Types 7 and 14 become records; type 15 leaves an extra empty slot at the end.
    ASSERT_EQ(diary.Entries.size(), 4u);
    EXPECT_EQ(diary.Entries[0].ItemType, 7);
    EXPECT_EQ(diary.Entries[0].MemoText, "\x80\x81\xFF");
    EXPECT_EQ(diary.Entries[0].FilePos, 0u);
    EXPECT_EQ(diary.Entries[0].RecordIndex, 0u);
    EXPECT_EQ(diary.Entries[1].ItemType, 14);

    Bytes expected = Header();
    AddRecord(expected, 7, {0x80, 0x81, 0xFF});
    AddRecord(expected, 14, {});
    EXPECT_EQ(Build(diary.Entries), expected);
}

Bytes ListName(std::uint8_t list, std::string name)
{
    Bytes data{0, list};
    name.resize(21, ' ');
    data.insert(data.end(), name.begin(), name.end());
    return data;
}

TEST(DiaryFormat, TodoListNamesComeFromNameAndCountRecords)
{
    struct Case {
        const char *name;
        std::vector<Bytes> names;
        std::vector<Bytes> counts;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"no count record", {ListName(0, "Home")}, {}, {"To-do list"}},
        {"count 2, names for 0 and 2", {ListName(0, "Home"), ListName(2, "  Work\t")}, {{0, 2}}, {"Home", "", "Work"}},
        {"the last count wins", {ListName(1, "B")}, {{0, 3}, {0, 1}}, {"", "B"}},
        {"a list number of 100 names nothing", {ListName(100, "Big"), ListName(0, "A")}, {{0, 0}}, {"A"}},
        {"a count above 99 counts as 99", {ListName(99, "Last")}, {{0, 200}}, {}},
        {"a count record without its byte counts as 99", {}, {{0}}, {}},
    };
    for (const Case &c : cases) {
        Bytes file = Header();
        for (const Bytes &n : c.names)
            AddRecord(file, 9, n);
        for (const Bytes &n : c.counts)
            AddRecord(file, 11, n);
        const ParsedDiary diary = ParseOk(file);
        if (c.expected.empty()) {
            ASSERT_EQ(diary.TodoListNames.size(), 100u) << c.name;
            EXPECT_EQ(diary.TodoListNames[99], c.names.empty() ? "" : "Last") << c.name;
        } else {
            EXPECT_EQ(diary.TodoListNames, c.expected) << c.name;
        }
        EXPECT_EQ(Build(diary.Entries), file) << c.name;
    }
}

Bytes DefaultsSubRecord(std::size_t length)
{
    Bytes data(length, 0);
    data[2] = 0x1C; // 540 = 09:00
    data[3] = 0x02;
    data[4] = 90;
    data[7] = '#';
    data[8] = 1;
    data[9] = '3';
    data[10] = 0xF8; // 760 = 12:40
    data[11] = 0x02;
    const std::string sound = "SYS$AL02";
    std::copy(sound.begin(), sound.end(), data.begin() + 13);
    data[36 % length] = 0x21;
    Bytes sub{static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(0x50 | (length >> 8))};
    sub.insert(sub.end(), data.begin(), data.end());
    return sub;
}

TEST(DiaryFormat, DefaultsComeFromTheLastPreferencesRecord)
{
    Bytes other{0x02, 0x30, 0xAA, 0xBB}; // a sub-record of another type comes first
    Bytes good = other;
    Bytes sub = DefaultsSubRecord(37);
    good.insert(good.end(), sub.begin(), sub.end());

    Bytes file = Header();
    AddRecord(file, 13, {0x00, 0x50}); // an earlier record is not examined
    AddRecord(file, 13, good);
    ParsedDiary diary = ParseOk(file);
    ASSERT_TRUE(diary.DefaultsLoaded);
    EXPECT_EQ(diary.Defaults.StartTime, 540);
    EXPECT_EQ(diary.Defaults.Duration, 90);
    EXPECT_EQ(diary.Defaults.Symbol, '#');
    EXPECT_TRUE(diary.Defaults.AlarmOn);
    EXPECT_EQ(diary.Defaults.DaysBefore, 3);
    EXPECT_EQ(diary.Defaults.AlarmTime, 760);
    EXPECT_EQ(diary.Defaults.Sound, "SYS$AL02");
    EXPECT_EQ(diary.Defaults.Style, 0x21);

    struct Case {
        const char *name;
        Bytes record;
    };
    Bytes shortSub = DefaultsSubRecord(36);
    Bytes lying = DefaultsSubRecord(37);
    lying.resize(30); // declares 37 bytes, holds fewer
    for (const Case &c : {Case{"36 bytes", shortSub}, Case{"cut short", lying}, Case{"none", other}}) {
        Bytes f = Header();
        AddRecord(f, 13, good);
        AddRecord(f, 13, c.record);
        diary = ParseOk(f);
        EXPECT_FALSE(diary.DefaultsLoaded) << c.name;
        EXPECT_EQ(diary.Defaults, EntryDefaults{}) << c.name;
    }
}

TEST(DiaryFormat, TranslationTablesAreInverse)
{
    std::vector<bool> seen(256, false);
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(MemoryToFileByte(FileToMemoryByte(byte)), byte);
        EXPECT_EQ(b < 0x80, FileToMemoryByte(byte) == byte) << b;
        seen[FileToMemoryByte(byte)] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256);
    // Spot checks from the table: 0x82 e acute, 0x9C pound, 0xAA is one of the rearranged values.
    EXPECT_EQ(FileToMemoryByte(0x82), 0xE9);
    EXPECT_EQ(FileToMemoryByte(0x9C), 0xA3);
    EXPECT_EQ(FileToMemoryByte(0xAA), 0x81);
    EXPECT_EQ(FileToMemoryByte(0xFF), 0xCF);
}

TEST(DiaryFormat, HighCharactersSurviveWriteAndRead)
{
    std::string high;
    for (int b = 0x80; b <= 0xFF; ++b)
        high += static_cast<char>(b);
    DiaryEntry e = test::Untimed(100, high.substr(0, 128));
    e.Symbol = 0xE9;
    e.ItemFlags &= ~0x10;
    e.MemoText = high + high;
    const Bytes file = Build({e});
    // The symbol is stored in the organiser's code page.
    EXPECT_EQ(file[32 + 2 + 5], 0x82);
    const ParsedDiary diary = ParseOk(file);
    EXPECT_EQ(diary.Entries[0].ItemText, e.ItemText);
    EXPECT_EQ(diary.Entries[0].MemoText, e.MemoText);
    EXPECT_EQ(diary.Entries[0].Symbol, 0xE9);
}

TEST(DiaryFormat, RecordTooLongForTheLayoutFailsTheWholeBuild)
{
    DiaryEntry fits = test::Untimed(100, "fits");
    fits.ItemFlags &= ~0x10;
    fits.MemoText.assign(4095 - 8 - 4 - 2, 'm'); // exactly 4095 bytes of data
    DiaryEntry tooLong = fits;
    tooLong.ItemText = "Holiday notes";
    tooLong.MemoText.assign(4096 - 8 - 13 - 2, 'm');
    tooLong.RecordIndex = 1;
    EXPECT_FALSE(BuildDiaryImage({fits}).Error);

    const BuildResult result = BuildDiaryImage({fits, tooLong});
    ASSERT_TRUE(result.Error);
    EXPECT_TRUE(result.Bytes.empty());
    EXPECT_EQ(result.Error->RecordIndex, 1u);
    EXPECT_EQ(result.Error->DataLength, 4096u);
    EXPECT_NE(DescribeBuildError(*result.Error).find("\"Holiday notes\""), std::string::npos);

    // A repeat record with too many disabled dates is refused the same way.
    DiaryEntry daily = test::Untimed(100, "daily");
    daily.ItemFlags &= ~0x01;
    daily.RepeatInfo.Exceptions.assign(2044, 5);
    ASSERT_TRUE(BuildDiaryImage({daily}).Error);
    daily.RepeatInfo.Exceptions.resize(2043);
    EXPECT_FALSE(BuildDiaryImage({daily}).Error);
}

TEST(DiaryFormat, ErasedRecordsKeepTheirPlaceAndAreNotWritten)
{
    std::vector<DiaryEntry> entries{test::Untimed(1, "a"), test::Untimed(2, "b"), test::Untimed(3, "c"), {}};
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].RecordIndex = static_cast<std::uint32_t>(i);
    entries[1].ItemType = 0;
    const ParsedDiary diary = ParseOk(Build(entries));
    ASSERT_EQ(diary.Entries.size(), 3u);
    EXPECT_EQ(diary.Entries[0].ItemText, "a");
    EXPECT_EQ(diary.Entries[1].ItemText, "c");
    EXPECT_EQ(diary.Entries[1].RecordIndex, 1u);
}

} // namespace
} // namespace tessaryn
