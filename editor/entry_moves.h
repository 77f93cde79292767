#pragma once
// What moving an entry's line to another day, and copying it there, write into the records.
// The part of the entry that moves keeps everything but its dates: a timed entry keeps its
// times, an entry its alarm, memo, symbol and style.

#include "data/entry_table.h"
#include "data/record_writes.h"
#include "editor/entry_values.h"

#include <cstdint>
#include <optional>

namespace tessaryn::editor {

// The move of record `index`'s line from the day `from` to the day `to` (day numbers). A single
// entry takes the day `to`. For a repeating record `choice` says which part moves, as it does
// for a change in the editor, and the part that moves has its first date, its last date (unless
// it runs for ever) and its disabled dates moved by the days between, and its rule moved with
// them so that the line lands on `to` (see SeriesCanFollow):
//   All: the whole series;
//   JustThisOne: `from` is disabled in the series and a single entry on `to` is added;
//   ThisAndFuture: the series ends the day before `from`; a copy of it starts on `to`;
//   ThisAndPrevious: the series starts on its next occurrence after `from`; a copy of it ends on `to`.
// A dated to-do's due date keeps its distance from the first date. Every record written rings
// its alarm again, as a stored one does. Nothing when the record is no entry, a first or last
// date would fall outside the diary's dates, the rule cannot follow the line, or the series
// already holds 255 disabled dates and the choice would add one.
std::optional<RecordWrites> MoveWrites(const EntryTable &entries, std::uint32_t index, std::uint16_t from,
                                       std::uint16_t to, RepeatSaveChoice choice);

// Whether a series' rule can follow its line from the occurrence on `from` to `to`: a weekly
// rule's weekdays turn; a monthly rule's days of the month move by the days between, and a
// monthly-by-weekday rule takes the dropped day's weekday and place (2nd Tuesday to 2nd
// Wednesday), both only within the month; a yearly rule takes the dropped day's date. False
// when a day would leave the month (a drop in another month, the 30th moved past the 31st), a
// yearly date would be 29 February of a year without it, or a date would leave the diary's:
// then only "Just this one" can move the line.
bool SeriesCanFollow(const DiaryEntry &series, std::uint16_t from, std::uint16_t to);

// `entry` as a single entry on `day`, to be added as record `index`: a series loses its rule and
// its disabled dates, an undated to-do becomes due on that day. Nothing when `day` is no date of
// the diary or `entry` is no entry.
std::optional<DiaryEntry> SingleEntryOn(const DiaryEntry &entry, std::uint16_t day, std::uint32_t index);

} // namespace tessaryn::editor
