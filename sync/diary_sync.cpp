#include "sync/diary_sync.h"

#include "data/ansi_text.h"
#include "data/todo_list_records.h"
#include "exchange/ical_export.h"
#include "exchange/ical_import.h"

#include <QUuid>

#include <map>
#include <set>
#include <unordered_map>

namespace tessaryn::sync {

namespace {

// A server item changed again while the sync decides about it is fetched and decided anew at
// most this many times; then it waits for the next sync.
constexpr int kMaxRounds = 3;

constexpr const char *kNotExactWhy = "changes to it in the diary stay in the diary";

std::string NewUid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

std::string Counted(const SyncCounts &counts)
{
    return std::to_string(counts.Added) + " added, " + std::to_string(counts.Changed) + " changed, " +
           std::to_string(counts.Erased) + " erased";
}

// A server item as fetched and imported.
struct Fetched {
    std::string Etag;
    FetchedItem Item;
    std::vector<DiaryEntry> Entries;
    bool Inexact = false;
    std::string Summary;
    std::string Why; // what the import could not hold exactly
};

// One run of SyncDiary: the plan's operations made one by one.
class SyncRun {
public:
    SyncRun(CaldavClient &client, const SyncInput &input)
        : client(client), input(input), store(*input.Store), entries(input.Store->Entries),
          todoNames(input.Store->TodoListNames)
    {
    }

    SyncOutcome Run();

private:
    enum class Sent { Ok, Raced, Skipped, Stop };

    bool Stopped() const { return stop.has_value(); }
    void Stop(SyncStatus status, std::string why)
    {
        if (!stop)
            stop = {status, std::move(why)};
    }
    void StopOn(const DavError &error)
    {
        Stop(error.Cancelled ? SyncStatus::Cancelled : SyncStatus::Failed,
             error.Cancelled ? "The sync was cancelled." : error.Text);
    }
    // Whether a call failed; a failure of the connection or the account stops the sync, a
    // refusal of one item leaves that item for the next sync.
    template <class T> bool Failed(const DavResult<T> &result, const std::string &summary)
    {
        if (result.Ok())
            return false;
        const DavError &error = *result.Error;
        if (error.Cancelled || error.Status == 0 || error.Status == 401 || error.Status == 407 || error.Status >= 500)
            StopOn(error);
        else
            NotDone(summary, error.Text);
        return true;
    }
    Sent Check(const DavResult<WriteOutcome> &result, const std::string &summary)
    {
        if (Failed(result, summary))
            return Stopped() ? Sent::Stop : Sent::Skipped;
        if (result.Value.PreconditionFailed)
            return Sent::Raced;
        wroteToServer = wroteToServer || !input.DryRun;
        return Sent::Ok;
    }
    void NotDone(const std::string &summary, const std::string &why)
    {
        report.NotDone.push_back({summary, why});
        anyNotDone = true;
    }
    // Changes the state true of the diary as saved, and keeps it.
    template <class Change> bool Keep(const std::vector<std::string> &uids, Change change)
    {
        change(work);
        if (input.DryRun)
            return true;
        if (!input.KeepState || input.KeepState(work, uids)) {
            // The same change again, rather than a copy of the whole state at each item.
            change(lastKept);
            kept = true;
            return true;
        }
        Stop(SyncStatus::Failed, "The sync state could not be kept, so the sync stopped.");
        return false;
    }
    static void Drop(SyncState &state, const std::string &uid)
    {
        std::erase_if(state.Items, [&](const SyncedItem &item) { return item.Uid == uid; });
    }
    static void Put(SyncState &state, SyncedItem item)
    {
        for (SyncedItem &kept : state.Items)
            if (kept.Uid == item.Uid) {
                kept = std::move(item);
                return;
            }
        state.Items.push_back(std::move(item));
    }

    bool List();
    void FindFinalToken();
    void FetchAndImport(const std::vector<std::string> &hrefs);
    void Import(const ItemText &text);
    void Execute(const Operation &op, int round);
    void Replan(const Operation &op, int round);

