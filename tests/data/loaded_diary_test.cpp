// A loaded diary's records borrow their texts and dates from the loaded diary; copies taken
// out of the store own theirs, so they outlive the diary (the sanitizer build checks that).

#include "data/diary_reader.h"
#include "tests/data/diary_bytes.h"

#include <gtest/gtest.h>

#include <utility>

namespace tessaryn {
namespace {

using test::Bytes;

// A weekly entry with a memo, an alarm and two disabled dates, its repeat record, and an
// untimed entry cut short inside its alarm sound.
Bytes LoadedFixture()
{
    DiaryEntry weekly = test::Untimed(20000, "Caf\xE9 every Monday");
    weekly.ItemFlags = 0x02 | 0x04; // repeats, active, symbol, alarm and memo
    weekly.AlarmSound = std::string("SYS$AL01", 8);
    weekly.MemoText = "Bring the \xE9" "clairs";
    weekly.RepeatInfo.RepeatKind = kWeekly;
    weekly.RepeatInfo.RepeatEnd = kNoDate;
    weekly.RepeatInfo.RepeatDays = std::string("\x02\x00", 2);
    weekly.RepeatInfo.Exceptions = {20014, 20007}; // written last first
    Bytes file = test::Build({weekly});
    // Untimed entry, alarm flagged, text "Cut", then only three of the eight sound bytes.
    test::AddRecord(file, kUntimed, {0x20, 0x4E, 0xFF, 0xFF, 0x12, 'X', 0, 3, 'C', 'u', 't', 0, 0, 8, 'S', 'Y', 'S'});
    return file;
}

TEST(LoadedDiary, LoadedTextsAreViewsThatCopiesTakeOver)
{
    DiaryEntry copy;
    {
        ParsedDiary diary = test::ParseOk(LoadedFixture());
        ASSERT_GE(diary.Entries.size(), 3u);
        const DiaryEntry &weekly = diary.Entries[0];
        EXPECT_FALSE(weekly.ItemText.owns());
        EXPECT_FALSE(weekly.MemoText.owns());
        EXPECT_FALSE(weekly.RepeatInfo.Exceptions.owns());
        // The entry holds the repeat record's rule and dates, as the record reads.
        const RepeatBlock repeat = diary.RepeatRecords[0];
        EXPECT_EQ(weekly.RepeatInfo, repeat);
        EXPECT_EQ(weekly.ItemText, "Caf\xE9 every Monday");
        EXPECT_EQ(weekly.MemoText, "Bring the \xE9" "clairs");

        // A sound cut short by the record's end is padded with 0xFF.
        const DiaryEntry &cut = diary.Entries[1];
        EXPECT_EQ(cut.ItemText, "Cut");
        EXPECT_EQ(cut.AlarmSound, std::string("SYS\xFF\xFF\xFF\xFF\xFF", 8));

        copy = weekly;
        EXPECT_TRUE(copy.ItemText.owns());
        EXPECT_TRUE(copy.RepeatInfo.Exceptions.owns());
        EXPECT_EQ(copy, weekly);
    }
    // The diary and its image are gone; the copy still reads.
    EXPECT_EQ(copy.ItemText, "Caf\xE9 every Monday");
    EXPECT_EQ(copy.RepeatInfo.Exceptions, (std::vector<std::uint16_t>{20007, 20014}));
}

TEST(LoadedDiary, ChangingABorrowedFieldLeavesTheLoadedDiaryAlone)
{
    ParsedDiary diary = test::ParseOk(LoadedFixture());
    DiaryEntry weekly = diary.Entries[0];
    const RepeatBlock &record = diary.RepeatRecords[0];

    weekly.RepeatInfo.Exceptions.push_back(20021);
    weekly.ItemText = "Tea";
    EXPECT_EQ(weekly.RepeatInfo.Exceptions, (std::vector<std::uint16_t>{20007, 20014, 20021}));
    EXPECT_EQ(record.Exceptions, (std::vector<std::uint16_t>{20007, 20014}));
    EXPECT_EQ(weekly.ItemText, "Tea");

    // A read borrows: no text is copied until something changes it.
    const DiaryEntry read = diary.Entries[1];
    EXPECT_EQ(read.ItemText, "Cut");
    EXPECT_FALSE(read.ItemText.owns());
    EXPECT_TRUE(OwnedCopy(read).ItemText.owns());
}

TEST(LoadedDiary, StoreKeepsTheLoadedDiaryOfItsRecords)
{
    DiaryStore store;
    InstallDiary(store, test::ParseOk(LoadedFixture()));
    // An owned copy outlives the table it was read from.
    const DiaryEntry kept = OwnedCopy(store.Entries[0]);
    ParsedDiary other = test::ParseOk(test::Build({test::Untimed(20001, "Other")}));
    InstallDiary(store, std::move(other));
    EXPECT_EQ(store.Entries[0].ItemText, "Other");
    EXPECT_EQ(kept.MemoText, "Bring the \xE9" "clairs");
    EXPECT_EQ(test::ParseOk(test::Build({kept})).Entries[0].ItemText, kept.ItemText);
}

// A walk finds each record's repeat record from where it stood, a read by place searches them
// all: both read the same, whether the walk starts at the top or midway, reads a record twice,
// or passes a repeating entry that has no repeat record.
// A list's read of a record's type, start time, text and disabled dates gives what the full
// read does, for records of every type, records cut short anywhere, and a record written since
// the load.
TEST(LoadedDiary, LineFieldsAreWhatTheRecordSays)
{
    DiaryEntry timed = test::Untimed(20000, "Dentist");
    timed.ItemType = kTimed;
    timed.StartTime = 9 * 60 + 30;
    timed.Duration = 45;
    DiaryEntry anniversary = test::Untimed(20001, "Anna's birthday");
    anniversary.ItemType = kAnniversary;
    anniversary.AnniBaseYear = 1990;
    DiaryEntry todo = test::Untimed(20002, "Buy pr\xE9sents");
    todo.ItemType = kTodo;
    todo.DueDate = 20003;
    // The fixture's weekly entry with its repeat record first, then one record of each other type.
    Bytes file = LoadedFixture();
    const Bytes rest = test::Build({timed, anniversary, todo});
    file.insert(file.end(), rest.begin() + kHeaderSize, rest.end());
    auto same = [](const EntryTable &entries, const std::string &what) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const DiaryEntry e = entries[i];
            const RecordLineFields fields = entries.LineFields(i);
            EXPECT_EQ(fields.ItemType, e.ItemType) << what << ", record " << i;
            EXPECT_EQ(fields.StartTime, e.StartTime) << what << ", record " << i;
            EXPECT_EQ(fields.ItemText, std::string_view(e.ItemText)) << what << ", record " << i;
            const std::span<const std::uint16_t> dates = entries.DisabledDates(i);
            EXPECT_TRUE(std::equal(dates.begin(), dates.end(), e.RepeatInfo.Exceptions.begin(), e.RepeatInfo.Exceptions.end()))
                << what << ", record " << i;
        }
    };
    for (std::size_t size = kHeaderSize; size <= file.size(); ++size)
        same(test::ParseOk(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size))).Entries,
             "cut at " + std::to_string(size));
    ParsedDiary diary = test::ParseOk(file);
    ASSERT_EQ(diary.Entries.DisabledDates(0).size(), 2u);
    std::size_t dentist = 0;
    while (dentist < diary.Entries.size() && diary.Entries.LineFields(dentist).ItemText != "Dentist")
        ++dentist;
    ASSERT_LT(dentist, diary.Entries.size());
    ASSERT_EQ(diary.Entries.LineFields(dentist).StartTime, 9 * 60 + 30);
    for (const std::size_t i : {std::size_t{0}, dentist}) {
        DiaryEntry changed = OwnedCopy(diary.Entries[i]);
        changed.ItemText = "changed";
        changed.RepeatInfo.Exceptions.push_back(20021);
        diary.Entries.Replace(i, changed);
    }
    same(diary.Entries, "after a write");
}

