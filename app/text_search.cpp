#include "app/text_search.h"

#include "editor/memo_layout.h"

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

// Where the text first occurs in `place`. With WholeWord the neighbours must be one of
// `wordEnds` (or the ends of `place`); `firstOnly` looks at the first occurrence alone, as the
// search of the entry texts always has.
std::optional<int> MatchIn(std::string_view place, const FindOptions &options, std::string_view wordEnds,
                           bool firstOnly)
{
    const std::string haystack = options.MatchCase ? std::string(place) : UpperAsciiLetters(place);
    const std::string needle = options.MatchCase ? options.Text : UpperAsciiLetters(options.Text);
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) {
        const std::size_t after = at + needle.size();
        if (!options.WholeWord ||
            ((at == 0 || wordEnds.find(haystack[at - 1]) != std::string_view::npos) &&
             (after == haystack.size() || wordEnds.find(haystack[after]) != std::string_view::npos)))
            return static_cast<int>(at);
        if (firstOnly)
            break;
    }
    return std::nullopt;
}

bool MemoSearched(const DiaryEntry &record, const FindOptions &options)
{
    return options.SearchMemos && record.IsEntry() && record.HasMemo() && !record.MemoText.empty();
}

std::optional<FindMatch> TextMatch(const DiaryEntry &record, std::size_t index, const FindOptions &options)
{
    if (const std::optional<int> at = MatchIn(record.ItemText, options, " ", true))
        return FindMatch{index, MatchPlace::Text, *at, static_cast<int>(options.Text.size())};
    return std::nullopt;
}

std::optional<FindMatch> MemoMatch(const DiaryEntry &record, std::size_t index, const FindOptions &options)
{
    if (const std::optional<int> at = MatchIn(MemoShownText(record.MemoText), options, " \n", false))
        return FindMatch{index, MatchPlace::Memo, *at, static_cast<int>(options.Text.size())};
    return std::nullopt;
}

} // namespace

int FindStartPosition(const EntryTable &entries, bool down)
{
    return down ? static_cast<int>(entries.size()) - 1 : 0;
}

std::string MemoShownText(std::string_view memo)
{
    std::string shown;
    bool firstLine = true;
    for (const std::string &line : editor::ParseMemo(std::string(memo)).Lines) {
        if (!firstLine)
            shown += '\n';
        firstLine = false;
        // The memo window's text control takes CR LF and a lone CR for line breaks.
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '\r')
                shown += line[i];
            else if (i + 1 < line.size() && line[i + 1] == '\n')
                continue;
            else
                shown += '\n';
        }
    }
    return shown;
}

std::optional<FindMatch> FindNext(const EntryTable &entries, FindPosition &position, const FindOptions &options)
{
    const int last = static_cast<int>(entries.size()) - 1;
    const int step = options.Down ? -1 : 1;
    // One step past either end is where an earlier search left off and simply finds nothing
    // there (or, after a change of direction, steps back in); anything further out is left
    // over from a longer file.
    if (position.Record < -1 || position.Record > last + 1 || (options.Down && position.Record > last))
        position = {FindStartPosition(entries, options.Down), false};
    if (!options.Text.empty()) {
        while (position.Record >= -1 && position.Record <= last + 1) {
            const int examined = position.Record;
            const bool memoOnly = position.MemoNext;
            position = {examined + step, false};
            if (examined < 0 || examined > last)
                continue;
            const auto index = static_cast<std::size_t>(examined);
            const DiaryEntry record = entries[index];
            if (record.ItemType == kEmptySlot)
                continue;
            const bool memoToo = MemoSearched(record, options);
            if (!memoOnly) {
                if (const std::optional<FindMatch> match = TextMatch(record, index, options)) {
                    if (memoToo)
                        position = {examined, true}; // its memo is next
                    return match;
                }
            }
            if (memoToo)
                if (const std::optional<FindMatch> match = MemoMatch(record, index, options))
                    return match;
        }
    }
    position = {options.Down ? 0 : last, false};
    return std::nullopt;
}

std::vector<FindMatch> FindAll(const EntryTable &entries, const FindOptions &options)
{
    std::vector<FindMatch> matches;
    if (options.Text.empty())
        return matches;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const DiaryEntry record = entries[index];
        if (record.ItemType == kEmptySlot)
            continue;
        if (const std::optional<FindMatch> match = TextMatch(record, index, options))
            matches.push_back(*match);
        if (MemoSearched(record, options))
            if (const std::optional<FindMatch> match = MemoMatch(record, index, options))
                matches.push_back(*match);
    }
    return matches;
}

} // namespace tessaryn::app