    std::vector<std::uint32_t> RecordsOf(const Operation &op) const
    {
        return op.DiaryIndex >= 0 ? items.Records[static_cast<std::size_t>(op.DiaryIndex)]
                                  : std::vector<std::uint32_t>{};
    }
    std::string SummaryOf(const Operation &op) const
    {
        const std::vector<std::uint32_t> records = RecordsOf(op);
        if (!records.empty())
            return AnsiToUtf8(entries[records.front()].ItemText);
        if (const auto f = fetched.find(op.Href); f != fetched.end())
            return f->second.Summary;
        return op.Href;
    }
    bool CreateFrom(const std::vector<std::uint32_t> &records, const std::string &replacedUid);
    void UploadChange(const Operation &op, int round);
    void DeleteOnServer(const Operation &op, int round);
    // The server's version into the diary: in place of `records`, the rest appended.
    void BringIn(const Operation &op, const std::vector<std::uint32_t> &records);
    void Erase(const std::vector<std::uint32_t> &records);
    SyncOutcome Outcome();

    CaldavClient &client;
    const SyncInput &input;
    const DiaryStore &store;
    const EntryTable &entries;

    SyncState work; // true of the diary as saved; kept after each item that reached the server
    std::map<std::string, std::optional<SyncedItem>> pending; // by UID: true once the writes are saved
    std::vector<std::string> links;
    DiaryItems items;
    std::vector<ServerItem> listing;
    CollectionStamp stamp;
    std::map<std::string, Fetched> fetched;
    std::vector<std::string> todoNames;

    std::map<std::uint32_t, DiaryEntry> replaced;
    std::vector<DiaryEntry> appended;
    std::vector<std::string> appendedUids;

