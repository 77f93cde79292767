// The find search, one find-next at a time: both directions, the match options, the ends it
// stops at, and a position left over from a longer file.

#include "app/text_search.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace tessaryn::app {
namespace {

using namespace std::string_literals;

DiaryEntry Record(std::uint8_t type, const char *text, const char *memo = "")
{
    DiaryEntry record;
    record.ItemType = type;
    record.ItemText = text;
    record.MemoText = memo;
    return record;
}

// 0..5; the last index is 5.
const std::vector<DiaryEntry> &Entries()
{
    static const std::vector<DiaryEntry> entries{
        Record(kUntimed, "Dentist at noon"),
        Record(kEmptySlot, "dentist"), // an erased entry's old text
        Record(kTimed, "cars and car"),
        Record(7, "", "dentist"), // another record of the file, kept whole
        Record(kTodo, "Call the Dentist", "wash"),
        Record(kAnniversary, "car caf\xE9"),
    };
    return entries;
}

FindOptions Find(const char *text, bool down, bool matchCase = false, bool wholeWord = false)
{
    return {text, matchCase, wholeWord, down};
}

// The record a find-next stopped at, or nothing.
std::optional<std::size_t> RecordOf(const std::optional<FindMatch> &match)
{
    return match ? std::optional<std::size_t>(match->Record) : std::nullopt;
}

TEST(FindStartPosition, IsTheEndTheDirectionStartsFrom)
{
    EXPECT_EQ(FindStartPosition(Entries(), true), 5);
    EXPECT_EQ(FindStartPosition(Entries(), false), 0);
}

TEST(FindNext, OneStep)
{
    constexpr bool kDown = true, kUp = false, kCase = true, kWord = true;
    struct Row {
        const char *name;
        int start;
        FindOptions options;
        std::optional<std::size_t> match;
        int positionAfter;
    };
    const Row rows[] = {
        {"up, on the start record", 0, Find("dentist", kUp), 0, 1},
        {"up passes the empty slot and the raw record", 1, Find("dentist", kUp), 4, 5},
        {"up from the last record, nothing there", 5, Find("dentist", kUp), std::nullopt, 5},
        {"down from the last record", 5, Find("dentist", kDown), 4, 3},
        {"down reaches record 0", 3, Find("dentist", kDown), 0, -1},
        {"down past record 0 finds nothing", -1, Find("dentist", kDown), std::nullopt, 0},
        {"down on record 0 examines it", 0, Find("dentist", kDown), 0, -1},
        {"up past the last record finds nothing", 6, Find("dentist", kUp), std::nullopt, 5},
        {"up after a down search left the array steps back in", -1, Find("dentist", kUp), 0, 1},
        {"down after an up search left the array steps back in", 6, Find("dentist", kDown), 4, 3},
        {"case: exact only", 1, Find("Dentist", kUp, kCase), 4, 5},
        {"case: other case does not match", 0, Find("dENTIST", kUp, kCase), std::nullopt, 5},
        {"no case: a-z compare upper-cased", 0, Find("dENTIST", kUp), 0, 1},
        {"no case: other letters keep their case", 0, Find("CAF\xC9", kUp), std::nullopt, 5},
        {"no case: same accented letter", 0, Find("CAF\xE9", kUp), 5, 6},
        {"word: only the first occurrence counts", 4, Find("car", kDown, false, kWord), std::nullopt, 0},
        {"word: at the start, space after", 0, Find("car", kUp, false, kWord), 5, 6},
        {"word: at the end, space before", 1, Find("dentist", kUp, false, kWord), 4, 5},
        {"word: spaces both sides", 0, Find("at", kDown, false, kWord), 0, -1},
        {"word: part of a word", 0, Find("noo", kUp, false, kWord), std::nullopt, 5},
        {"no word: inside a word", 4, Find("car", kDown), 2, 1},
        {"memo is not searched", 0, Find("wash", kUp), std::nullopt, 5},
        {"empty text, up", 2, Find("", kUp), std::nullopt, 5},
        {"empty text, down", 2, Find("", kDown), std::nullopt, 0},
        {"beyond the end of a shorter file, up: from record 0", 40, Find("dentist", kUp), 0, 1},
        {"beyond the end of a shorter file, down: from the last", 40, Find("dentist", kDown), 4, 3},
    };
    for (const Row &row : rows) {
        FindPosition position{row.start};
        EXPECT_EQ(RecordOf(FindNext(Entries(), position, row.options)), row.match) << row.name;
        EXPECT_EQ(position.Record, row.positionAfter) << row.name;
    }
}

TEST(FindNext, RunsTowardsOneEndAndNeverWraps)
{
    const FindOptions up = Find("dentist", false);
    FindPosition position{FindStartPosition(Entries(), up.Down)};
    EXPECT_EQ(RecordOf(FindNext(Entries(), position, up)), 0u);
    EXPECT_EQ(RecordOf(FindNext(Entries(), position, up)), 4u);
    EXPECT_EQ(FindNext(Entries(), position, up), std::nullopt);
    EXPECT_EQ(FindNext(Entries(), position, up), std::nullopt);
    // A change of direction searches the records again.
    const FindOptions down = Find("dentist", true);
    EXPECT_EQ(RecordOf(FindNext(Entries(), position, down)), 4u);
    EXPECT_EQ(RecordOf(FindNext(Entries(), position, down)), 0u);
    EXPECT_EQ(FindNext(Entries(), position, down), std::nullopt);
}

TEST(FindNext, EmptyStoreFindsNothing)
{
    const std::vector<DiaryEntry> none;
    for (const bool down : {true, false}) {
        FindPosition position{FindStartPosition(none, down)};
        EXPECT_EQ(FindNext(none, position, Find("x", down)), std::nullopt);
        EXPECT_EQ(FindNext(none, position, Find("x", down)), std::nullopt);
    }
    const std::vector<DiaryEntry> justTheFreshSlot(1);
    FindPosition position;
    EXPECT_EQ(FindNext(justTheFreshSlot, position, Find("x", false)), std::nullopt);
    EXPECT_EQ(position.Record, 0);
}

// A stored memo: the 14-character header (an emphasis table of no entries) and the body.
std::string Memo(std::string_view body) { return std::string(14, '\0') + std::string(body); }

DiaryEntry WithMemo(std::uint8_t type, const char *text, std::string_view body, std::uint8_t flags = 0)
{
    DiaryEntry record = Record(type, text);
    const std::string memo = Memo(body);
    record.MemoText = memo;
    record.ItemFlags = flags;
    return record;
}

// 0..5. "contract" is in memos 0 and 1 and in text 1; the others must never be found.
const std::vector<DiaryEntry> &MemoEntries()
{
    using namespace std::string_view_literals;
    static const std::vector<DiaryEntry> entries{
        WithMemo(kUntimed, "Lunch with Mia", "Bring the\0Contract\0"sv),
        WithMemo(kTimed, "Contract review", "contracts, then the contract"sv),
        WithMemo(kEmptySlot, "contract", "contract"sv),            // an erased entry
        WithMemo(7, "", "contract"sv),                             // another record, kept whole
        WithMemo(kTodo, "Call the bank", "contract"sv, 16),        // no memo: old bytes only
        WithMemo(kAnniversary, "Wedding", ""sv),
    };
    return entries;
}

TEST(MemoShownText, TheLinesAsTheMemoWindowShowsThem)
{
    using namespace std::string_view_literals;
    struct Row {
        const char *name;
        std::string memo;
        std::string shown;
    };
    const Row rows[] = {
        {"nothing stored", "", ""},
        {"shorter than its header", "\0\0\0abc"s, ""},
        {"the header alone", Memo(""), ""},
        {"one line without an end", Memo("milk"), "milk"},
        {"lines joined by one break, no empty last line", Memo("milk\0eggs\0"sv), "milk\neggs"},
        {"an empty line inside", Memo("a\0\0b\0"sv), "a\n\nb"},
        {"CR LF inside a line is one break", Memo("a\r\nb"), "a\nb"},
        {"a lone CR is a break", Memo("a\rb"), "a\nb"},
        {"the emphasis table is not text", std::string("\0\0\x06", 3) + std::string(11, '\0') + "bold" +
                                               std::string("\x04\0BTBB", 6), "bold"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(MemoShownText(row.memo), row.shown) << row.name;
}

TEST(FindNext, MemosAreSearchedAfterEachText)
{
    FindOptions up = Find("contract", false);
    up.SearchMemos = true;
    FindPosition position{FindStartPosition(MemoEntries(), up.Down)};
    using enum MatchPlace;
    EXPECT_EQ(FindNext(MemoEntries(), position, up), (FindMatch{0, Memo, 10, 8})) << "on the memo's second line";
    EXPECT_EQ(FindNext(MemoEntries(), position, up), (FindMatch{1, Text, 0, 8}));
    EXPECT_EQ(FindNext(MemoEntries(), position, up), (FindMatch{1, Memo, 0, 8})) << "the same record's memo next";
    EXPECT_EQ(FindNext(MemoEntries(), position, up), std::nullopt);

    FindOptions down = up;
    down.Down = true;
    position = {FindStartPosition(MemoEntries(), true)};
    EXPECT_EQ(FindNext(MemoEntries(), position, down), (FindMatch{1, Text, 0, 8}));
    EXPECT_EQ(FindNext(MemoEntries(), position, down), (FindMatch{1, Memo, 0, 8}));
    EXPECT_EQ(FindNext(MemoEntries(), position, down), (FindMatch{0, Memo, 10, 8}));
    EXPECT_EQ(FindNext(MemoEntries(), position, down), std::nullopt);

    // Without the option a word only in a memo is not there.
    position = {0};
    EXPECT_EQ(FindNext(MemoEntries(), position, Find("bring", false)), std::nullopt);
    position = {0};
    up.Text = "bring";
    EXPECT_EQ(FindNext(MemoEntries(), position, up), (FindMatch{0, Memo, 0, 5}));
}

TEST(FindNext, WholeWordInAMemoTakesTheFirstWholeOne)
{
    FindOptions options = Find("contract", false, false, true);
    options.SearchMemos = true;
    FindPosition position{1};
    // The text "Contract review" holds it first; in the memo "contracts" is passed over.
    EXPECT_EQ(FindNext(MemoEntries(), position, options), (FindMatch{1, MatchPlace::Text, 0, 8}));
    EXPECT_EQ(FindNext(MemoEntries(), position, options), (FindMatch{1, MatchPlace::Memo, 20, 8}));
    // A line break ends a word as a space does.
    position = {0};
    EXPECT_EQ(FindNext(MemoEntries(), position, options), (FindMatch{0, MatchPlace::Memo, 10, 8}));
    options.MatchCase = true;
    position = {0};
    EXPECT_EQ(FindNext(MemoEntries(), position, options), (FindMatch{1, MatchPlace::Memo, 20, 8}));
}

TEST(FindAll, ListsTextsAndMemosInTheDiarysOrder)
{
    FindOptions options = Find("contract", true); // the direction does not matter
    using enum MatchPlace;
    EXPECT_EQ(FindAll(MemoEntries(), options), (std::vector<FindMatch>{{1, Text, 0, 8}}));
    options.SearchMemos = true;
    EXPECT_EQ(FindAll(MemoEntries(), options),
              (std::vector<FindMatch>{{0, Memo, 10, 8}, {1, Text, 0, 8}, {1, Memo, 0, 8}}));
    options.Text.clear();
    EXPECT_TRUE(FindAll(MemoEntries(), options).empty());
}

} // namespace
} // namespace tessaryn::app
