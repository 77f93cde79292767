#include "sync/sync_state.h"

#include <nlohmann/json.hpp>

#include <set>

namespace tessaryn::sync {

namespace {

using Json = nlohmann::ordered_json;

// The version of the text form; a later form that this build cannot read is refused rather
// than half read.
constexpr int kFormat = 1;

// `object[key]` as a string; false when it is missing or not a string.
bool TakeString(const Json &object, const char *key, std::string &into)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return false;
    into = it->get<std::string>();
    return true;
}

StateRead Damaged(std::string reason)
{
    return {SyncState{}, "The sync state is damaged (" + std::move(reason) + "); the next sync starts afresh."};
}

} // namespace

const SyncedItem *SyncState::FindUid(std::string_view uid) const
{
    for (const SyncedItem &item : Items)
        if (item.Uid == uid)
            return &item;
    return nullptr;
}

const SyncedItem *SyncState::FindHref(std::string_view href) const
{
    for (const SyncedItem &item : Items)
        if (item.Href == href)
            return &item;
    return nullptr;
}

std::string StateText(const SyncState &state)
{
    Json items = Json::array();
    for (const SyncedItem &item : state.Items)
        items.push_back({{"Uid", item.Uid},
                         {"Href", item.Href},
                         {"Etag", item.Etag},
                         {"Fingerprint", item.Fingerprint},
                         {"Inexact", item.Inexact},
                         {"SavedFingerprint", item.SavedFingerprint}});
    const Json json{{"Format", kFormat},
                    {"CollectionUrl", state.CollectionUrl},
                    {"SyncToken", state.SyncToken},
                    {"Ctag", state.Ctag},
                    {"Items", std::move(items)}};
    // Invalid UTF-8 in a server's href or ETag is written replaced rather than thrown over.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

StateRead ReadState(std::string_view text)
{
    const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return Damaged("not a JSON object");
    const auto format = json.find("Format");
    if (format == json.end() || !format->is_number_integer())
        return Damaged("no format version");
    if (*format != kFormat)
        return Damaged("format version " + format->dump() + " is not known");
    StateRead read;
    SyncState &state = read.State;
    if (!TakeString(json, "CollectionUrl", state.CollectionUrl) || !TakeString(json, "SyncToken", state.SyncToken) ||
        !TakeString(json, "Ctag", state.Ctag))
        return Damaged("the collection's fields are missing or not text");
    const auto items = json.find("Items");
    if (items == json.end() || !items->is_array())
        return Damaged("no list of items");
    std::set<std::string> uids;
    std::set<std::string> hrefs;
    for (const Json &entry : *items) {
        SyncedItem item;
        const auto inexact = entry.is_object() ? entry.find("Inexact") : entry.end();
        if (!entry.is_object() || !TakeString(entry, "Uid", item.Uid) || !TakeString(entry, "Href", item.Href) ||
            !TakeString(entry, "Etag", item.Etag) || !TakeString(entry, "Fingerprint", item.Fingerprint) ||
            inexact == entry.end() || !inexact->is_boolean())
            return Damaged("item " + std::to_string(state.Items.size() + 1) + " is not of the form");
        item.Inexact = inexact->get<bool>();
        // Files written before saves were noted have no SavedFingerprint.
        if (entry.contains("SavedFingerprint") && !TakeString(entry, "SavedFingerprint", item.SavedFingerprint))
            return Damaged("item " + std::to_string(state.Items.size() + 1) + " is not of the form");
        if (item.Uid.empty() || item.Href.empty())
            return Damaged("item " + std::to_string(state.Items.size() + 1) + " has no UID or no href");
        if (!uids.insert(item.Uid).second || !hrefs.insert(item.Href).second)
            return Damaged("two items have the UID " + item.Uid + " or the href " + item.Href);
        state.Items.push_back(std::move(item));
    }
    return read;
}

} // namespace tessaryn::sync
