// Writing a loaded diary copies the records that still stand in the file as the writer writes
// them; every file, edited or not, must come out in the bytes a full re-encode gives.

#include "data/diary_reader.h"
#include "data/diary_writer.h"
#include "diary_bytes.h"
#include "random_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace tessaryn {
namespace {

using test::AddRecord;
using test::Bytes;

// The two ways of writing `entries` give the same bytes (or refuse alike).
testing::AssertionResult SameBothWays(const EntryTable &entries)
{
    const BuildResult copied = BuildDiaryImage(entries, LoadedRecords::Copy);
    const BuildResult encoded = BuildDiaryImage(entries, LoadedRecords::Reencode);
    if (copied.Error.has_value() != encoded.Error.has_value())
        return testing::AssertionFailure() << "only one way refuses the write";
    if (copied.Bytes == encoded.Bytes)
        return testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < copied.Bytes.size() && at < encoded.Bytes.size() && copied.Bytes[at] == encoded.Bytes[at])
        ++at;
    return testing::AssertionFailure() << "the copy differs at byte " << at << " of " << encoded.Bytes.size()
                                       << " (copied " << copied.Bytes.size() << " bytes)";
}

std::size_t Count(const RecordBits &bits, const EntryTable &entries)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        count += bits[i];
    return count;
}
std::size_t CountAsWritten(const ParsedDiary &diary) { return Count(diary.Entries.Loaded()->AsWritten, diary.Entries); }

Bytes ReadFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first entry of the table, or nothing.
std::optional<std::size_t> FirstEntry(const EntryTable &entries)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].IsEntry())
            return i;
    return std::nullopt;
}

// Edits after a load, each changing where the records after it land in the written image.
struct Edit {
    const char *name;
    std::function<void(EntryTable &)> apply;
};

const std::vector<Edit> &Edits()
{
    static const std::vector<Edit> edits{
        {"as loaded", [](EntryTable &) {}},
        {"first entry's text made longer",
         [](EntryTable &t) {
             if (const auto i = FirstEntry(t)) {
                 DiaryEntry e = OwnedCopy(t[*i]);
                 e.ItemText = e.ItemText.str() + " and a good deal more";
                 t.Replace(*i, e);
             }
         }},
        {"first entry erased",
         [](EntryTable &t) {
             if (const auto i = FirstEntry(t))
                 t.Replace(*i, DiaryEntry{});
         }},
        {"first record replaced by an equal copy", [](EntryTable &t) { t.Replace(0, OwnedCopy(t[0])); }},
        {"cut to half its records", [](EntryTable &t) { t.Truncate(t.size() / 2); }},
        {"an entry appended", [](EntryTable &t) { t.Append(test::Untimed(20000, "appended")); }},
    };
    return edits;
}

TEST(LoadedWrite, SampleAndCorpusFilesWriteTheSameBothWaysAfterEachEdit)
{
    std::vector<std::filesystem::path> files{TESSARYN_SOURCE_DIR "/examples/sample.ivr"};
    for (const auto &entry : std::filesystem::directory_iterator(TESSARYN_SOURCE_DIR "/tests/fixtures/fuzz_corpus"))
        files.push_back(entry.path());
    ASSERT_GT(files.size(), 10u);
    for (const auto &file : files) {
        const Bytes bytes = ReadFile(file);
        ASSERT_FALSE(bytes.empty()) << file;
        for (const Edit &edit : Edits()) {
            ParseResult parsed = ParseDiary(bytes);
            if (parsed.Status != ParseStatus::Ok)
                continue;
            edit.apply(parsed.Diary.Entries);
            EXPECT_TRUE(SameBothWays(parsed.Diary.Entries)) << file.filename() << ", " << edit.name;
        }
    }
}

TEST(LoadedWrite, EveryRecordOfADiaryThisWriterWroteIsCopied)
{
    const ParsedDiary sample = test::ParseOk(ReadFile(TESSARYN_SOURCE_DIR "/examples/sample.ivr"));
    // Every slot but the trailing empty one is a record the writer wrote, and each but the
    // last is followed by the next: the whole file is one run.
    test::RandomStore random(4711);
    const ParsedDiary diary = test::ParseOk(test::Build(random.Make(40)));
    for (const ParsedDiary *d : {&sample, &diary}) {
        EXPECT_EQ(CountAsWritten(*d), d->Entries.size() - 1);
        EXPECT_EQ(Count(d->Entries.Loaded()->NextFollowsDirectly, d->Entries), d->Entries.size() - 2);
        EXPECT_TRUE(SameBothWays(d->Entries));
    }
}

