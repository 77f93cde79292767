#pragma once
// What a loaded diary's records are read from: the file image itself (its texts translated to
// Windows-1252 where they stand), the disabled dates, which the file does not align, and
// where each repeat record is. The store decodes a record from it when it is first asked for,
// so a diary nobody looks at costs little more than its file.

#include "data/diary_types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tessaryn {

struct DiaryArena {
    // A repeat record of the file: where its record word is and where its dates start in Dates.
    struct Repeat {
        std::uint32_t Offset = 0;
        std::uint32_t DatesAt = 0;
    };
    // A repeating entry and the repeat record that belongs to it (the latest in the file).
    struct RepeatLink {
        std::uint32_t Record = 0; // the entry's index in the store
        Repeat Of;
    };

    std::vector<std::uint8_t> Image;
    std::unique_ptr<std::uint16_t[]> Dates;
    std::vector<Repeat> Repeats;        // every repeat record, in file order
    std::vector<RepeatLink> RepeatLinks; // ascending by Record
};

// The record whose word is at `offset` of the image, as the store holds it at `index`: an
// entry with its repeat block attached, or a record of types 6..14 with its data in MemoText.
// Texts and dates are views into the arena.
DiaryEntry DecodeLoadedRecord(const DiaryArena &arena, std::uint32_t offset, std::uint32_t index);
// One repeat record of the file.
RepeatBlock DecodeLoadedRepeat(const DiaryArena &arena, const DiaryArena::Repeat &repeat);

} // namespace tessaryn
