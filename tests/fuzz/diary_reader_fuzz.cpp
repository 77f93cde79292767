// Fuzz target for the diary reader. Any byte string must parse without a fault, and a diary
// that parsed must come back the same after it is written and read again. The writer is
// allowed to change only what it is documented to change:
//  - FilePos and RepeatOwner: the offsets of the new image;
//  - RepeatEntryType: written as the owning entry's type;
//  - the order of the disabled dates: written last to first;
//  - records of types 0 and 15, and repeat records that belong to no entry: dropped, so the
//    trailing empty slots and the repeat record list may shrink.
// Everything else in a parsed store (texts of at most 255 bytes, 8-byte sounds, rule bytes
// by kind) is already in the shape the writer produces.

#include "data/diary_reader.h"
#include "data/diary_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

namespace tessaryn {
namespace {

[[noreturn]] void Fail(const char *what, std::size_t record)
{
    std::fprintf(stderr, "diary_reader_fuzz: %s (record %zu)\n", what, record);
    std::abort();
}

// The records a file contributes: the reader appends empty slots only at the end.
std::vector<DiaryEntry> Filled(const EntryTable &entries)
{
    std::vector<DiaryEntry> filled;
    for (const DiaryEntry &e : entries)
        if (e.ItemType != kEmptySlot)
            filled.push_back(e);
    return filled;
}

// A record with the fields a save may legitimately change set to fixed values.
DiaryEntry Comparable(DiaryEntry e)
{
    e.FilePos = 0;
    e.RepeatInfo.RepeatOwner = 0;
    e.RepeatInfo.RepeatEntryType = 0;
    std::sort(e.RepeatInfo.Exceptions.begin(), e.RepeatInfo.Exceptions.end());
    return e;
}

// A record read by its place is what a walk reads, and what a list reads of it is what the full
// read says; every repeat record reads.
void CheckReadings(const ParsedDiary &diary)
{
    for (auto it = diary.Entries.begin(); it != diary.Entries.end(); ++it) {
        const std::size_t i = it.Index();
        if (!(diary.Entries[i] == *it))
            Fail("record read by its place differs from the walk", i);
        const RecordLineFields fields = diary.Entries.LineFields(i);
        if (fields.ItemType != (*it).ItemType || fields.StartTime != (*it).StartTime ||
            fields.ItemText != std::string_view((*it).ItemText) ||
            !std::ranges::equal(diary.Entries.DisabledDates(i), (*it).RepeatInfo.Exceptions))
            Fail("a list's read of a record differs from the full read", i);
    }
    std::size_t dates = 0;
    for (const RepeatBlock &repeat : diary.RepeatRecords)
        dates += repeat.ExceptionCount();
    if (dates > diary.RepeatRecords.size() * 2048)
        Fail("repeat record holds more dates than fit", 0);
}

void CheckReparse(const ParsedDiary &first, const ParsedDiary &second)
{
    const std::vector<DiaryEntry> before = Filled(first.Entries);
    const std::vector<DiaryEntry> after = Filled(second.Entries);
    if (before.size() != after.size())
        Fail("record count changed", std::min(before.size(), after.size()));

    std::size_t repeating = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const DiaryEntry &e = after[i];
        if (Comparable(before[i]) != Comparable(e))
            Fail("record changed", i);
        if (e.IsEntry() && e.FilePos == 0)
            Fail("reloaded entry has no file position", i);
        if (e.Repeats()) {
            ++repeating;
            if (e.RepeatInfo.RepeatOwner != e.FilePos)
                Fail("repeat record not owned by its entry", i);
            if (e.RepeatInfo.RepeatEntryType != e.ItemType)
                Fail("repeat record type differs from its entry", i);
        }
    }

    // A written image has exactly one trailing empty slot and one repeat record per repeating
    // entry (plus the reader's trailing empty one).
    if (second.Entries.size() != after.size() + 1)
        Fail("written image has extra empty slots", after.size());
    if (second.RepeatRecords.size() != repeating + 1)
        Fail("written image has stray repeat records", repeating);

    // List names and defaults come from records written back byte for byte.
    if (first.TodoListNames != second.TodoListNames)
        Fail("to-do list names changed", 0);
    if (first.DefaultsLoaded != second.DefaultsLoaded || first.Defaults != second.Defaults)
        Fail("entry defaults changed", 0);
}

} // namespace
} // namespace tessaryn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tessaryn;
    const ParseResult first = ParseDiary(std::span<const std::uint8_t>(data, size));
    if (first.Status != ParseStatus::Ok)
        return 0;

    const BuildResult image = BuildDiaryImage(first.Diary.Entries);
    // Copying the loaded records through must give exactly what encoding them anew gives.
    const BuildResult encoded = BuildDiaryImage(first.Diary.Entries, LoadedRecords::Reencode);
    if (image.Error.has_value() != encoded.Error.has_value() || image.Bytes != encoded.Bytes)
        Fail("copied image differs from the one encoded anew", 0);
    if (image.Error)
        return 0; // a record that no longer fits the 12-bit length is refused, not a fault

    const ParseResult second = ParseDiary(image.Bytes);
    if (second.Status != ParseStatus::Ok)
        Fail("written image refused", 0);
    CheckReparse(first.Diary, second.Diary);
    CheckReadings(first.Diary);
    return 0;
}
