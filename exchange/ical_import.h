#pragma once
// An RFC 5545 calendar as diary entries. VEVENTs and VTODOs with floating, UTC or TZID times
// (UTC and zoned times are converted to the local time of the process's time zone), all-day
// events, the RRULEs the diary can hold, EXDATEs, VALARMs with a relative trigger, SUMMARY and
// DESCRIPTION. What the diary cannot hold is expanded into single entries when that is exact
// and gives at most kMaxExpandedOccurrences, and otherwise skipped; every such case is in the
// report. Nothing is changed by the import itself: the caller adds the entries it returns.

#include "data/diary_store.h"
#include "data/record_writes.h"
#include "data/todo_list_records.h"
#include "exchange/exchange_report.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaryn::exchange {

inline constexpr std::size_t kMaxImportBytes = 8 * 1024 * 1024;
inline constexpr int kMaxExpandedOccurrences = 100;
// A calendar nests an alarm in an event in the calendar, a few levels at most.
inline constexpr int kMaxComponentNesting = 100;

struct ImportResult {
    // Set when the text is refused as a whole (not iCalendar, truncated, too large, binary,
    // nested deeper than kMaxComponentNesting, nothing in it readable); then there are no
    // entries, and the report tells what was made of each component that was read.
    std::optional<std::string> Error;
    std::vector<DiaryEntry> Entries; // RecordIndex and FilePos 0, ready to be appended
    std::vector<std::string> TodoListNames; // the store's names plus the new CATEGORIES
    ExchangeReport Report;
};

struct ImportOptions {
    // Every to-do goes into this list (an index of the diary's lists) instead of the list its
    // CATEGORIES names.
    std::optional<std::uint8_t> TodoList;
    // The diary the entries go into: an entry it holds already (the same kind, date, time,
    // text and rule) is not added again but reported as already there.
    const EntryTable *Diary = nullptr;
    // The time zone the diary's times are in (a name such as "Europe/Berlin"); empty for the
    // program's local zone. Zoned and UTC times are converted to it, each occurrence apart.
    std::string Zone;
};

// Reads `text`; the to-do lists are matched by name against `todoListNames`, and a category
// not among them is added as a new list while there are fewer than 100. No names is a new
// diary: its lists are the file's categories in the order they come, with the new diary's usual
// list among them only when a to-do has no category (or alone when no to-do has one).
ImportResult ImportCalendar(std::string_view text, const std::vector<std::string> &todoListNames,
                            const ImportOptions &options = {});

// The UID of the first VEVENT or VTODO of `text`; nothing when there is none or the text is
// no calendar.
std::optional<std::string> ItemUid(std::string_view text);

// Where the result's entries go in the store's records: before the trailing empty slot, each
// with its RecordIndex, after the list records of any to-do list the import made (so that the
// lists are the diary's own once saved). A refused result writes nothing.
RecordWrites ImportWrites(const DiaryStore &store, const ImportResult &result);
// Writes them into `store` and takes the result's to-do list names; for a store of one's own
// (the tool). The program's session makes the same writes as one change it can undo.
void AddImported(DiaryStore &store, const ImportResult &result);

} // namespace tessaryn::exchange
