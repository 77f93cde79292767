#pragma once
// How a stored memo reads: a 14-character header whose third character gives the length n of
// the emphasis table at the end, the body text between them with NUL ending each line, and the
// table of 6-character entries (run length, 16-bit little-endian, then a 4-letter code).

#include <string>
#include <vector>

namespace tessaryn::editor {

// One emphasis run. Start and Length count characters of the displayed text, which is the
// lines joined with one line break character each; the first character is position 0.
struct MemoRun {
    int Start = 0;
    int Length = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    bool operator==(const MemoRun &) const = default;
};

struct MemoLayout {
    std::vector<std::string> Lines; // the body's lines, bytes as stored (Windows-1252)
    std::vector<MemoRun> Runs;      // in table order; every run with no flag set clears emphasis
};

// Reads `memo` without ever looking outside it. A memo shorter than its header and table has
// an empty body and, as table, as many of its last characters as it holds. There is always at
// least one run: the first starts at position 1, and an entry with fewer than two characters
// left has length 0xFFFF (to the end of the text).
MemoLayout ParseMemo(const std::string &memo);

} // namespace tessaryn::editor
