#pragma once
// A memo as plain text and back. A stored memo is a 14-character header whose third character
// is the length n of an emphasis table at its end, and between them the body, each NUL ending
// a line. The plain text is the body's lines joined with "\n"; the emphasis is not carried.

#include <string>

namespace tessaryn::exchange {

// The memo's lines joined with "\n", bytes as stored. A memo shorter than its header and
// table gives an empty text; nothing outside the memo is read.
std::string MemoPlainText(const std::string &memo);

// A memo whose body is `text` with each "\n" (and "\r\n") as a NUL, with no emphasis: a
// header of 14 zero characters (so a table length of 0).
std::string MemoFromPlainText(const std::string &text);

} // namespace tessaryn::exchange
