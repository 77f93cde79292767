#pragma once
// The diary as an RFC 5545 calendar. Timed entries become VEVENTs with floating local times
// (the diary has no time zones), untimed entries and anniversaries all-day VEVENTs, to-dos
// VTODOs; repeat rules become RRULEs, disabled dates EXDATEs, alarms VALARMs, memos
// DESCRIPTIONs without their emphasis. A repeating to-do is due on the days of its rule and its
// instances start on the days the diary lists it, its warning period before; where no RRULE can
// say those days, they start on their due dates and the report says so.
//
// No TEXT value is empty (a blank text or list name leaves its property out) or holds a control
// character other than a line end, and the lines are folded at 75 octets.
//
// UIDs are stored nowhere: each is derived from the diary's path and the entry's type, first
// date and text, with a counter for entries alike in all three, so exporting the same diary
// twice gives the same UIDs, and an entry whose text or first date is edited becomes a new
// event for the calendar that receives it.
//
// Fields iCalendar has no property for (time slot, base year and display of an anniversary,
// symbol, style, sound, to-do due display and the to-do record's extra value) travel in one
// X-TESSARYN-FIELDS property, so an import of the file gives the same entries back.

#include "data/diary_store.h"
#include "exchange/exchange_report.h"

#include <cstdint>
#include <string>

namespace tessaryn::exchange {

struct ExportOptions {
    std::string DiaryPath;     // part of every UID; the unsaved diary passes ""
    std::int64_t StampUtc = 0; // DTSTAMP, seconds since 1970 (UTC)
};

struct ExportResult {
    std::string Text; // the calendar, CRLF line ends, UTF-8
    ExchangeReport Report;
};

// Every entry of types 1..4 of `store`, in store order; an entry whose rule can select no day
// is not exported and is listed in the report, as is every field that is not carried exactly.
ExportResult ExportCalendar(const DiaryStore &store, const ExportOptions &options);

// One entry as a calendar of its own: the VEVENT or VTODO ExportCalendar makes of it, under
// `uid`, stamped `stampUtc`; what a calendar server keeps as one item. An entry whose rule
// selects no day gives an empty Text (the report lists it as skipped).
ExportResult ExportEntry(const DiaryStore &store, const DiaryEntry &entry, const std::string &uid, std::int64_t stampUtc);

// What of `entry` crosses an export and its import: the record with what the file or the
// session owns (its place, the memo's emphasis) and what is not meaningful for its type set
// aside. An entry and the import of its own export have the same.
DiaryEntry ExchangedPart(DiaryEntry entry);

// The UID an entry of `store` gets: the same for the same path, type, first date and text.
std::string EntryUid(const std::string &diaryPath, const DiaryEntry &entry, int sameBefore);

} // namespace tessaryn::exchange
