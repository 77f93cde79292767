#include "sync/diary_items.h"

#include "data/diary_writer.h"
#include "exchange/ical_export.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <string_view>
#include <unordered_map>

namespace tessaryn::sync {

namespace {

// The fixed header every diary image starts with; the same for every entry, so left out.
constexpr std::size_t kImageHeader = 32;

std::uint64_t Mixed(std::uint64_t x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Two 64-bit FNV-1a hashes from different starting points, each mixed at the end: a change
// of any byte changes both, and entries of one diary are told apart with room to spare.
std::string Hash128(std::string_view bytes)
{
    std::uint64_t a = 1469598103934665603ULL;
    std::uint64_t b = 0x6c62272e07bb0142ULL ^ bytes.size();
    for (const char c : bytes) {
        a = (a ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        b = (b ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL + 0x9e3779b97f4a7c15ULL;
    }
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(Mixed(a)),
                  static_cast<unsigned long long>(Mixed(b ^ a)));
    return text;
}

std::vector<std::string_view> Parts(std::string_view fingerprint)
{
    std::vector<std::string_view> parts;
    while (!fingerprint.empty()) {
        const std::size_t plus = fingerprint.find('+');
        parts.push_back(fingerprint.substr(0, plus));
        fingerprint = plus == std::string_view::npos ? std::string_view() : fingerprint.substr(plus + 1);
    }
    return parts;
}

std::string_view LinkOf(const DiaryLinks &links, std::size_t i)
{
    return i < links.Uids.size() ? std::string_view(links.Uids[i]) : std::string_view();
}

} // namespace

std::string EntryFingerprint(const DiaryEntry &entry)
{
    const DiaryEntry part = exchange::ExchangedPart(OwnedCopy(entry));
    const BuildResult built = BuildDiaryImage(EntryTable({part, DiaryEntry{}}), LoadedRecords::Reencode);
    if (built.Error) {
        // Too long for a record: no diary can hold it as it is, but it still needs a fingerprint.
        return Hash128(std::string(part.ItemText) + '\0' + std::string(part.MemoText) + '\0' +
                       std::to_string(part.ItemType) + ':' + std::to_string(part.ItemDate));
    }
    const std::string_view bytes(reinterpret_cast<const char *>(built.Bytes.data()), built.Bytes.size());
    return Hash128(bytes.substr(std::min(kImageHeader, bytes.size())));
}

std::string ItemFingerprint(std::vector<std::string> recordFingerprints)
{
    std::sort(recordFingerprints.begin(), recordFingerprints.end());
    std::string joined;
    for (const std::string &fingerprint : recordFingerprints)
        joined += (joined.empty() ? "" : "+") + fingerprint;
    return joined;
}

DiaryLinks MatchRecords(const SyncState &state, const EntryTable &entries)
{
    DiaryLinks links;
    links.Uids.assign(entries.size(), {});
    // A diary never synced links nothing: its fingerprints, a large diary's dearest part of
    // opening, are left to the first sync.
    if (state.Items.empty())
        return links;
    // The records not linked yet, by fingerprint, first in the file first.
    std::unordered_map<std::string, std::deque<std::uint32_t>> free;
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const DiaryEntry e = entries[i];
        if (e.IsEntry())
            free[EntryFingerprint(e)].push_back(i);
    }
    // Links all the records of `fingerprint` to `uid`, or none when one is missing.
    const auto take = [&](const std::string &uid, std::string_view fingerprint) {
        const std::vector<std::string_view> parts = Parts(fingerprint);
        if (parts.empty())
            return false;
        std::map<std::string_view, std::size_t> needed;
        for (const std::string_view part : parts)
            ++needed[part];
        for (const auto &[part, count] : needed) {
            const auto it = free.find(std::string(part));
            if (it == free.end() || it->second.size() < count)
                return false;
        }
        for (const std::string_view part : parts) {
            std::deque<std::uint32_t> &records = free.find(std::string(part))->second;
            links.Uids[records.front()] = uid;
            records.pop_front();
        }
        return true;
    };
    std::vector<bool> linked(state.Items.size(), false);
    for (std::size_t k = 0; k < state.Items.size(); ++k)
        linked[k] = take(state.Items[k].Uid, state.Items[k].Fingerprint);
    for (std::size_t k = 0; k < state.Items.size(); ++k)
        if (!linked[k] && !state.Items[k].SavedFingerprint.empty())
            linked[k] = take(state.Items[k].Uid, state.Items[k].SavedFingerprint);
    for (std::size_t k = 0; k < state.Items.size(); ++k)
        if (!linked[k] && !state.Items[k].PendingFingerprint.empty())
            linked[k] = take(state.Items[k].Uid, state.Items[k].PendingFingerprint);
    // What is left of a series held as single entries, some erased elsewhere, is still that
    // item (changed in the diary), not new entries to send up as copies of its days.
    for (std::size_t k = 0; k < state.Items.size(); ++k) {
        const std::vector<std::string_view> parts = Parts(state.Items[k].Fingerprint);
        if (linked[k] || parts.size() < 2)
            continue;
        for (const std::string_view part : parts)
            if (const auto it = free.find(std::string(part)); it != free.end() && !it->second.empty()) {
                links.Uids[it->second.front()] = state.Items[k].Uid;
                it->second.pop_front();
            }
    }
    return links;
}

DiaryItems ItemsOf(const EntryTable &entries, const DiaryLinks &links)
{
    DiaryItems items;
    std::vector<std::vector<std::string>> fingerprints;
    std::unordered_map<std::string_view, std::size_t> byUid;
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const DiaryEntry e = entries[i];
        if (!e.IsEntry())
            continue;
        const std::string_view uid = LinkOf(links, i);
        std::size_t k = items.Items.size();
        if (!uid.empty()) {
            const auto [it, added] = byUid.emplace(uid, k);
            k = it->second;
            if (added)
                items.Items.push_back({{}, std::string(uid)});
        } else {
            items.Items.push_back({});
        }
        if (k == items.Records.size()) {
            items.Records.emplace_back();
            fingerprints.emplace_back();
        }
        items.Records[k].push_back(i);
        fingerprints[k].push_back(EntryFingerprint(e));
    }
    for (std::size_t k = 0; k < items.Items.size(); ++k)
        items.Items[k].Fingerprint = ItemFingerprint(std::move(fingerprints[k]));
    return items;
}

void NoteSaved(SyncState &state, const EntryTable &entries, const DiaryLinks &links)
{
    const DiaryItems items = ItemsOf(entries, links);
    std::unordered_map<std::string_view, const DiaryItem *> byUid;
    for (const DiaryItem &item : items.Items)
        if (!item.Uid.empty())
            byUid.emplace(item.Uid, &item);
    for (SyncedItem &item : state.Items) {
        const auto it = byUid.find(item.Uid);
        if (it == byUid.end())
            continue;
        const std::string &saved = it->second->Fingerprint;
        item.SavedFingerprint = saved == item.Fingerprint ? std::string() : saved;
    }
}

} // namespace tessaryn::sync
