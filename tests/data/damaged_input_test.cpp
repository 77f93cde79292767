// Damaged files: never a crash, never a read past the buffer, and the documented results.

#include "data/char_translation.h"
#include "diary_bytes.h"

#include <gtest/gtest.h>

#include <random>

namespace tessaryn {
namespace {

using test::AddRecord;
using test::Bytes;
using test::Header;

TEST(DamagedInput, MagicAndHeaderChecks)
{
    struct Case {
        const char *name;
        Bytes file;
        ParseStatus expected;
    };
    const Bytes header = Header();
    Bytes lowerCase = header;
    lowerCase[0] = 'i';
    const Bytes magicOnly(header.begin(), header.begin() + 14);
    const std::vector<Case> cases{
        {"empty", {}, ParseStatus::WrongMagic},
        {"shorter than the magic", Bytes(header.begin(), header.begin() + 13), ParseStatus::WrongMagic},
        {"magic in another case", lowerCase, ParseStatus::WrongMagic},
        {"magic without the rest of the header", magicOnly, ParseStatus::ShortHeader},
        {"header alone", header, ParseStatus::Ok},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseDiary(c.file).Status, c.expected) << c.name;
}

TEST(DamagedInput, RecordCutShortReadsFFAndEndsTheFile)
{
    Bytes file = Header();
    AddRecord(file, 2, {0x10, 0x27, 0xFF, 0xFF, 0x1B, 0x58, 0x00, 0x05, 'H', 'e', 'l', 'l', 'o'});
    // A timed entry whose record declares 20 bytes but the file ends after 5 of them.
    file.insert(file.end(), {0x14, 0x10, 0x01, 0x00, 0x3C, 0x00, 0x0B});
    const ParsedDiary diary = test::ParseOk(file);
    ASSERT_EQ(diary.Entries.size(), 3u);
    EXPECT_EQ(diary.Entries[0].ItemText, "Hello");
    const DiaryEntry &cut = diary.Entries[1];
    EXPECT_EQ(cut.ItemType, 1);
    EXPECT_EQ(cut.ItemDate, 1);
    EXPECT_EQ(cut.StartTime, 60);
    EXPECT_EQ(cut.ItemFlags, 0x0B); // has a memo and no alarm by its flags
    EXPECT_EQ(cut.Symbol, FileToMemoryByte(0xFF));
    EXPECT_EQ(cut.Duration, 0xFFFF);
    EXPECT_EQ(cut.TextStyle, 0xFF);
    EXPECT_EQ(cut.ItemText, "");
    EXPECT_EQ(cut.MemoText, "");
}

TEST(DamagedInput, FieldsNeverReachIntoTheNextRecord)
{
    Bytes file = Header();
    AddRecord(file, 4, {0x10, 0x27}); // a to-do of two bytes
    AddRecord(file, 2, {0x11, 0x27, 0xFF, 0xFF, 0x1B, 0x58, 0x00, 0x01, 'Z'});
    const ParsedDiary diary = test::ParseOk(file);
    ASSERT_EQ(diary.Entries.size(), 3u);
    EXPECT_EQ(diary.Entries[0].ItemDate, 10000);
    EXPECT_EQ(diary.Entries[0].SlotTime, 0xFFFF);
    EXPECT_EQ(diary.Entries[0].TodoExtra, 0xFFFFFFFFu);
    EXPECT_EQ(diary.Entries[0].ItemText, "");
    EXPECT_EQ(diary.Entries[1].ItemText, "Z");
    EXPECT_EQ(diary.Entries[1].FilePos, 32u + 2 + 2);
}

TEST(DamagedInput, OverlongRecordsAndOddEndings)
{
    // Bytes after an entry's fields are ignored; after a repeat record's they are dates.
    Bytes file = Header();
    AddRecord(file, 2, {0x10, 0x27, 0xFF, 0xFF, 0x1A, 0x58, 0x00, 0x01, 'A', 0xEE, 0xEE, 0xEE});
    AddRecord(file, 5, {0x00, 0x00, 0xFF, 0xFF, 0x02, 0x20, 0x00, 0x00, 0x00, 0x05, 0x00, 0x06});
    file.push_back(0x12); // one byte left: its word reads as type 15
    const ParsedDiary diary = test::ParseOk(file);
    EXPECT_EQ(diary.Entries[0].ItemText, "A");
    EXPECT_EQ(diary.Entries[0].RepeatInfo.Exceptions, std::vector<std::uint16_t>{5});
    // Two entry slots: the entry and the type-15 remainder, then the trailing empty slot.
    EXPECT_EQ(diary.Entries.size(), 3u);
}

TEST(DamagedInput, RandomBytesNeverCrash)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 5000; ++round) {
        Bytes file = Header();
        const std::size_t size = rng() % 600;
        for (std::size_t i = 0; i < size; ++i)
            file.push_back(static_cast<std::uint8_t>(rng()));
        const ParseResult result = ParseDiary(file);
        ASSERT_EQ(result.Status, ParseStatus::Ok);
        ASSERT_FALSE(result.Diary.Entries.empty());
        ASSERT_EQ(result.Diary.Entries.back().ItemType, 0);
        (void)BuildDiaryImage(result.Diary.Entries);
        // Every prefix of a damaged file is itself a readable file.
        const Bytes prefix(file.begin(), file.begin() + static_cast<long>(32 + rng() % (size + 1)));
        ASSERT_EQ(ParseDiary(prefix).Status, ParseStatus::Ok);
    }
}

} // namespace
} // namespace tessaryn
