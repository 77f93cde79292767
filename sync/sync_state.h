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
    std::string SavedFingerprint;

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
};

// The state as JSON text, indented, ending in a newline.
std::string StateText(const SyncState &state);
// Reads StateText's form. Refused whole, with a reason: text that is not JSON or not of the
// form, a field of the wrong type, an item without a UID or href, two items with one UID or
// one href, a format version this build does not know.
StateRead ReadState(std::string_view text);

} // namespace tessaryn::sync