    SyncReport report;
    bool anyNotDone = false;
    bool wroteToServer = false;
    std::string finalToken; // the sync token to keep, once the operations are made
    bool kept = false;  // whether a state was kept at all
    SyncState lastKept; // the last state kept
    struct Stopping {
        SyncStatus Status;
        std::string Why;
    };
    std::optional<Stopping> stop;
};

bool SyncRun::List()
{
    const DavResult<CollectionStamp> stamped = client.Stamp(input.CollectionUrl);
    if (!stamped.Ok()) {
        StopOn(*stamped.Error);
        return false;
    }
    stamp = stamped.Value;
    const bool unchanged = (!stamp.Ctag.empty() && stamp.Ctag == work.Ctag) ||
                           (!stamp.SyncToken.empty() && stamp.SyncToken == work.SyncToken);
    if (unchanged) {
        for (const SyncedItem &item : work.Items)
            listing.push_back({item.Href, item.Etag});
        return true;
    }
    if (!work.SyncToken.empty() && !stamp.SyncToken.empty()) {
        const DavResult<ItemChanges> changes = client.ChangesSince(input.CollectionUrl, work.SyncToken);
        if (changes.Ok()) {
            listing = MergedListing(work, changes.Value);
            return true;
        }
        // A token the server no longer takes: everything is listed instead.
        if (changes.Error->Cancelled || changes.Error->Status == 0 || changes.Error->Status == 401) {
            StopOn(*changes.Error);
            return false;
        }
    }
    const DavResult<std::vector<ServerItem>> all = client.ListAll(input.CollectionUrl);
    if (!all.Ok()) {
        StopOn(*all.Error);
        return false;
    }
    listing = all.Value;
    return true;
}

void SyncRun::Import(const ItemText &text)
{
    exchange::ImportOptions options;
    options.Zone = input.Zone;
    exchange::ImportResult imported = exchange::ImportCalendar(text.Text, todoNames, options);
    Fetched f;
    f.Etag = text.Etag;
    std::string uid = exchange::ItemUid(text.Text).value_or("");
    // The state needs one UID to an item: an item without one, or with another's, is known by
    // its href.
    const SyncedItem *owner = uid.empty() ? nullptr : work.FindUid(uid);
    bool taken = owner != nullptr && owner->Href != text.Href;
    for (const auto &[href, other] : fetched)
        taken = taken || (href != text.Href && other.Item.Uid == uid);
    if (uid.empty() || taken)
        uid = text.Href;
    std::vector<std::string> fingerprints;
    for (const DiaryEntry &e : imported.Entries)
        fingerprints.push_back(EntryFingerprint(e));
    f.Item = {uid, ItemFingerprint(std::move(fingerprints))};
    std::string why;
    const exchange::ExchangeReport &r = imported.Report;
    for (const auto *lines : {&r.Inexact, &r.Expanded, &r.Skipped})
        for (const exchange::ReportLine &line : *lines) {
            why += (why.empty() ? "" : "; ") + line.Reason;
            if (f.Summary.empty())
                f.Summary = line.Summary;
        }
    if (imported.Error)
        why += (why.empty() ? "" : "; ") + *imported.Error;
    f.Inexact = !why.empty();
    f.Why = why;
    if (f.Summary.empty() && !imported.Entries.empty())
        f.Summary = AnsiToUtf8(imported.Entries.front().ItemText);
    if (f.Summary.empty())
        f.Summary = uid;
    if (!imported.Error)
        todoNames = imported.TodoListNames;
    f.Entries = std::move(imported.Entries);
    fetched[text.Href] = std::move(f);
}

void SyncRun::FetchAndImport(const std::vector<std::string> &hrefs)
{
    if (hrefs.empty())
        return;
    const DavResult<std::vector<ItemText>> texts = client.Fetch(input.CollectionUrl, hrefs);
    if (!texts.Ok()) {
        StopOn(*texts.Error);
        return;
    }
    for (const ItemText &text : texts.Value)
        Import(text);
}

bool SyncRun::CreateFrom(const std::vector<std::uint32_t> &records, const std::string &replacedUid)
{
    bool all = true;
    for (const std::uint32_t record : records) {
        const DiaryEntry e = entries[record];
        const std::string summary = AnsiToUtf8(e.ItemText);
        bool done = false;
        bool raced = false;
        for (int round = 0; round < kMaxRounds && !done; ++round) {
            const std::string uid = NewUid();
            const exchange::ExportResult exported = exchange::ExportEntry(store, e, uid, input.StampUtc);
            if (exported.Text.empty()) {
                NotDone(summary, "its repeat rule selects no day, so no calendar can hold it; it stays in the diary only");
                break;
            }
            DavResult<WriteOutcome> result;
            if (input.DryRun)
                result.Value.Href = uid + ".ics";
            else
                result = client.Create(input.CollectionUrl, uid + ".ics", exported.Text);
            const Sent sent = Check(result, summary);
            if (sent == Sent::Stop || sent == Sent::Skipped)
                return false;
            raced = sent == Sent::Raced;
            if (raced)
                continue; // the name is taken: another UUID
            const SyncedItem item{uid, result.Value.Href, result.Value.Etag, EntryFingerprint(e), false, {}};
            std::vector<std::string> changed{uid};
            if (!replacedUid.empty())
                changed.push_back(replacedUid);
            if (!Keep(changed, [&](SyncState &state) {
                    if (!replacedUid.empty())
                        Drop(state, replacedUid);
                    Put(state, item);
                }))
                return false;
            links[record] = uid;
            ++report.OnServer.Added;
            done = true;
        }
        if (raced)
            NotDone(summary, "the server took no new item under the names given; it waits for the next sync");
        all = all && done;
    }
    return all;
}

void SyncRun::UploadChange(const Operation &op, int round)
{
    const std::vector<std::uint32_t> records = RecordsOf(op);
    const std::string summary = SummaryOf(op);
    if (records.size() != 1) {
        NotDone(summary, "the diary holds it as several entries, which no one calendar item can say");
        return;
    }
    const DiaryEntry e = entries[records.front()];
    const exchange::ExportResult exported = exchange::ExportEntry(store, e, op.Uid, input.StampUtc);
    if (exported.Text.empty()) {
        NotDone(summary, "its repeat rule selects no day, so no calendar can hold it; the server's item stays");
        return;
    }
    const std::string fingerprint = EntryFingerprint(e);
    // Kept before it is sent: should the answer never be kept, the next sync knows the
    // server's new version for the diary's own.
    if (!input.DryRun && !Keep({op.Uid}, [&](SyncState &state) {
            for (SyncedItem &item : state.Items)
                if (item.Uid == op.Uid)
                    item.PendingFingerprint = fingerprint;
        }))
        return;
    DavResult<WriteOutcome> result;
    if (!input.DryRun)
        result = client.Replace(op.Href, op.IfMatch, exported.Text);
    switch (Check(result, summary)) {
    case Sent::Ok: break;
    case Sent::Raced: Replan(op, round); return;
    default: return;
    }
    const SyncedItem item{op.Uid, op.Href, result.Value.Etag, fingerprint, false, {}, {}};
    if (Keep({item.Uid}, [&](SyncState &state) { Put(state, item); }))
        ++report.OnServer.Changed;
}

void SyncRun::DeleteOnServer(const Operation &op, int round)
{
    DavResult<WriteOutcome> result;
    if (!input.DryRun)
        result = client.Remove(op.Href, op.IfMatch);
    switch (Check(result, SummaryOf(op))) {
    case Sent::Ok: break;
    case Sent::Raced: Replan(op, round); return;
    default: return;
    }
    if (Keep({op.Uid}, [&](SyncState &state) { Drop(state, op.Uid); }))
        ++report.OnServer.Erased;
}

void SyncRun::BringIn(const Operation &op, const std::vector<std::uint32_t> &records)
{
    const Fetched &f = fetched.at(op.Href);
    std::size_t k = 0;
    for (; k < f.Entries.size() && k < records.size(); ++k) {
        DiaryEntry e = f.Entries[k];
        e.RecordIndex = records[k];
        replaced[records[k]] = e;
        links[records[k]] = op.Uid;
    }
    Erase({records.begin() + static_cast<std::ptrdiff_t>(k), records.end()});
    for (; k < f.Entries.size(); ++k) {
        appended.push_back(f.Entries[k]);
        appendedUids.push_back(op.Uid);
    }
    pending[op.Uid] = SyncedItem{op.Uid, op.Href, f.Etag, f.Item.Fingerprint, f.Inexact, {}};
    if (f.Inexact)
        report.NotExact.push_back({f.Summary, f.Why});
}

void SyncRun::Erase(const std::vector<std::uint32_t> &records)
{
    // As the editor erases: the record becomes an empty slot in its place.
    for (const std::uint32_t record : records) {
        DiaryEntry erased = OwnedCopy(entries[record]);
        erased.ItemType = kEmptySlot;
        replaced[record] = std::move(erased);
        links[record].clear();
    }
}

void SyncRun::Replan(const Operation &op, int round)
{
    const std::string summary = SummaryOf(op);
    if (round + 1 >= kMaxRounds) {
        NotDone(summary, "it changed again on the server while the sync ran; it waits for the next sync");
        return;
    }
    // Fetched again and decided again, as the item alone.
    fetched.erase(op.Href);
    if (!input.DryRun)
        FetchAndImport({op.Href});
    if (Stopped())
        return;
    SyncState one;
    if (const SyncedItem *item = work.FindUid(op.Uid))
        one.Items.push_back(*item);
    std::vector<DiaryItem> diary;
    if (op.DiaryIndex >= 0)
        diary.push_back(items.Items[static_cast<std::size_t>(op.DiaryIndex)]);
    std::vector<ServerItem> server;
    std::map<std::string, FetchedItem> known;
    if (const auto f = fetched.find(op.Href); f != fetched.end()) {
        server.push_back({op.Href, f->second.Etag});
        known.emplace(op.Href, f->second.Item);
    }
    for (Operation again : PlanSync(one, diary, server, known).Operations) {
        if (again.DiaryIndex >= 0)
            again.DiaryIndex = op.DiaryIndex;
        Execute(again, round + 1);
        if (Stopped())
            return;
    }
}

void SyncRun::Execute(const Operation &op, int round)
{
    const std::vector<std::uint32_t> records = RecordsOf(op);
    const SyncedItem *last = work.FindUid(op.Uid);
    switch (op.Kind) {
    case OpKind::UploadNew: CreateFrom(records, {}); break;
    case OpKind::UploadChange: UploadChange(op, round); break;
    case OpKind::DeleteOnServer: DeleteOnServer(op, round); break;
    case OpKind::AddToDiary:
        BringIn(op, {});
        if (!fetched.at(op.Href).Entries.empty())
            ++report.InDiary.Added;
        break;
    case OpKind::ChangeInDiary:
        BringIn(op, records);
        ++report.InDiary.Changed;
        break;
    case OpKind::EraseFromDiary:
        Erase(records);
        pending[op.Uid] = std::nullopt;
        ++report.InDiary.Erased;
        break;
    case OpKind::Match: {
        const auto f = fetched.find(op.Href);
        const bool inexact = f != fetched.end() ? f->second.Inexact : last != nullptr && last->Inexact;
        for (const std::uint32_t record : records)
            links[record] = op.Uid;
        pending[op.Uid] =
            SyncedItem{op.Uid, op.Href, op.Etag, items.Items[static_cast<std::size_t>(op.DiaryIndex)].Fingerprint,
                       inexact, {}};
        if (inexact && last == nullptr && f != fetched.end())
            report.NotExact.push_back({SummaryOf(op), f->second.Why});
        break;
    }
    case OpKind::Forget: pending[op.Uid] = std::nullopt; break;
    case OpKind::LeaveServerItem:
        // An item the diary never held an entry of is reported when it comes in, not each time.
        if (last != nullptr && !last->Fingerprint.empty())
            report.NotExact.push_back(
                {SummaryOf(op), op.Why == Conflict::InexactDeletedInDiary
                                    ? "erased in the diary only; the server's item stays"
                                    : kNotExactWhy});
        break;
    case OpKind::KeepBoth: {
        const std::string summary = SummaryOf(op);
        switch (op.Why) {
        case Conflict::ChangedOnBoth:
            // The diary's version goes up under a new UID first; only then does the server's
            // come in beside it, so a failure leaves the item as it was for the next sync.
            if (!CreateFrom(records, {}))
                break;
            BringIn(op, {});
            ++report.InDiary.Added;
            report.KeptBoth.push_back({summary, "changed in the diary and on the server: both versions are kept"});
            break;
        case Conflict::ChangedInDiaryDeletedOnServer:
            if (CreateFrom(records, op.Uid))
                report.KeptBoth.push_back({summary, "changed in the diary, deleted on the server: it goes back to the "
                                                    "server"});
            break;
        case Conflict::ChangedOnServerDeletedInDiary:
            BringIn(op, {});
            if (fetched.at(op.Href).Entries.empty())
                break;
            ++report.InDiary.Added;
            if (last != nullptr && !last->Fingerprint.empty())
                report.KeptBoth.push_back({summary, "erased in the diary, changed on the server: the server's version "
                                                    "comes back"});
            break;
        default: break;
        }
        break;
    }
    }
}

SyncOutcome SyncRun::Run()
{
    // A state of another calendar is no state of this one: the sync starts afresh.
    work = input.State.CollectionUrl.empty() || input.State.CollectionUrl == input.CollectionUrl ? input.State
                                                                                                : SyncState{};
    work.CollectionUrl = input.CollectionUrl;
    lastKept = work;
    if (work.CollectionUrl == input.State.CollectionUrl || input.State.Items.empty())
        links = input.Links.Uids;
    links.resize(entries.size());
    report.Collection = input.CollectionUrl;
    SyncOutcome outcome;
    if (List()) {
        FetchAndImport(HrefsToFetch(work, listing));
        // The item as fetched is the one to decide about, should it have changed since the listing.
        for (ServerItem &item : listing)
            if (const auto f = fetched.find(item.Href); f != fetched.end())
                item.Etag = f->second.Etag;
        // A version the last sync sent but never kept the answer for: where the server holds
        // it, the item is as synced; otherwise the server has the version it had.
        for (SyncedItem &item : work.Items) {
            if (item.PendingFingerprint.empty())
                continue;
            if (const auto f = fetched.find(item.Href);
                f != fetched.end() && f->second.Item.Fingerprint == item.PendingFingerprint) {
                item.Fingerprint = item.PendingFingerprint;
                item.Etag = f->second.Etag;
            }
            item.PendingFingerprint.clear();
        }
    }
    if (!Stopped()) {
        std::map<std::string, FetchedItem> known;
        for (const auto &[href, f] : fetched)
            known.emplace(href, f.Item);
        items = ItemsOf(entries, DiaryLinks{links});
        const Plan plan = PlanSync(work, items.Items, listing, known);
        if (plan.WouldDeleteMass() && !input.AllowMassDelete) {
            outcome.Status = SyncStatus::MassDelete;
            outcome.InDiary = plan.InDiary;
            outcome.OnServer = plan.OnServer;
            outcome.State = input.State;
            outcome.Links = input.Links;
            outcome.Report = report;
            outcome.Report.Requests = client.RequestCount();
            return outcome;
        }
        const int total = static_cast<int>(plan.Operations.size());
        int done = 0;
        for (const Operation &op : plan.Operations) {
            Execute(op, 0);
            if (Stopped())
                break;
            if (input.Progress)
                input.Progress(++done, total);
        }
        if (!Stopped())
            FindFinalToken();
    }
    return Outcome();
}

void SyncRun::FindFinalToken()
{
    finalToken = stamp.SyncToken;
    if (!wroteToServer || stamp.SyncToken.empty())
        return;
    // The token read before this sync's own writes would let the server leave out, next time,
    // an item this sync made that is deleted before then: a report of the changes since a token
    // need not name what came and went after it. Where the changes since are this sync's own
    // writes alone, the token after them is kept; otherwise none, and the next sync lists all.
    const DavResult<ItemChanges> since = client.ChangesSince(input.CollectionUrl, stamp.SyncToken);
    bool own = since.Ok() && !since.Value.SyncToken.empty();
    for (std::size_t i = 0; own && i < since.Value.Changed.size(); ++i) {
        const SyncedItem *item = work.FindHref(since.Value.Changed[i].Href);
        own = item != nullptr && !item->Etag.empty() && item->Etag == since.Value.Changed[i].Etag;
    }
    for (std::size_t i = 0; own && i < since.Value.Removed.size(); ++i)
        own = work.FindHref(since.Value.Removed[i]) == nullptr;
    finalToken = own ? since.Value.SyncToken : std::string();
}

SyncOutcome SyncRun::Outcome()
{
    SyncOutcome outcome;
    report.Requests = client.RequestCount();
    outcome.Report = report;
    if (stop || input.DryRun) {
        // The diary stays as it is; the state is the one last kept.
        outcome.Status = stop ? stop->Status : SyncStatus::Done;
        outcome.Error = stop ? stop->Why : std::string();
        outcome.State = kept ? lastKept : input.State;
        outcome.Links = input.Links;
        return outcome;
    }
    outcome.Status = SyncStatus::Done;
    RecordWrites &writes = outcome.Writes;
    for (auto &[index, record] : replaced)
        writes.Replaced.emplace_back(index, std::move(record));
    std::vector<DiaryEntry> placedRecords;
    std::vector<std::string> placedUids;
    if (todoNames != store.TodoListNames) {
        TodoListRecords lists = TodoListRecordsFor(entries, todoNames);
        writes.Replaced.insert(writes.Replaced.end(), lists.Replaced.begin(), lists.Replaced.end());
        placedRecords = std::move(lists.Added);
        placedUids.resize(placedRecords.size());
        outcome.TodoListNames = todoNames;
    }
    placedRecords.insert(placedRecords.end(), appended.begin(), appended.end());
    placedUids.insert(placedUids.end(), appendedUids.begin(), appendedUids.end());
    const RecordWrites placed = BeforeTrailingSlot(entries, placedRecords);
    std::vector<std::uint32_t> placedAt;
    for (const auto &[index, record] : placed.Replaced)
        placedAt.push_back(index);
    for (const DiaryEntry &record : placed.Appended)
        placedAt.push_back(record.RecordIndex);
    writes.Replaced.insert(writes.Replaced.end(), placed.Replaced.begin(), placed.Replaced.end());
    writes.Appended = placed.Appended;
    links.resize(entries.size() + placed.Appended.size());
    for (std::size_t k = 0; k < placedUids.size(); ++k)
        links[placedAt[k]] = placedUids[k];
    outcome.Links.Uids = links;

    SyncState final = work;
    for (auto &[uid, item] : pending) {
        if (item)
            Put(final, *item);
        else
            Drop(final, uid);
    }
    // The token FindFinalToken chose, and the ctag read before the sync only if the sync wrote
    // nothing (after its writes a collection may come back to the content it had then, and so
    // to that ctag, by deletions since); neither after a sync that left something out, so the
    // next one lists everything.
    final.Ctag = anyNotDone || wroteToServer ? std::string() : stamp.Ctag;
    final.SyncToken = anyNotDone ? std::string() : finalToken;
    EntryTable after = entries;
    ApplyWrites(after, writes);
    NoteSaved(final, after, outcome.Links);
    outcome.State = std::move(final);
    return outcome;
}

} // namespace

std::vector<ServerItem> MergedListing(const SyncState &state, const ItemChanges &changes)
{
    const std::set<std::string> removed(changes.Removed.begin(), changes.Removed.end());
    std::unordered_map<std::string, std::string> changed;
    for (const ServerItem &item : changes.Changed)
        changed[item.Href] = item.Etag;
    std::vector<ServerItem> listing;
    std::set<std::string> listed;
    for (const SyncedItem &item : state.Items) {
        if (removed.contains(item.Href))
            continue;
        const auto c = changed.find(item.Href);
        listing.push_back({item.Href, c == changed.end() ? item.Etag : c->second});
        listed.insert(item.Href);
    }
    for (const ServerItem &item : changes.Changed)
        if (!removed.contains(item.Href) && listed.insert(item.Href).second)
            listing.push_back(item);
    return listing;
}

std::string SyncReportText(const SyncReport &report)
{
    std::string text = "Calendar: " + report.Collection + "\n";
    text += "In the diary: " + Counted(report.InDiary) + "\n";
    text += "On the server: " + Counted(report.OnServer) + "\n";
    const auto section = [&](const std::vector<SyncReportLine> &lines, const std::string &heading) {
        if (lines.empty())
            return;
        text += heading + " (" + std::to_string(lines.size()) + "):\n";
        for (const SyncReportLine &line : lines)
            text += "  \xE2\x80\x9C" + line.Summary + "\xE2\x80\x9D: " + line.Reason + "\n";
    };
    section(report.KeptBoth, "Kept both");
    section(report.NotExact, std::string("Not exact, ") + kNotExactWhy);
    section(report.NotDone, "Not done, left for the next sync");
    text += "Requests: " + std::to_string(report.Requests) + "\n";
    return text;
}

std::string SyncChangeName(const std::string &calendarName, const SyncCounts &inDiary)
{
    return "Sync with \xE2\x80\x9C" + calendarName + "\xE2\x80\x9D: " + Counted(inDiary);
}

SyncOutcome SyncDiary(CaldavClient &client, const SyncInput &input)
{
    if (input.Store == nullptr) {
        SyncOutcome outcome;
        outcome.Error = "No diary to sync.";
        outcome.State = input.State;
        return outcome;
    }
    return SyncRun(client, input).Run();
}

} // namespace tessaryn::sync
