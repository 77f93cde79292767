#pragma once
// The text of a listed entry's line: the DayItem behind it with its note and icons, the to-do
// due notes, the line's font style, the order lines sort in, and the horizontal scroll extent.

#include "data/diary_types.h"
#include "engine/list_context.h"
#include "engine/list_target.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaryn {

// The DayItem of entry `e` listed on day `d` for `target`: its icons and its note (time range,
// anniversary years, to-do due note, or "?" when a repeating to-do's occurrence is not found).
DayItem FillDayItem(const DiaryEntry &e, int d, ListTarget target, const ListContext &context);

// The due note of a to-do: the high four bits of `modeByte` choose "Automatic", "Date",
// "# of Days" or "None"; modes 4..15 give "".
std::string RelativeDayText(int day, int today, std::uint8_t modeByte, const LocaleFormat &locale);

struct FontStyle {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool operator==(const FontStyle &) const = default;
};

// Bold, underline and italic from the entry's style; strike-out when it is crossed out.
FontStyle LineFontStyle(const DayItem &item);

// The order every sorted list keeps: by text ignoring case (Windows-1252 letters), then by
// the text's bytes.
bool LineTextLess(std::string_view a, std::string_view b);
// A line's text in two parts, `head` then `rest` (a time prefix and the entry's text), as
// LineTextLess orders it, without joining them.
struct SplitLineText {
    std::string_view Head;
    std::string_view Rest;
};
// Below 0 when a comes first in LineTextLess's order, above 0 when b does, 0 when the bytes
// are the same.
int CompareLineTexts(const SplitLineText &a, const SplitLineText &b);
// Appends the text's sort key to `keys`: its bytes with their letters folded as LineTextLess
// folds them. Texts whose keys differ order as their keys' bytes do; texts of equal keys, as
// their own bytes do (CompareLineTexts).
void AppendLineSortKey(const SplitLineText &text, std::string &keys);

// Call for each line as it is drawn, top to bottom: `widest` is the list's remembered width.
// Returns the horizontal extent to set once the last line (index lineCount - 1) is drawn.
std::optional<int> UpdateListExtent(std::uint16_t &widest, std::uint16_t width, int index, int lineCount);

} // namespace tessaryn
