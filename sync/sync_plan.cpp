#include "sync/sync_plan.h"

#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tessaryn::sync {

std::vector<std::string> HrefsToFetch(const SyncState &state, const std::vector<ServerItem> &server)
{
    std::unordered_map<std::string_view, std::string_view> lastEtag;
    for (const SyncedItem &item : state.Items)
        lastEtag.emplace(item.Href, item.Etag);
    std::vector<std::string> hrefs;
    for (const ServerItem &item : server) {
        const auto last = lastEtag.find(item.Href);
        if (last == lastEtag.end() || last->second != item.Etag)
            hrefs.push_back(item.Href);
    }
    return hrefs;
}

Plan PlanSync(const SyncState &state, const std::vector<DiaryItem> &diary, const std::vector<ServerItem> &server,
              const std::map<std::string, FetchedItem> &fetched)
{
    std::unordered_map<std::string_view, const ServerItem *> serverByHref;
    for (const ServerItem &item : server)
        serverByHref.emplace(item.Href, &item);
    // The first diary entry with each UID; a second one is a new entry.
    std::unordered_map<std::string_view, int> diaryByUid;
    for (int i = 0; i < static_cast<int>(diary.size()); ++i)
        if (!diary[i].Uid.empty())
            diaryByUid.emplace(diary[i].Uid, i);
    std::vector<bool> paired(diary.size(), false);
    std::unordered_set<std::string_view> stateHrefs;

    Plan plan;
    plan.OnServer.Of = static_cast<int>(server.size());
    plan.InDiary.Of = static_cast<int>(diary.size());

    // The server's new items by fingerprint, for an entry changed in the diary whose new
    // version is already there: an upload whose state was never kept (a sync stopped after
    // the item reached the server).
    std::unordered_set<std::string_view> knownHrefs;
    for (const SyncedItem &item : state.Items)
        knownHrefs.insert(item.Href);
    std::unordered_map<std::string_view, std::deque<const ServerItem *>> newOnServer;
    for (const ServerItem &item : server)
        if (const auto f = fetched.find(item.Href); !knownHrefs.contains(item.Href) && f != fetched.end())
            newOnServer[f->second.Fingerprint].push_back(&item);
    std::unordered_set<std::string_view> claimed;

    for (const SyncedItem &item : state.Items) {
        stateHrefs.insert(item.Href);
        const auto d = diaryByUid.find(item.Uid);
        int index = d == diaryByUid.end() ? -1 : d->second;
        if (index >= 0)
            paired[index] = true;
        if (index >= 0 && diary[index].Fingerprint != item.Fingerprint) {
            const auto same = newOnServer.find(diary[index].Fingerprint);
            if (same != newOnServer.end() && !same->second.empty()) {
                // The entry pairs with the server's copy of it, and the item it was linked to
                // is as if erased in the diary: nothing is uploaded a second time.
                const ServerItem *copy = same->second.front();
                same->second.pop_front();
                claimed.insert(copy->Href);
                plan.Operations.push_back({OpKind::Match, Conflict::None, fetched.at(copy->Href).Uid, copy->Href,
                                           copy->Etag, {}, index});
                index = -1;
            }
        }
        const auto s = serverByHref.find(item.Href);
        const ServerItem *onServer = s == serverByHref.end() ? nullptr : s->second;
        const bool diaryChanged = index >= 0 && diary[index].Fingerprint != item.Fingerprint;
        const bool serverChanged = onServer && onServer->Etag != item.Etag;
        const auto f = serverChanged ? fetched.find(item.Href) : fetched.end();
        if (serverChanged && f == fetched.end())
            continue; // its content is not known this time

        const auto emit = [&](OpKind kind, Conflict why = Conflict::None, std::string ifMatch = {}) {
            plan.Operations.push_back(
                {kind, why, item.Uid, item.Href, onServer ? onServer->Etag : std::string(), std::move(ifMatch), index});
        };
        if (index >= 0 && onServer) {
            if (diaryChanged && !serverChanged) {
                if (item.Inexact)
                    emit(OpKind::LeaveServerItem, Conflict::InexactChangedInDiary);
                else
                    emit(OpKind::UploadChange, Conflict::None, item.Etag);
            } else if (serverChanged && !diaryChanged) {
                emit(OpKind::ChangeInDiary);
            } else if (serverChanged) {
                if (f->second.Fingerprint == diary[index].Fingerprint)
                    emit(OpKind::Match);
                else
                    emit(OpKind::KeepBoth, Conflict::ChangedOnBoth);
            }
        } else if (index >= 0) {
            if (diaryChanged)
                emit(OpKind::KeepBoth, Conflict::ChangedInDiaryDeletedOnServer);
            else
                emit(OpKind::EraseFromDiary);
        } else if (onServer) {
            if (serverChanged)
                emit(OpKind::KeepBoth, Conflict::ChangedOnServerDeletedInDiary);
            else if (item.Inexact)
                emit(OpKind::LeaveServerItem, Conflict::InexactDeletedInDiary);
            else
                emit(OpKind::DeleteOnServer, Conflict::None, item.Etag);
        } else {
            emit(OpKind::Forget);
        }
    }

    // The diary's new entries by fingerprint, in their order, for pairing with the server's.
    std::unordered_map<std::string_view, std::deque<int>> newInDiary;
    for (int i = 0; i < static_cast<int>(diary.size()); ++i)
        if (!paired[i])
            newInDiary[diary[i].Fingerprint].push_back(i);
    for (const ServerItem &item : server) {
        if (stateHrefs.contains(item.Href) || claimed.contains(item.Href))
            continue;
        const auto f = fetched.find(item.Href);
        if (f == fetched.end())
            continue;
        const auto same = newInDiary.find(f->second.Fingerprint);
        if (same != newInDiary.end() && !same->second.empty()) {
            const int index = same->second.front();
            same->second.pop_front();
            paired[index] = true;
            plan.Operations.push_back({OpKind::Match, Conflict::None, f->second.Uid, item.Href, item.Etag, {}, index});
        } else {
            plan.Operations.push_back(
                {OpKind::AddToDiary, Conflict::None, f->second.Uid, item.Href, item.Etag, {}, -1});
        }
    }
    for (int i = 0; i < static_cast<int>(diary.size()); ++i)
        if (!paired[i])
            plan.Operations.push_back({OpKind::UploadNew, Conflict::None, {}, {}, {}, {}, i});

    for (const Operation &op : plan.Operations) {
        plan.OnServer.Deleted += op.Kind == OpKind::DeleteOnServer;
        plan.InDiary.Deleted += op.Kind == OpKind::EraseFromDiary;
    }
    return plan;
}

} // namespace tessaryn::sync
