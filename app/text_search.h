#pragma once
// The Find command's search over the entry texts, one find-next at a time. The search never
// wraps: it stops at the end of the entries it runs towards, and only a change of direction
// searches them again.

#include "data/diary_types.h"
#include "data/entry_table.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tessaryn::app {

struct FindOptions {
    std::string Text; // Windows-1252
    bool MatchCase = false;
    bool WholeWord = false;
    bool Down = false; // towards index 0
};

// Where a new search starts: the last index of `entries` when `down`, else 0.
int FindStartPosition(const EntryTable &entries, bool down);

// One find-next from `position`: examines the records from there one at a time, towards 0 when
// Down and upwards otherwise, and returns the first whose ItemText holds the text (only its
// first occurrence counts; without MatchCase a-z compare as A-Z; with WholeWord the characters
// either side, where there are any, must be spaces). `position` is then one past the match.
// No match (or an empty text): nothing, and `position` is 0 when Down, the last index otherwise.
// A position one step beyond an end is where a search that ran off that end stands; a position
// further out (a shorter file was opened since) starts again from FindStartPosition.
std::optional<std::size_t> FindNext(const EntryTable &entries, int &position,
                                    const FindOptions &options);

} // namespace tessaryn::app
