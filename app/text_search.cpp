#include "app/text_search.h"

#include <string_view>

namespace tessaryn::app {

namespace {

// Only the ASCII letters: the other Windows-1252 letters keep their case, as they always have.
std::string UpperAsciiLetters(std::string_view text)
{
    std::string upper(text);
    for (char &c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool Matches(std::string_view itemText, const FindOptions &options)
{
    const std::string haystack = options.MatchCase ? std::string(itemText) : UpperAsciiLetters(itemText);
    const std::string needle = options.MatchCase ? options.Text : UpperAsciiLetters(options.Text);
    const std::size_t at = haystack.find(needle);
    if (at == std::string::npos)
        return false;
    if (!options.WholeWord)
        return true;
    const std::size_t after = at + needle.size();
    return (at == 0 || haystack[at - 1] == ' ') && (after == haystack.size() || haystack[after] == ' ');
}

} // namespace

int FindStartPosition(const EntryTable &entries, bool down)
{
    return down ? static_cast<int>(entries.size()) - 1 : 0;
}

std::optional<std::size_t> FindNext(const EntryTable &entries, int &position,
                                    const FindOptions &options)
{
    const int last = static_cast<int>(entries.size()) - 1;
    const int step = options.Down ? -1 : 1;
    // One step past either end is where an earlier search left off and simply finds nothing
    // there (or, after a change of direction, steps back in); anything further out is left
    // over from a longer file.
    if (position < -1 || position > last + 1 || (options.Down && position > last))
        position = FindStartPosition(entries, options.Down);
    if (!options.Text.empty()) {
        while (position >= -1 && position <= last + 1) {
            const int examined = position;
            position += step;
            if (examined < 0 || examined > last)
                continue;
            const DiaryEntry record = entries[static_cast<std::size_t>(examined)];
            if (record.ItemType != kEmptySlot && Matches(record.ItemText, options))
                return static_cast<std::size_t>(examined);
        }
    }
    position = options.Down ? 0 : last;
    return std::nullopt;
}

} // namespace tessaryn::app
