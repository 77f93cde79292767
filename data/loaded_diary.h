#pragma once
// What a loaded diary's records are read from: the file image itself (its texts translated to
// Windows-1252 where they stand), the disabled dates, which the file does not align, and
// where each repeat record is. The store decodes a record from it when it is first asked for,
// so a diary nobody looks at costs little more than its file.

#include "data/diary_types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tessaryn {

// One bit for each record of the store, by index; a bit never set reads false.
class RecordBits {
public:
    bool operator[](std::size_t index) const
    {
        return index / 64 < words_.size() && ((words_[index / 64] >> (index % 64)) & 1U) != 0;
    }
    void Set(std::size_t index)
    {
        if (words_.size() <= index / 64)
            words_.resize(index / 64 + 1);
        words_[index / 64] |= std::uint64_t{1} << (index % 64);
    }
    void Clear(std::size_t index)
    {
        if (index / 64 < words_.size())
            words_[index / 64] &= ~(std::uint64_t{1} << (index % 64));
    }

private:
    std::vector<std::uint64_t> words_;
};

struct LoadedDiary {
    // A repeating entry and the repeat record that belongs to it (the latest in the file):
    // where the repeat record's word is and where its dates start in Dates.
    struct RepeatLink {
        std::uint32_t Record = 0; // the entry's index in the store
        std::uint32_t Offset = 0;
        std::uint32_t DatesAt = 0;
    };

    std::vector<std::uint8_t> Image;
    std::unique_ptr<std::uint16_t[]> Dates;
    std::vector<std::uint32_t> Repeats;  // where every repeat record's word is, in file order
    std::vector<RepeatLink> RepeatLinks; // ascending by Record
    std::size_t EntriesWithText = 0;     // entries (types 1..4) whose text is not empty
    // The records of the store that stand in the image exactly as the writer writes them back,
    // all but what the writer sets anew: their texts, which stand translated (those of the
    // records in Translated), and, of a repeat record, the owner, the entry type and the order
    // of the dates. A repeating entry stands so only with its repeat record (its link).
    RecordBits AsWritten;
    // The entries whose text or memo held a byte above 0x7F, and so stand changed by the
    // translation; the texts of the others are ASCII, the same in both code pages.
    RecordBits Translated;
    // The records after which the image holds the store's next record directly: nothing lies
    // between but, after a repeating entry, its own repeat record (its link).
    RecordBits NextFollowsDirectly;
};

// The record whose word is at `offset` of the image, as the store holds it at `index`: an
// entry with its repeat block attached, or a record of types 6..14 with its data in MemoText.
// Texts and dates are views into the loaded diary. `walk`, when given, is where a walk in ascending
// order of index stood in RepeatLinks: the search starts there and leaves it at this record's
// place, so a walk over every record finds each link in a step. Any value is safe.
DiaryEntry DecodeLoadedRecord(const LoadedDiary &loaded, std::uint32_t offset, std::uint32_t index,
                              std::size_t *walk = nullptr);
// The fields a sorted list orders a record's line by, read alone: what DecodeLoadedRecord
// gives for them.
RecordLineFields DecodeLoadedLineFields(const LoadedDiary &loaded, std::uint32_t offset);
// The disabled dates of the record at `offset`, the store's record `index`, read alone: what
// DecodeLoadedRecord gives for them, a view into the loaded diary.
std::span<const std::uint16_t> DecodeLoadedDisabledDates(const LoadedDiary &loaded, std::uint32_t offset,
                                                        std::uint32_t index);
// The repeat record whose word is at `offset`; its dates are its own copy.
RepeatBlock DecodeLoadedRepeat(const LoadedDiary &loaded, std::uint32_t offset);

} // namespace tessaryn
