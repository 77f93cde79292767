#pragma once
// The diary's records as the sync sees them. The diary file has no field for a UID, so each
// record is linked to the state's items by its fingerprint when the diary is loaded: a diary
// changed meanwhile by the organiser or the tool (records moved, added, erased) still pairs
// with the server right. While the program has the diary open the links follow the records by
// index; each save notes the records' fingerprints in the state, so an entry changed and saved
// is still known as the same item after the diary is loaded again.

#include "data/diary_store.h"
#include "sync/sync_plan.h"
#include "sync/sync_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessaryn::sync {

// A fingerprint of what of `entry` crosses to a calendar (its content, not its place in the
// file, nor what the calendar cannot carry), so that an entry and the import of its own export
// have the same one.
// It is 128 bits of a hash of the record the diary's writer makes of the entry's crossing part,
// as 32 hex digits.
std::string EntryFingerprint(const DiaryEntry &entry);

// The fingerprint of an item of several records (a series the diary holds as single entries):
// its records' fingerprints sorted and joined by "+", so that their order in the file does not
// matter. One record's is its own; none's is empty.
std::string ItemFingerprint(std::vector<std::string> recordFingerprints);

// The UID each record is linked to, by record index; empty for none.
struct DiaryLinks {
    std::vector<std::string> Uids;

    bool operator==(const DiaryLinks &) const = default;
};

// Links each of the state's items to the entries whose fingerprints are its own: as last
// synced first, then as last saved; entries alike are linked one to one. An item of several
// records (a series the diary holds as single entries) takes all of them where all are found,
// and otherwise, once every item had its turn, those that are left of it.
DiaryLinks MatchRecords(const SyncState &state, const EntryTable &entries);

// The diary side of a plan: one item per linked UID (its records together) and one per entry
// linked to none, with the records each stands for.
struct DiaryItems {
    std::vector<DiaryItem> Items;
    std::vector<std::vector<std::uint32_t>> Records; // by item, record indices in order
};
DiaryItems ItemsOf(const EntryTable &entries, const DiaryLinks &links);

// Notes in `state`, for each item the links find, the fingerprint its records have in the
// diary as just saved.
void NoteSaved(SyncState &state, const EntryTable &entries, const DiaryLinks &links);

} // namespace tessaryn::sync
