// Random changes on both sides of a sync with a real radicale: entries added, changed and erased
// in the diary, events and to-dos added, renamed and deleted on the server as a phone does, with
// syncs between, some of them stopped after a few items (the state as last kept, the diary not
// written). After a final sync both sides must mean the same, no item may be there twice, and
// every item must be there as the last change on either side left it.
//
// Each change gives its item a text no other item ever had, so an item's fate is read from the
// texts: changed on one side, the other follows; deleted on one side and untouched on the other,
// gone; changed on both, both versions kept; changed on one and deleted on the other, the changed
// one kept. A sync that stops can leave some of the diary's changes on the server, so after one,
// until a sync is done, neither side touches an item the other side has touched, nor one new
// since: which change came first is then a matter of which requests went out, and both outcomes
// would be right.
//
// Half the seeds link the records as the tool does (matched by fingerprint before each sync),
// half as the program does (links follow the records, each save notes their fingerprints).

#include "data/record_writes.h"
#include "exchange/ical_export.h"
#include "exchange/ical_import.h"
#include "sync/caldav_client.h"
#include "sync/diary_items.h"
#include "sync/diary_sync.h"
#include "tests/exchange/random_entries.h"
#include "tests/sync/radicale_server.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>

namespace tessaryn::sync {
namespace {

using test::FreshName;
using test::SharedRadicale;

constexpr std::int64_t kStamp = 1'800'000'000;
constexpr int kRounds = 8;

// One side's items as the test knows them: each live item's text and the text it had when the
// last completed sync left both sides level ("" for an item new since).
struct SideModel {
    std::map<std::string, std::string> OriginOf;
    std::set<std::string> Touched; // origins changed or deleted since that sync

    void Add(const std::string &text) { OriginOf[text] = ""; }
    void Change(const std::string &from, const std::string &to)
    {
        const std::string origin = OriginOf.at(from);
        OriginOf.erase(from);
        OriginOf[to] = origin;
        if (!origin.empty())
            Touched.insert(origin);
    }
    void Delete(const std::string &text)
    {
        const std::string origin = OriginOf.at(text);
        OriginOf.erase(text);
        if (!origin.empty())
            Touched.insert(origin);
    }
    // Whether this side may change `text` now: always, unless a sync stopped since both sides
    // were level and the other side has touched its item, or the item is new since (the stopped
    // sync may have sent it without keeping it, and then both versions are rightly kept).
    bool MayTouch(const std::string &text, const SideModel &other, bool stoppedSince) const
    {
        const std::string &origin = OriginOf.at(text);
        return !stoppedSince || (!origin.empty() && !other.Touched.contains(origin));
    }
};

// The texts both sides must hold once a sync is done (each once), by the rules above.
std::set<std::string> Level(const SideModel &diary, const SideModel &server)
{
    std::set<std::string> texts;
    for (const auto &[side, other] : {std::pair{&diary, &server}, std::pair{&server, &diary}})
        for (const auto &[text, origin] : side->OriginOf)
            if (origin.empty() || text != origin || !other->Touched.contains(origin))
                texts.insert(text);
    return texts;
}

SideModel LevelModel(const std::set<std::string> &texts)
{
    SideModel model;
    for (const std::string &text : texts)
        model.OriginOf[text] = text;
    return model;
}

// A server item as fetched, with the entry the import makes of it.
struct ServerEntry {
    std::string Href;
    std::string Etag;
    std::string Text;
    DiaryEntry Entry;
};

std::string Day(int offset)
{
    const int year = 2027, month = 3 + offset / 28, day = 1 + offset % 28;
    char text[9];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return text;
}

// The kind of item a phone makes: a timed event of an hour (floating), an all-day event or a
// to-do with a due date.
std::string PhoneItemText(const std::string &uid, const std::string &summary, int kind, int offset)
{
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tessaryn tests//phone//EN\r\n";
    const std::string day = Day(offset);
    const std::string hour = std::to_string(10 + offset % 9);
    if (kind == 0)
        text += "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:" + day + "T" + hour +
                "0000\r\nDTEND:" + day + "T" + hour + "3000\r\n";
    else if (kind == 1)
        text += "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20270101T000000Z\r\nDTSTART;VALUE=DATE:" + day + "\r\n";
    else
        text += "BEGIN:VTODO\r\nUID:" + uid + "\r\nDTSTAMP:20270101T000000Z\r\nDUE;VALUE=DATE:" + day + "\r\n";
    text += "SUMMARY:" + summary + "\r\n";
    return text + (kind == 2 ? "END:VTODO\r\n" : "END:VEVENT\r\n") + "END:VCALENDAR\r\n";
}

// `text` with its SUMMARY replaced, as a phone's rename leaves it. The text is as fetched, whose
// line ends the XML of the answer may have made plain LFs.
std::string Renamed(std::string text, const std::string &summary)
{
    const std::size_t at = text.find("\nSUMMARY:");
    EXPECT_NE(at, std::string::npos) << text;
    if (at == std::string::npos)
        return text;
    std::size_t end = text.find('\n', at + 1);
    if (text[end - 1] == '\r')
        --end;
    return text.replace(at, end - at, "\nSUMMARY:" + summary);
}

class SyncProperty : public ::testing::TestWithParam<std::uint32_t> {
protected:
    void SetUp() override { ASSERT_TRUE(SharedRadicale().Running()) << SharedRadicale().Error(); }

