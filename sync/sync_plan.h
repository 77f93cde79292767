#pragma once
// The plan of a two-way sync of the diary with one calendar on a server: a pure function of
// what the last sync left (the state), the diary now and the server's listing now. Nothing
// here reads or writes either side; the caller fetches, executes the operations and records
// their results in the state.
//
// A sync runs in two phases. First HrefsToFetch names the server items whose content the
// plan needs (new ones and those whose ETag changed); the caller fetches them and turns each
// into the diary entry the import makes of it, with its fingerprint. Then PlanSync decides.
//
// The rules, for an item the last sync left (matched to the server by href, to the diary by
// the UID the loader gave the entry):
//   unchanged on both sides                      -> nothing
//   changed in the diary only                    -> UploadChange, If-Match the old ETag
//   changed on the server only                   -> ChangeInDiary
//   changed on both, to the same content         -> Match (the state records it)
//   changed on both, differently                 -> KeepBoth (ChangedOnBoth)
//   deleted on the server, unchanged in the diary -> EraseFromDiary
//   deleted on the server, changed in the diary  -> KeepBoth (ChangedInDiaryDeletedOnServer)
//   deleted in the diary, unchanged on the server -> DeleteOnServer, If-Match the old ETag
//   deleted in the diary, changed on the server  -> KeepBoth (ChangedOnServerDeletedInDiary)
//   gone on both sides                           -> Forget
//   inexact on the server, changed or deleted in the diary -> LeaveServerItem: the diary's
//       approximation never changes or deletes the server's item; the state stays as it
//       was, so the case is reported again at every sync until one side changes it.
// And for items the last sync did not leave:
//   new on the server                            -> AddToDiary
//   new in the diary                             -> UploadNew
//   new on both, the same fingerprint            -> Match: paired, not duplicated (one diary
//       entry pairs with one server item; surplus copies on either side are new items)
// A server item the plan needs but the caller could not fetch (gone between listing and
// fetch) has no operation; the next sync sees it again. A diary entry whose UID the state does
// not hold, or a second entry with a UID already taken, is new in the diary.

#include "sync/sync_state.h"

#include <map>
#include <string>
#include <vector>

namespace tessaryn::sync {

// A diary entry as the sync sees it.
struct DiaryItem {
    std::string Fingerprint; // of the entry's content, as the state records it
    std::string Uid;         // the state's UID the loader matched it to; empty for none
};

// An item of the server's listing of the collection.
struct ServerItem {
    std::string Href;
    std::string Etag;

    bool operator==(const ServerItem &) const = default;
};

// A server item the caller fetched: its UID and the fingerprint of the diary entry the import
// makes of it (comparable with DiaryItem::Fingerprint).
struct FetchedItem {
    std::string Uid;
    std::string Fingerprint;
};

enum class OpKind {
    UploadNew,       // the diary entry goes to the server as a new item
    UploadChange,    // the diary entry replaces the server item, If-Match IfMatch
    DeleteOnServer,  // the server item is deleted, If-Match IfMatch
    AddToDiary,      // the server item comes into the diary as a new entry
    ChangeInDiary,   // the server item's content replaces the diary entry
    EraseFromDiary,  // the diary entry is erased
    KeepBoth,        // a conflict: see Conflict for what each side gets
    Match,           // both sides hold the same; only the state changes
    Forget,          // gone on both sides; the state drops the item
    LeaveServerItem, // an inexact item changed or deleted in the diary: the server's is left
};

// Why an item is a conflict, and what KeepBoth does about it; nothing is lost on either side.
enum class Conflict {
    None,
    // The server's version comes into the diary as a second entry, paired with the server
    // item; the diary's version goes to the server as a new item under a new UID.
    ChangedOnBoth,
    // The diary's version goes back to the server as a new item.
    ChangedInDiaryDeletedOnServer,
    // The server's version comes back into the diary as a new entry.
    ChangedOnServerDeletedInDiary,
    // LeaveServerItem: the diary's entry was changed, or erased.
    InexactChangedInDiary,
    InexactDeletedInDiary,
};

struct Operation {
    OpKind Kind;
    Conflict Why = Conflict::None;
    std::string Uid;     // the state's item, or a new server item's; empty for a new diary entry
    std::string Href;    // the server item (the state's href, even when the server lost it)
    std::string Etag;    // the server item's ETag now, as the state is to record it; empty if gone
    std::string IfMatch; // UploadChange, DeleteOnServer: the ETag the server item must still have
    int DiaryIndex = -1; // the diary entry (an index of the diary given); -1 for none

    bool operator==(const Operation &) const = default;
};

// How many items a plan deletes on one side, of how many it holds now.
struct DeleteCount {
    int Deleted = 0;
    int Of = 0;

    // More than half of the side and more than ten items: the sync stops and asks.
    bool IsMass() const { return Deleted > 10 && 2 * Deleted > Of; }
};

struct Plan {
    std::vector<Operation> Operations;
    DeleteCount OnServer; // DeleteOnServer operations, of the server's listing
    DeleteCount InDiary;  // EraseFromDiary operations, of the diary's entries

    // Whether the sync must stop and ask before executing (the tool refuses unless told).
    bool WouldDeleteMass() const { return OnServer.IsMass() || InDiary.IsMass(); }
};

// The hrefs of the listing whose content PlanSync needs: those the state does not hold and
// those whose ETag differs from the state's, in the listing's order.
std::vector<std::string> HrefsToFetch(const SyncState &state, const std::vector<ServerItem> &server);

// The operations that bring both sides level, by the rules above. `fetched` holds, by href,
// the items HrefsToFetch named that the caller could fetch. The operations come in the order
// of the state's items, then the server's new items, then the diary's new entries.
Plan PlanSync(const SyncState &state, const std::vector<DiaryItem> &diary, const std::vector<ServerItem> &server,
              const std::map<std::string, FetchedItem> &fetched);

} // namespace tessaryn::sync
