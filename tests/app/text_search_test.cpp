// The find search, one find-next at a time: both directions, the match options, the ends it
// stops at, and a position left over from a longer file.

#include "app/text_search.h"

#include <gtest/gtest.h>

#include <optional>

namespace tessaryn::app {
namespace {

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
        int position = row.start;
        EXPECT_EQ(FindNext(Entries(), position, row.options), row.match) << row.name;
        EXPECT_EQ(position, row.positionAfter) << row.name;
    }
}

TEST(FindNext, RunsTowardsOneEndAndNeverWraps)
{
    const FindOptions up = Find("dentist", false);
    int position = FindStartPosition(Entries(), up.Down);
    EXPECT_EQ(FindNext(Entries(), position, up), 0u);
    EXPECT_EQ(FindNext(Entries(), position, up), 4u);
    EXPECT_EQ(FindNext(Entries(), position, up), std::nullopt);
    EXPECT_EQ(FindNext(Entries(), position, up), std::nullopt);
    // A change of direction searches the records again.
    const FindOptions down = Find("dentist", true);
    EXPECT_EQ(FindNext(Entries(), position, down), 4u);
    EXPECT_EQ(FindNext(Entries(), position, down), 0u);
    EXPECT_EQ(FindNext(Entries(), position, down), std::nullopt);
}

TEST(FindNext, EmptyStoreFindsNothing)
{
    const std::vector<DiaryEntry> none;
    for (const bool down : {true, false}) {
        int position = FindStartPosition(none, down);
        EXPECT_EQ(FindNext(none, position, Find("x", down)), std::nullopt);
        EXPECT_EQ(FindNext(none, position, Find("x", down)), std::nullopt);
    }
    const std::vector<DiaryEntry> justTheFreshSlot(1);
    int position = 0;
    EXPECT_EQ(FindNext(justTheFreshSlot, position, Find("x", false)), std::nullopt);
    EXPECT_EQ(position, 0);
}

} // namespace
} // namespace tessaryn::app