// Untimed entry data: date 10000, no slot, `flags`, symbol 'X', plain style, the text, then `rest`.
Bytes EntryData(std::uint8_t flags, const std::string &text, const Bytes &rest = {})
{
    Bytes d{0x10, 0x27, 0xFF, 0xFF, flags, 'X', 0x00, static_cast<std::uint8_t>(text.size())};
    for (const char c : text)
        d.push_back(static_cast<std::uint8_t>(c));
    d.insert(d.end(), rest.begin(), rest.end());
    return d;
}

// A weekly repeat record (Mondays) for an untimed entry at `owner`, then `rest` (its dates).
Bytes RepeatData(std::uint32_t owner, const Bytes &rest = {})
{
    Bytes d{0x01, 0x00, 0xFF, 0xFF, kUntimed, 0x02, 0x00};
    for (int i = 0; i < 4; ++i)
        d.push_back(static_cast<std::uint8_t>(owner >> (8 * i)));
    d.insert(d.end(), rest.begin(), rest.end());
    return d;
}

constexpr std::uint8_t kPlain = 0x1B;     // active; no repeat, alarm or memo
constexpr std::uint8_t kRepeating = 0x1A; // active, repeating; no alarm or memo
constexpr std::uint32_t kFirst = 32;      // where the first record's word is
const Bytes kThreeDates{0x6E, 0x27, 0x75, 0x27, 0x7C, 0x27};

TEST(LoadedWrite, ARecordIsCopiedExactlyWhenItStandsAsTheWriterWritesIt)
{
    enum Place { Followed, NotFollowed, EndsTheFile };
    struct Case {
        const char *name;
        std::function<void(Bytes &)> records; // appended after the header
        bool copied;                          // whether the first record stands as written
        Place next;                           // whether the next record follows it directly
        std::function<void(Bytes &)> atTheEnd = {}; // appended after the records that follow
    };
    const std::vector<Case> cases{
        {"a plain entry", [](Bytes &f) { AddRecord(f, kUntimed, EntryData(kPlain, "Dentist")); }, true, Followed},
        {"texts above 0x7F and a memo",
         [](Bytes &f) { AddRecord(f, kUntimed, EntryData(0x0B, "Caf\x82", {5, 0, 'r', 0x82, 's', 'u', 'm'})); }, true,
         Followed},
        {"an alarm with its 8 sound bytes",
         [](Bytes &f) { AddRecord(f, kUntimed, EntryData(0x13, "Call", {0x3C, 0, 8, 'S', 'Y', 'S', '$', 'A', 'L', '0', '1'})); },
         true, Followed},
        {"an alarm whose sound length byte is not 8",
         [](Bytes &f) { AddRecord(f, kUntimed, EntryData(0x13, "Call", {0x3C, 0, 7, 'S', 'Y', 'S', '$', 'A', 'L', '0', '1'})); },
         false, Followed},
        {"bytes after the fields", [](Bytes &f) { AddRecord(f, kUntimed, EntryData(kPlain, "Dentist", {0xEE})); }, false,
         Followed},
        {"a text running past the record",
         [](Bytes &f) {
             Bytes d = EntryData(kPlain, "Dentist");
             d.pop_back();
             AddRecord(f, kUntimed, d);
         },
         false, Followed},
        {"cut short by the end of the file",
         [](Bytes &f) {
             AddRecord(f, kUntimed, EntryData(kPlain, "Dentist"));
             f.pop_back();
         },
         false, EndsTheFile},
        {"repeating, its repeat record after it with three dates",
         [](Bytes &f) {
             AddRecord(f, kUntimed, EntryData(kRepeating, "Gym"));
             AddRecord(f, kRepeatRecord, RepeatData(kFirst, kThreeDates));
         },
         true, Followed},
        {"repeating, its repeat record naming another entry type",
         [](Bytes &f) {
             AddRecord(f, kUntimed, EntryData(kRepeating, "Gym"));
             Bytes r = RepeatData(kFirst, kThreeDates);
             r[4] = kTodo;
             AddRecord(f, kRepeatRecord, r);
         },
         true, Followed},
        {"repeating, its repeat record before it and a stray one between",
         [](Bytes &f) {
             const std::uint32_t entryAt = kFirst + 2 + 17 + 2 + 11;
             AddRecord(f, kRepeatRecord, RepeatData(entryAt, kThreeDates));
             AddRecord(f, kRepeatRecord, RepeatData(7));
             AddRecord(f, kUntimed, EntryData(kRepeating, "Gym"));
         },
         true, NotFollowed},
        {"repeating, a stray repeat record after it and its own at the end",
         [](Bytes &f) {
             AddRecord(f, kUntimed, EntryData(kRepeating, "Gym"));
             AddRecord(f, kRepeatRecord, RepeatData(7, kThreeDates));
         },
         true, NotFollowed, [](Bytes &f) { AddRecord(f, kRepeatRecord, RepeatData(kFirst, kThreeDates)); }},
        {"repeating, its repeat record after it and a later one at the end",
         [](Bytes &f) {
             AddRecord(f, kUntimed, EntryData(kRepeating, "Gym"));
             AddRecord(f, kRepeatRecord, RepeatData(kFirst, kThreeDates));
         },
         true, NotFollowed, [](Bytes &f) { AddRecord(f, kRepeatRecord, RepeatData(kFirst, {0x6E, 0x27})); }},
        {"repeating without a repeat record",
         [](Bytes &f) { AddRecord(f, kUntimed, EntryData(kRepeating, "Gym")); }, false, NotFollowed},
        {"repeating, an odd byte after the dates",
         [](Bytes &f) {
             AddRecord(f, kUntimed, EntryData(kRepeating, "Gym"));
             Bytes r = RepeatData(kFirst, kThreeDates);
             r.push_back(0x01);
             AddRecord(f, kRepeatRecord, r);
         },
         false, Followed},
        {"repeating, the later of its two repeat records cut short by the end",
         [](Bytes &f) {
             AddRecord(f, kUntimed, EntryData(kRepeating, "Gym"));
             AddRecord(f, kRepeatRecord, RepeatData(kFirst, kThreeDates));
             AddRecord(f, kRepeatRecord, RepeatData(kFirst, kThreeDates));
             f.pop_back();
         },
         false, EndsTheFile},
        {"repeating, the earlier of its two repeat records cut short",
         [](Bytes &f) {
             AddRecord(f, kUntimed, EntryData(kRepeating, "Gym"));
             AddRecord(f, kRepeatRecord, RepeatData(kFirst, {0x6E}));
             AddRecord(f, kRepeatRecord, RepeatData(kFirst, kThreeDates));
         },
         true, NotFollowed},
        {"a to-do list name", [](Bytes &f) { AddRecord(f, kTodoListNameRecord, {0, 1, 'W', 'o', 'r', 'k'}); }, true,
         Followed},
        {"a to-do list name cut short by the end",
         [](Bytes &f) {
             AddRecord(f, kTodoListNameRecord, {0, 1, 'W', 'o', 'r', 'k'});
             f.pop_back();
         },
         false, EndsTheFile},
    };
    for (const Case &c : cases) {
        Bytes file = test::Header();
        c.records(file);
        if (c.next != EndsTheFile) {
            // A repeating entry, then records the writer drops (a record of type 0, an unused
            // type) and a plain entry: the entries land elsewhere in the written image when
            // the first record is not copied, and are still copied.
            const auto after = static_cast<std::uint32_t>(file.size());
            AddRecord(file, kUntimed, EntryData(kRepeating, "after"));
            AddRecord(file, kRepeatRecord, RepeatData(after, kThreeDates));
            AddRecord(file, kEmptySlot, {});
            AddRecord(file, 15, {1, 2});
            AddRecord(file, kUntimed, EntryData(kPlain, "last"));
        }
        if (c.atTheEnd)
            c.atTheEnd(file);
        const ParsedDiary diary = test::ParseOk(file);
        const LoadedDiary &loaded = *diary.Entries.Loaded();
        EXPECT_EQ(loaded.AsWritten[0], c.copied) << c.name;
        EXPECT_EQ(loaded.NextFollowsDirectly[0], c.next == Followed) << c.name;
        if (c.next != EndsTheFile) {
            EXPECT_TRUE(loaded.AsWritten[1] && loaded.AsWritten[2]) << c.name;
            EXPECT_FALSE(loaded.NextFollowsDirectly[1]) << c.name;
        }
        EXPECT_TRUE(SameBothWays(diary.Entries)) << c.name;
    }
}