    // Every item of the collection with its entry; fails the test on a server error.
    std::vector<ServerEntry> ServerEntries(CaldavClient &client)
    {
        std::vector<ServerEntry> items;
        const DavResult<std::vector<ServerItem>> listed = client.ListAll(url_);
        EXPECT_TRUE(listed.Ok()) << listed.Error->Text;
        std::vector<std::string> hrefs;
        for (const ServerItem &item : listed.Value)
            hrefs.push_back(item.Href);
        const DavResult<std::vector<ItemText>> fetched = client.Fetch(url_, hrefs);
        EXPECT_TRUE(fetched.Ok()) << fetched.Error->Text;
        for (const ItemText &item : fetched.Value) {
            const exchange::ImportResult imported = exchange::ImportCalendar(item.Text, store_.TodoListNames);
            EXPECT_FALSE(imported.Error) << item.Text;
            EXPECT_EQ(imported.Entries.size(), 1U) << item.Text;
            if (imported.Entries.size() == 1)
                items.push_back({item.Href, item.Etag, item.Text, imported.Entries[0]});
        }
        return items;
    }

    std::string NewText(char side) { return std::string(1, side) + std::to_string(++counter_); }

    // The live entry of the diary with `text`: its record index.
    std::uint32_t IndexOf(const std::string &text) const
    {
        for (std::uint32_t i = 0; i < store_.Entries.size(); ++i)
            if (store_.Entries[i].IsEntry() && store_.Entries[i].ItemText.str() == text)
                return i;
        ADD_FAILURE() << "no diary entry \"" << text << "\"";
        return 0;
    }

    void AddToDiary(exchange::RandomDiary &random)
    {
        DiaryEntry entry = random.Entry();
        const std::string text = NewText('D');
        entry.ItemText = text;
        const DiaryEntry records[] = {entry};
        ApplyWrites(store_.Entries, BeforeTrailingSlot(store_.Entries, records));
        links_.Uids.resize(store_.Entries.size());
        diary_.Add(text);
        log_ << "diary adds " << text << "; ";
    }

    void ChangeInDiary(exchange::RandomDiary &random, const std::string &text)
    {
        const std::uint32_t i = IndexOf(text);
        DiaryEntry entry = random.Entry(store_.Entries[i].ItemType);
        const std::string changed = NewText('D');
        entry.ItemText = changed;
        entry.RecordIndex = i;
        store_.Entries.Replace(i, entry);
        diary_.Change(text, changed);
        log_ << "diary changes " << text << " to " << changed << "; ";
    }

    void EraseInDiary(const std::string &text)
    {
        const std::uint32_t i = IndexOf(text);
        DiaryEntry erased = OwnedCopy(store_.Entries[i]);
        erased.ItemType = kEmptySlot;
        store_.Entries.Replace(i, erased);
        links_.Uids[i].clear();
        diary_.Delete(text);
        log_ << "diary erases " << text << "; ";
    }

    void PhoneAdds(CaldavClient &client, std::mt19937 &rng)
    {
        const std::string text = NewText('P');
        const std::string uid = "phone-" + text;
        const DavResult<WriteOutcome> made = client.Create(
            url_, uid + ".ics", PhoneItemText(uid, text, static_cast<int>(rng() % 3), static_cast<int>(rng() % 56)));
        ASSERT_TRUE(made.Ok() && !made.Value.PreconditionFailed) << (made.Ok() ? "412" : made.Error->Text);
        server_.Add(text);
        log_ << "phone adds " << text << "; ";
    }

