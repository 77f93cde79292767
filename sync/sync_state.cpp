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
    return {SyncState{}, "The sync state is damaged (" + std::move(reason) + "); the next sync starts afresh.", {}};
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

namespace {

Json ItemJson(const SyncedItem &item)
{
    return {{"Uid", item.Uid},
            {"Href", item.Href},
            {"Etag", item.Etag},
            {"Fingerprint", item.Fingerprint},
            {"Inexact", item.Inexact},
            {"SavedFingerprint", item.SavedFingerprint},
            {"PendingFingerprint", item.PendingFingerprint}};
}

// An item of the text form; false when `entry` is not one.
bool ReadItem(const Json &entry, SyncedItem &item)
{
    if (!entry.is_object())
        return false;
    const auto inexact = entry.find("Inexact");
    if (!TakeString(entry, "Uid", item.Uid) || !TakeString(entry, "Href", item.Href) ||
        !TakeString(entry, "Etag", item.Etag) || !TakeString(entry, "Fingerprint", item.Fingerprint) ||
        inexact == entry.end() || !inexact->is_boolean())
        return false;
    item.Inexact = inexact->get<bool>();
    // Files written before saves were noted have no SavedFingerprint.
    if (entry.contains("SavedFingerprint") && !TakeString(entry, "SavedFingerprint", item.SavedFingerprint))
        return false;
    if (entry.contains("PendingFingerprint") && !TakeString(entry, "PendingFingerprint", item.PendingFingerprint))
        return false;
    return !item.Uid.empty() && !item.Href.empty();
}

// One line of JSON, invalid UTF-8 in a server's href or ETag replaced rather than thrown over.
std::string Line(const Json &json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n"; }

} // namespace

std::string StateText(const SyncState &state, std::string_view journalId)
{
    Json items = Json::array();
    for (const SyncedItem &item : state.Items)
        items.push_back(ItemJson(item));
    Json json{{"Format", kFormat},
              {"CollectionUrl", state.CollectionUrl},
              {"SyncToken", state.SyncToken},
              {"Ctag", state.Ctag},
              {"Items", std::move(items)}};
    if (!journalId.empty())
        json["Journal"] = std::string(journalId);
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
    if (json.contains("Journal") && !TakeString(json, "Journal", read.JournalId))
        return Damaged("the journal's name is not text");
    const auto items = json.find("Items");
    if (items == json.end() || !items->is_array())
        return Damaged("no list of items");
    std::set<std::string> uids;
    std::set<std::string> hrefs;
    for (const Json &entry : *items) {
        SyncedItem item;
        if (!ReadItem(entry, item))
            return Damaged("item " + std::to_string(state.Items.size() + 1) + " is not of the form");
        if (!uids.insert(item.Uid).second || !hrefs.insert(item.Href).second)
            return Damaged("two items have the UID " + item.Uid + " or the href " + item.Href);
        state.Items.push_back(std::move(item));
    }
    return read;
}

std::string JournalHead(std::string_view journalId) { return Line(Json{{"Journal", std::string(journalId)}}); }

std::string JournalLine(const SyncState &state, const std::string &uid)
{
    if (const SyncedItem *item = state.FindUid(uid))
        return Line(Json{{"Set", ItemJson(*item)}});
    return Line(Json{{"Drop", uid}});
}

bool ReplayJournal(SyncState &state, std::string_view journalId, std::string_view journal)
{
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < journal.size();) {
        const std::size_t end = journal.find('\n', at);
        // A line without its end was cut short by a sync killed while writing it: left out.
        if (end == std::string_view::npos)
            break;
        lines.push_back(journal.substr(at, end - at));
        at = end + 1;
    }
    if (lines.empty())
        return true;
    const Json head = Json::parse(lines.front(), nullptr, false);
    std::string id;
    if (head.is_discarded() || !head.is_object() || !TakeString(head, "Journal", id))
        return false;
    // A journal of another state: its sync ended and wrote the state whole after it.
    if (journalId.empty() || id != journalId)
        return true;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const Json line = Json::parse(lines[i], nullptr, false);
        if (line.is_discarded() || !line.is_object())
            return false;
        SyncedItem item;
        std::string dropped;
        if (line.contains("Set") && ReadItem(line["Set"], item)) {
            dropped = item.Uid;
        } else if (!TakeString(line, "Drop", dropped)) {
            return false;
        }
        std::erase_if(state.Items, [&](const SyncedItem &kept) {
            return kept.Uid == dropped || (!item.Href.empty() && kept.Href == item.Href);
        });
        if (!item.Uid.empty())
            state.Items.push_back(std::move(item));
    }
    return true;
}

} // namespace tessaryn::sync