TEST(LoadedDiary, AWalkReadsEachRecordAsAReadByPlace)
{
    auto weekly = [](std::uint16_t date, std::uint16_t disabled) {
        DiaryEntry e = test::Untimed(date, "Weekly");
        e.ItemFlags &= ~0x01;
        e.RepeatInfo.RepeatKind = kWeekly;
        e.RepeatInfo.RepeatEnd = kNoDate;
        e.RepeatInfo.RepeatDays = std::string("\x02\x00", 2);
        e.RepeatInfo.Exceptions = {disabled};
        return e;
    };
    Bytes file = test::Build({weekly(20000, 20007), test::Untimed(20001, "Once"), weekly(20002, 20009),
                              weekly(20003, 20010), weekly(20004, 20011)});
    // The second repeat record becomes an unused record: its entry repeats without one.
    int repeats = 0;
    for (std::size_t at = kHeaderSize; at + 1 < file.size(); at += 2 + ((file[at] | (file[at + 1] << 8)) & 0x0FFF))
        if ((file[at + 1] >> 4) == kRepeatRecord && ++repeats == 2)
            file[at + 1] |= 0xF0;
    const ParsedDiary diary = test::ParseOk(file);
    ASSERT_TRUE(diary.Entries[2].RepeatInfo.Exceptions.empty());
    ASSERT_EQ(diary.Entries[3].RepeatInfo.Exceptions[0], 20010);

    for (std::size_t from : {0, 2, 3, 4}) {
        for (auto it = EntryTable::const_iterator(&diary.Entries, from); it != diary.Entries.end(); ++it) {
            EXPECT_EQ(*it, diary.Entries[it.Index()]) << "from " << from << ", record " << it.Index();
            EXPECT_EQ(*it, diary.Entries[it.Index()]) << "again, from " << from << ", record " << it.Index();
        }
    }
}

} // namespace
} // namespace tessaryn
