#pragma once
// The Find command's search over the entry texts and, when asked, their memos: one find-next at
// a time, or every match at once. The search never wraps: it stops at the end of the entries it
// runs towards, and only a change of direction searches them again.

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
    bool Down = false;        // towards index 0
    bool SearchMemos = false; // each entry's memo too, after its text
};

// Where a match lies: in the entry's text or in its memo.
enum class MatchPlace { Text, Memo };

struct FindMatch {
    std::size_t Record = 0;
    MatchPlace Place = MatchPlace::Text;
    // Characters into the entry's text, or into the memo as its window shows it: its lines
    // joined by one line break each (MemoShownText).
    int Start = 0;
    int Length = 0;
    bool operator==(const FindMatch &) const = default;
};

// Where a find-next stands: the record it examines next, and whether that record's text has
// been examined already so that only its memo is left.
struct FindPosition {
    int Record = 0;
    bool MemoNext = false;
};

// Where a new search starts: the last index of `entries` when `down`, else 0.
int FindStartPosition(const EntryTable &entries, bool down);

// A stored memo as its window shows it, Windows-1252: the body's lines joined by '\n', a CR LF
// pair or a lone CR inside a line counting as one line break too.
std::string MemoShownText(std::string_view memo);

// One find-next from `position`: examines the records from there one at a time, towards 0 when
// Down and upwards otherwise, and returns the first place that holds the text. A record's text
// comes first (only its first occurrence counts; without MatchCase a-z compare as A-Z; with
// WholeWord the characters either side, where there are any, must be spaces); with SearchMemos
// an entry's memo follows, where the first occurrence that meets the options counts (a line
// break also ends a word). `position` is then just past the match. No match (or an empty text):
// nothing, and `position` is record 0 when Down, the last index otherwise. A position one step
// beyond an end is where a search that ran off that end stands; a position further out (a
// shorter file was opened since) starts again from FindStartPosition.
std::optional<FindMatch> FindNext(const EntryTable &entries, FindPosition &position, const FindOptions &options);

// Every match in the diary's order (Down is not looked at): for each record its text, then with
// SearchMemos its memo, each place once, as FindNext finds it.
std::vector<FindMatch> FindAll(const EntryTable &entries, const FindOptions &options);

} // namespace tessaryn::app
