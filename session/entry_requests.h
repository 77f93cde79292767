#pragma once
// What a view asks of the editor: to open the entry a line or mark stands for (a new entry is
// asked for by its EntryKind), to move or copy it to another day, to erase it, to paste a copied
// entry. The views send these and the editor takes them; the composition root connects the two.

#include "data/diary_types.h"

#include <cstdint>

namespace tessaryn::session {

// The entry behind an opened line: its record in the store, and the file's item type the record
// had when the view listed it (0 when there was none, which opens nothing).
struct OpenedEntry {
    int Record = -1;
    std::uint8_t ItemType = 0;

    bool operator==(const OpenedEntry &) const = default;
};

// An entry's line or mark on a day, as a view listed it: the record, its item type then, and
// the day (a day number) the line stands on, which for a repeating entry names the occurrence.
struct EntryOnDay {
    int Record = -1;
    std::uint8_t ItemType = 0;
    std::uint16_t Day = 0;

    bool operator==(const EntryOnDay &) const = default;
};

// An entry dropped on another day: moved there, or copied there as a single entry.
struct EntryMove {
    EntryOnDay From;
    std::uint16_t To = 0; // a day number
    bool Copy = false;

    bool operator==(const EntryMove &) const = default;
};

// An entry from the clipboard, to be added as a single entry on the day `To`.
struct PastedEntry {
    DiaryEntry Entry;
    std::uint16_t To = 0;
};

} // namespace tessaryn::session