// Random diaries damaged a few bytes at a time and cut at random: whatever the reader makes
// of them, and after an edit, copying gives what re-encoding gives.
TEST(LoadedWrite, DamagedRandomDiariesWriteTheSameBothWays)
{
    test::RandomStore random(20261225);
    std::mt19937 rng(99);
    std::size_t copied = 0;
    for (int round = 0; round < 1500; ++round) {
        Bytes file = test::Build(random.Make(1 + round % 16));
        for (unsigned flips = rng() % 4; flips > 0; --flips)
            file[test::Header().size() + rng() % (file.size() - test::Header().size())] ^= static_cast<std::uint8_t>(1U << (rng() % 8));
        if (rng() % 3 == 0)
            file.resize(32 + rng() % (file.size() - 31));
        ParsedDiary diary = test::ParseOk(file);
        copied += CountAsWritten(diary);
        ASSERT_TRUE(SameBothWays(diary.Entries)) << "round " << round;
        const Edit &edit = Edits()[rng() % Edits().size()];
        edit.apply(diary.Entries);
        ASSERT_TRUE(SameBothWays(diary.Entries)) << "round " << round << ", " << edit.name;
    }
    // Most records survive a few flipped bits, so most are copied.
    EXPECT_GT(copied, 5000u);
}

} // namespace
} // namespace tessaryn