    void PhoneChanges(CaldavClient &client, const ServerEntry &item, bool erase)
    {
        const std::string text = item.Entry.ItemText.str();
        if (erase) {
            const DavResult<WriteOutcome> removed = client.Remove(item.Href, item.Etag);
            ASSERT_TRUE(removed.Ok() && !removed.Value.PreconditionFailed) << text;
            server_.Delete(text);
            log_ << "phone deletes " << text << "; ";
            return;
        }
        const std::string renamed = NewText('R');
        const DavResult<WriteOutcome> replaced = client.Replace(item.Href, item.Etag, Renamed(item.Text, renamed));
        ASSERT_TRUE(replaced.Ok() && !replaced.Value.PreconditionFailed) << text;
        server_.Change(text, renamed);
        log_ << "phone renames " << text << " to " << renamed << "; ";
    }

    // One sync as the tool or the program makes it; `stopAfter` items kept, then the state
    // cannot be kept (-1: never). Applies a done sync's writes and keeps its state.
    SyncStatus Sync(CaldavClient &client, int stopAfter)
    {
        if (toolLinks_)
            links_ = MatchRecords(state_, store_.Entries);
        SyncState lastKept = state_;
        int keeps = 0;
        SyncInput input;
        input.Store = &store_;
        input.State = state_;
        input.Links = links_;
        input.CollectionUrl = url_;
        input.StampUtc = kStamp;
        input.AllowMassDelete = true; // the random deletes are meant
        input.KeepState = [&](const SyncState &state, const std::vector<std::string> &) {
            if (stopAfter >= 0 && keeps++ >= stopAfter)
                return false;
            lastKept = state;
            return true;
        };
        const SyncOutcome outcome = SyncDiary(client, input);
        log_ << "sync" << (stopAfter >= 0 ? " stopped after " + std::to_string(stopAfter) : std::string()) << ": "
             << static_cast<int>(outcome.Status) << " " << outcome.Error << "\n"
             << SyncReportText(outcome.Report);
        EXPECT_TRUE(outcome.Report.NotDone.empty()) << SyncReportText(outcome.Report);
        EXPECT_TRUE(outcome.Report.NotExact.empty()) << SyncReportText(outcome.Report);
        if (outcome.Status != SyncStatus::Done) {
            EXPECT_EQ(outcome.Status, SyncStatus::Failed) << outcome.Error;
            EXPECT_GE(stopAfter, 0) << "only a stopped sync may fail: " << outcome.Error;
            state_ = lastKept;
            if (!toolLinks_)
                links_ = outcome.Links;
            return outcome.Status;
        }
        ApplyWrites(store_.Entries, outcome.Writes);
        if (outcome.TodoListNames)
            store_.TodoListNames = *outcome.TodoListNames;
        state_ = outcome.State;
        links_ = outcome.Links;
        if (!toolLinks_)
            NoteSaved(state_, store_.Entries, links_);
        log_ << "  the diary holds";
        for (const DiaryEntry &e : store_.Entries)
            if (e.IsEntry())
                log_ << " " << e.ItemText.str();
        log_ << "\n";
        return outcome.Status;
    }

    // Both sides hold `texts`, each once, and mean the same by the iCalendar tests' comparison.
    void ExpectLevel(CaldavClient &client, const std::set<std::string> &texts)
    {
        std::multiset<std::string> inDiary, onServer;
        std::vector<DiaryEntry> diaryEntries, serverEntries;
        const exchange::ExportResult exported = exchange::ExportCalendar(store_, {"/diaries/home.ivr", kStamp});
        for (const DiaryEntry &e : exchange::ImportCalendar(exported.Text, store_.TodoListNames).Entries) {
            inDiary.insert(e.ItemText.str());
            diaryEntries.push_back(exchange::ExchangedPart(e));
        }
        for (const ServerEntry &item : ServerEntries(client)) {
            onServer.insert(item.Entry.ItemText.str());
            serverEntries.push_back(exchange::ExchangedPart(item.Entry));
        }
        const std::multiset<std::string> expected(texts.begin(), texts.end());
        EXPECT_EQ(inDiary, expected) << log_.str();
        EXPECT_EQ(onServer, expected) << log_.str();
        for (const DiaryEntry &e : diaryEntries) {
            const auto same = std::find(serverEntries.begin(), serverEntries.end(), e);
            if (same == serverEntries.end()) {
                ADD_FAILURE() << "the server's \"" << e.ItemText.str() << "\" differs from the diary's\n" << log_.str();
                continue;
            }
            serverEntries.erase(same);
        }
    }

