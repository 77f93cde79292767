#pragma once
// What the last sync left, kept beside the diary: the collection it synced with, the server's
// token for asking what changed since, and for each synced item what each side last had. Its
// text form is JSON; reading it trusts nothing in the file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaryn::sync {

// One item both sides held after the last sync.
struct SyncedItem {
    std::string Uid;         // the iCalendar UID, which the diary's entry is matched by
    std::string Href;        // where the item is on the server
    std::string Etag;        // the server's ETag for it, as last seen
    std::string Fingerprint; // of the diary entry, as last synced
    bool Inexact = false;    // the server's item is one the diary cannot hold exactly
    // Of the diary entry as last saved, when a save since the last sync changed it; empty
    // otherwise. It links the entry again after the diary is loaded anew.
    std::string SavedFingerprint{};
    // Of a version of the diary's entry sent over the server's item by a sync that stopped
    // before it kept the answer; empty otherwise. The next sync that finds the server's item
    // holding it takes the item as synced, not as changed there.
    std::string PendingFingerprint{};

    bool operator==(const SyncedItem &) const = default;
};

struct SyncState {
    std::string CollectionUrl;
    std::string SyncToken; // the collection's sync token; empty when the server gives none
    std::string Ctag;      // the collection's ctag; empty when the server gives none
    std::vector<SyncedItem> Items;

    bool operator==(const SyncState &) const = default;

    // The item with that UID, or that href; null for none.
    const SyncedItem *FindUid(std::string_view uid) const;
    const SyncedItem *FindHref(std::string_view href) const;
};

struct StateRead {
    SyncState State;
    // Set when the text is damaged; then State is empty, which is a first sync: the plan
    // pairs the two sides by content, so nothing is duplicated.
    std::optional<std::string> Error;
    // The journal the text names: the one a running sync appends to (see ReplayJournal).
    std::string JournalId;
};

// The state as JSON text, indented, ending in a newline; naming `journalId` when not empty.
std::string StateText(const SyncState &state, std::string_view journalId = {});
// Reads StateText's form. Refused whole, with a reason: text that is not JSON or not of the
// form, a field of the wrong type, an item without a UID or href, two items with one UID or
// one href, a format version this build does not know.
StateRead ReadState(std::string_view text);

// A running sync keeps its state after each item at the cost of that item: the state is written
// whole once, naming a journal, and each item changed after that is one line appended to the
// journal. The journal's first line names it; each later line sets one item or drops one UID.
std::string JournalHead(std::string_view journalId);
// The line for the item `uid` as `state` holds it: set, or dropped when `state` has none.
std::string JournalLine(const SyncState &state, const std::string &uid);
// Replays `journal` over `state`, read from a text naming `journalId`. A journal naming another
// is left out (the state was written whole after it), and so is a last line without its end (a
// sync killed as it wrote it). False when the journal is otherwise damaged.
bool ReplayJournal(SyncState &state, std::string_view journalId, std::string_view journal);

} // namespace tessaryn::sync
