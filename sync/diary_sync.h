#pragma once
// One sync of a diary with one calendar collection: the server is listed (by its ctag or sync
// token where it keeps them, so an unchanged calendar costs one or two requests), the plan
// made, the items it needs fetched, the server's operations made one by one (the state kept
// after each), and what the diary must become handed back. The diary itself is not written
// here: the program applies the change as one command and saves it, the tool writes its file;
// only then is the final state kept. The entry <-> item mapping is the iCalendar bridge's.

#include "data/diary_store.h"
#include "data/record_writes.h"
#include "sync/caldav_client.h"
#include "sync/diary_items.h"
#include "sync/sync_plan.h"
#include "sync/sync_state.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaryn::sync {

// One item of the report: its summary (UTF-8) and what happened or why.
struct SyncReportLine {
    std::string Summary;
    std::string Reason;

    bool operator==(const SyncReportLine &) const = default;
};

struct SyncCounts {
    int Added = 0;
    int Changed = 0;
    int Erased = 0;

    bool operator==(const SyncCounts &) const = default;
};

struct SyncReport {
    SyncCounts InDiary;
    SyncCounts OnServer;
    std::vector<SyncReportLine> KeptBoth; // conflicts: both versions kept
    std::vector<SyncReportLine> NotExact; // server items the diary holds approximately; the
                                          // diary's changes to them stay in the diary
    std::vector<SyncReportLine> NotDone;  // items left for the next sync (a failed request)
    std::string Collection;               // the calendar's URL
    int Requests = 0;                     // HTTP requests made
};

// The report as lines of text, for the tool and the program's report dialog.
std::string SyncReportText(const SyncReport &report);
// The Undo name of the change: "Sync with “NAME”: 3 added, 1 changed, 1 erased".
std::string SyncChangeName(const std::string &calendarName, const SyncCounts &inDiary);

struct SyncInput {
    const DiaryStore *Store = nullptr; // the diary as saved
    SyncState State;                   // as kept; empty for a first sync
    DiaryLinks Links;                  // the records' UIDs (MatchRecords, or the program's own)
    std::string CollectionUrl;
    std::string Zone;                  // the diary's zone, as the import's; empty for local
    std::int64_t StampUtc = 0;         // DTSTAMP of the items sent, seconds since 1970 (UTC)
    bool AllowMassDelete = false;
    bool DryRun = false;               // plan and report only; nothing written on either side
    // Keeps the state after each item that reached the server; false stops the sync.
    std::function<bool(const SyncState &)> KeepState;
    // Items done of the items to do, for a progress bar.
    std::function<void(int done, int total)> Progress;
};

enum class SyncStatus {
    Done,       // both sides level (items in NotDone wait for the next sync)
    MassDelete, // nothing done: the plan would delete more than half of a side; ask, then
                // sync again with AllowMassDelete
    Failed,     // stopped (server, network, state not kept): the diary is to stay unchanged
    Cancelled,  // stopped by Cancel: the diary is to stay unchanged
};

struct SyncOutcome {
    SyncStatus Status = SyncStatus::Failed;
    std::string Error;                     // Failed: why, for the user
    DeleteCount InDiary, OnServer;         // MassDelete: what would be deleted
    RecordWrites Writes;                   // Done: what the diary's records become
    std::optional<std::vector<std::string>> TodoListNames; // Done: when the lists change
    // Done: the state to keep once the diary with Writes is saved; otherwise the state as last
    // kept (the diary unchanged).
    SyncState State;
    DiaryLinks Links; // the records' UIDs once Writes are made
    SyncReport Report;
};

SyncOutcome SyncDiary(CaldavClient &client, const SyncInput &input);

// The server's listing now, from the state's own (its items' hrefs and ETags) and what changed
// since the state's sync token: removed hrefs dropped, changed ones given their new ETag, new
// ones added, in the state's order and then the changes'.
std::vector<ServerItem> MergedListing(const SyncState &state, const ItemChanges &changes);

} // namespace tessaryn::sync
