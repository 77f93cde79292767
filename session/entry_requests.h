#pragma once
// What a view asks of the entry editor to open: the entry a line or mark stands for. (A new
// entry is asked for by its EntryKind.) The views send it and the editor takes it; the
// composition root connects the two.

#include <cstdint>

namespace tessaryn::session {

// The entry behind an opened line: its record in the store, and the file's item type the record
// had when the view listed it (0 when there was none, which opens nothing).
struct OpenedEntry {
    int Record = -1;
    std::uint8_t ItemType = 0;

    bool operator==(const OpenedEntry &) const = default;
};

} // namespace tessaryn::session