    std::string url_;
    DiaryStore store_;
    SyncState state_;
    DiaryLinks links_;
    bool toolLinks_ = true;
    SideModel diary_, server_;
    int counter_ = 0;
    std::ostringstream log_;
};

TEST_P(SyncProperty, RandomChangesOnBothSidesEndLevelWithNothingLostOrDoubled)
{
    const std::uint32_t seed = GetParam();
    std::mt19937 rng(seed);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    exchange::RandomDiary random(seed);
    toolLinks_ = seed % 2 == 0;
    url_ = SharedRadicale().MakeCalendar(FreshName("property"), {"VEVENT", "VTODO"});
    ASSERT_FALSE(url_.empty());
    CaldavClient client({url_, SharedRadicale().User(), SharedRadicale().Password()});

    store_ = random.Make(0);
    for (int i = 0; i < 6; ++i)
        AddToDiary(random);
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(PhoneAdds(client, rng));
    bool stoppedSince = false;
    for (int round = 0; round < kRounds; ++round) {
        log_ << "round " << round << ": ";
        for (int n = pick(4); n > 0; --n) {
            std::vector<std::string> mayTouch;
            for (const auto &[text, origin] : diary_.OriginOf)
                if (diary_.MayTouch(text, server_, stoppedSince))
                    mayTouch.push_back(text);
            const int what = pick(4);
            if (what == 0 || mayTouch.empty())
                AddToDiary(random);
            else if (what == 3)
                EraseInDiary(mayTouch[static_cast<std::size_t>(pick(static_cast<int>(mayTouch.size())))]);
            else
                ChangeInDiary(random, mayTouch[static_cast<std::size_t>(pick(static_cast<int>(mayTouch.size())))]);
        }
        const std::vector<ServerEntry> items = ServerEntries(client);
        std::set<std::string> changedByPhone;
        for (int n = pick(4); n > 0; --n) {
            std::vector<const ServerEntry *> mayTouch;
            for (const ServerEntry &item : items) {
                const std::string text = item.Entry.ItemText.str();
                if (server_.OriginOf.contains(text) && !changedByPhone.contains(text) &&
                    server_.MayTouch(text, diary_, stoppedSince))
                    mayTouch.push_back(&item);
            }
            const int what = pick(4);
            if (what == 0 || mayTouch.empty()) {
                ASSERT_NO_FATAL_FAILURE(PhoneAdds(client, rng));
                continue;
            }
            const ServerEntry &item = *mayTouch[static_cast<std::size_t>(pick(static_cast<int>(mayTouch.size())))];
            changedByPhone.insert(item.Entry.ItemText.str());
            ASSERT_NO_FATAL_FAILURE(PhoneChanges(client, item, what == 3));
        }
        if (!toolLinks_)
            NoteSaved(state_, store_.Entries, links_);
        const int stopAfter = pick(3) == 0 ? pick(4) : -1;
        if (Sync(client, stopAfter) == SyncStatus::Done) {
            const std::set<std::string> level = Level(diary_, server_);
            diary_ = server_ = LevelModel(level);
            stoppedSince = false;
        } else {
            stoppedSince = true;
        }
        ASSERT_FALSE(HasFailure()) << log_.str();
    }
    ASSERT_EQ(Sync(client, -1), SyncStatus::Done) << log_.str();
    ExpectLevel(client, Level(diary_, server_));
    // And a sync after it finds nothing to do.
    const SyncState before = state_;
    SyncInput input;
    input.Store = &store_;
    input.State = state_;
    input.Links = toolLinks_ ? MatchRecords(state_, store_.Entries) : links_;
    input.CollectionUrl = url_;
    input.StampUtc = kStamp;
    const SyncOutcome again = SyncDiary(client, input);
    EXPECT_EQ(again.Status, SyncStatus::Done);
    EXPECT_TRUE(again.Writes.empty()) << SyncReportText(again.Report);
    EXPECT_EQ(again.Report.OnServer, SyncCounts{}) << SyncReportText(again.Report);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SyncProperty, ::testing::Values(20270301U, 20270302U, 20270303U, 20270304U,
                                                                20270305U, 20270306U));

} // namespace
} // namespace tessaryn::sync
