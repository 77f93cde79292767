// The sync's plan: one case per rule for an item the last sync left and for new items, the
// mass-delete guard, and random changes on both sides of an in-memory diary and server that
// every sync brings level without losing or doubling an item.

#include "sync/sync_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>

namespace tessaryn::sync {

void PrintTo(const Operation &op, std::ostream *out)
{
    *out << "{kind " << static_cast<int>(op.Kind) << ", why " << static_cast<int>(op.Why) << ", uid " << op.Uid
         << ", href " << op.Href << ", etag " << op.Etag << ", if-match " << op.IfMatch << ", diary "
         << op.DiaryIndex << "}";
}

namespace {

constexpr const char *kHref = "/cal/1.ics";

// One item the last sync left: "u1" at kHref, ETag "e1", content "A"; what each side holds now.
struct ItemCase {
    const char *Name;
    bool Inexact;
    std::optional<std::string> Diary;      // the diary entry's content now; none: erased
    std::optional<std::string> ServerEtag; // none: deleted on the server
    std::optional<std::string> Fetched;    // the server's content, when it was fetched
    std::vector<Operation> Expected;
};

TEST(SyncPlan, EachRuleForAnItemOfTheLastSync)
{
    using enum OpKind;
    const std::vector<ItemCase> cases{
        {"unchanged on both sides", false, "A", "e1", {}, {}},
        {"changed in the diary only", false, "B", "e1", {},
         {{UploadChange, Conflict::None, "u1", kHref, "e1", "e1", 0}}},
        {"changed on the server only", false, "A", "e2", "C",
         {{ChangeInDiary, Conflict::None, "u1", kHref, "e2", "", 0}}},
        {"changed on both", false, "B", "e2", "C",
         {{KeepBoth, Conflict::ChangedOnBoth, "u1", kHref, "e2", "", 0}}},
        {"changed on both to the same content", false, "B", "e2", "B",
         {{Match, Conflict::None, "u1", kHref, "e2", "", 0}}},
        {"deleted on the server, unchanged in the diary", false, "A", {}, {},
         {{EraseFromDiary, Conflict::None, "u1", kHref, "", "", 0}}},
        {"changed in the diary, deleted on the server", false, "B", {}, {},
         {{KeepBoth, Conflict::ChangedInDiaryDeletedOnServer, "u1", kHref, "", "", 0}}},
        {"deleted in the diary, unchanged on the server", false, {}, "e1", {},
         {{DeleteOnServer, Conflict::None, "u1", kHref, "e1", "e1", -1}}},
        {"deleted in the diary, changed on the server", false, {}, "e2", "C",
         {{KeepBoth, Conflict::ChangedOnServerDeletedInDiary, "u1", kHref, "e2", "", -1}}},
        {"gone on both sides", false, {}, {}, {}, {{Forget, Conflict::None, "u1", kHref, "", "", -1}}},
        {"changed on the server, not fetched", false, "A", "e2", {}, {}},
        {"inexact item changed in the diary", true, "B", "e1", {},
         {{LeaveServerItem, Conflict::InexactChangedInDiary, "u1", kHref, "e1", "", 0}}},
        {"inexact item deleted in the diary", true, {}, "e1", {},
         {{LeaveServerItem, Conflict::InexactDeletedInDiary, "u1", kHref, "e1", "", -1}}},
        {"inexact item changed on the server", true, "A", "e2", "C",
         {{ChangeInDiary, Conflict::None, "u1", kHref, "e2", "", 0}}},
        {"inexact item changed on both", true, "B", "e2", "C",
         {{KeepBoth, Conflict::ChangedOnBoth, "u1", kHref, "e2", "", 0}}},
        {"inexact item deleted on the server", true, "A", {}, {},
         {{EraseFromDiary, Conflict::None, "u1", kHref, "", "", 0}}},
    };
    for (const ItemCase &c : cases) {
        SCOPED_TRACE(c.Name);
        SyncState state;
        state.Items = {{"u1", kHref, "e1", "A", c.Inexact}};
        std::vector<DiaryItem> diary;
        if (c.Diary)
            diary.push_back({*c.Diary, "u1"});
        std::vector<ServerItem> server;
        if (c.ServerEtag)
            server.push_back({kHref, *c.ServerEtag});
        std::map<std::string, FetchedItem> fetched;
        if (c.Fetched)
            fetched[kHref] = {"u1", *c.Fetched};

        const bool etagMoved = c.ServerEtag && *c.ServerEtag != "e1";
        EXPECT_EQ(HrefsToFetch(state, server),
                  etagMoved ? std::vector<std::string>{kHref} : std::vector<std::string>{});
        EXPECT_EQ(PlanSync(state, diary, server, fetched).Operations, c.Expected);
    }
}

// No state: what each side holds, and the server's items fetched.
struct NewCase {
    const char *Name;
    std::vector<DiaryItem> Diary;
    std::vector<std::pair<std::string, FetchedItem>> Server; // href, content; all fetched
    std::vector<Operation> Expected;
};

TEST(SyncPlan, EachRuleForNewItems)
{
    using enum OpKind;
    const std::vector<NewCase> cases{
        {"new on the server",
         {},
         {{"/c/s", {"s1", "S"}}},
         {{AddToDiary, Conflict::None, "s1", "/c/s", "E/c/s", "", -1}}},
        {"new in the diary", {{"D", ""}}, {}, {{UploadNew, Conflict::None, "", "", "", "", 0}}},
        {"new on both with the same content", {{"X", ""}}, {{"/c/x", {"x1", "X"}}},
         {{Match, Conflict::None, "x1", "/c/x", "E/c/x", "", 0}}},
        {"new on both with different content",
         {{"D", ""}},
         {{"/c/s", {"s1", "S"}}},
         {{AddToDiary, Conflict::None, "s1", "/c/s", "E/c/s", "", -1}, {UploadNew, Conflict::None, "", "", "", "", 0}}},
        {"two copies in the diary, one on the server",
         {{"X", ""}, {"X", ""}},
         {{"/c/x", {"x1", "X"}}},
         {{Match, Conflict::None, "x1", "/c/x", "E/c/x", "", 0}, {UploadNew, Conflict::None, "", "", "", "", 1}}},
        {"one in the diary, two copies on the server",
         {{"X", ""}},
         {{"/c/x", {"x1", "X"}}, {"/c/y", {"y1", "X"}}},
         {{Match, Conflict::None, "x1", "/c/x", "E/c/x", "", 0},
          {AddToDiary, Conflict::None, "y1", "/c/y", "E/c/y", "", -1}}},
        {"a diary UID the state does not hold",
         {{"D", "gone"}},
         {},
         {{UploadNew, Conflict::None, "", "", "", "", 0}}},
    };
    for (const NewCase &c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<ServerItem> server;
        std::map<std::string, FetchedItem> fetched;
        for (const auto &[href, item] : c.Server) {
            server.push_back({href, "E" + href});
            fetched[href] = item;
        }
        EXPECT_EQ(HrefsToFetch({}, server).size(), server.size());
        EXPECT_EQ(PlanSync({}, c.Diary, server, fetched).Operations, c.Expected);
    }
}

TEST(SyncPlan, ASecondDiaryEntryWithATakenUidIsNew)
{
    SyncState state;
    state.Items = {{"u1", kHref, "e1", "A", false}};
    const Plan plan = PlanSync(state, {{"A", "u1"}, {"B", "u1"}}, {{kHref, "e1"}}, {});
    EXPECT_EQ(plan.Operations, (std::vector<Operation>{{OpKind::UploadNew, Conflict::None, "", "", "", "", 1}}));
}

TEST(SyncPlan, MassDeleteGuard)
{
    const struct {
        const char *Name;
        int Deleted;
        int Of;
        bool Mass;
    } cases[]{
        {"mass delete of 11 of 20", 11, 20, true},
        {"10 of 12: not over ten items", 10, 12, false},
        {"11 of 22: exactly half", 11, 22, false},
        {"12 of 22", 12, 22, true},
        {"all of 11", 11, 11, true},
        {"none", 0, 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ((DeleteCount{c.Deleted, c.Of}.IsMass()), c.Mass) << c.Name;

    // Twenty synced items; eleven gone from one side would be deleted on the other.
    SyncState state;
    std::vector<DiaryItem> diary;
    std::vector<ServerItem> server;
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(i);
        state.Items.push_back({"u" + n, "/c/" + n, "e", "F" + n, false});
        diary.push_back({"F" + n, "u" + n});
        server.push_back({"/c/" + n, "e"});
    }
    const Plan fromDiary = PlanSync(state, {diary.begin() + 11, diary.end()}, server, {});
    EXPECT_EQ(fromDiary.OnServer.Deleted, 11);
    EXPECT_EQ(fromDiary.OnServer.Of, 20);
    EXPECT_TRUE(fromDiary.WouldDeleteMass());
    const Plan fromServer = PlanSync(state, diary, {server.begin() + 11, server.end()}, {});
    EXPECT_EQ(fromServer.InDiary.Deleted, 11);
    EXPECT_EQ(fromServer.InDiary.Of, 20);
    EXPECT_TRUE(fromServer.WouldDeleteMass());
    EXPECT_FALSE(PlanSync(state, {diary.begin() + 10, diary.end()}, server, {}).WouldDeleteMass());
}

// Both sides in memory, keyed as the real ones are: the diary's entries by their place, each
// with the UID the loader would match it to; the server's items by href. A content string is
// the entry's fingerprint.
class Sides {
public:
    explicit Sides(std::uint32_t seed) : rng_(seed) {}

    struct Entry {
        std::string Uid;
        std::string Content;
    };
    struct Item {
        std::string Uid;
        std::string Content;
        std::string Etag;
    };
    std::vector<Entry> Diary;
    std::map<std::string, Item> Server;
    SyncState State;

    // A few random changes on each side; now and then the same change on both.
    void Change()
    {
        for (int n = Pick(4); n > 0; --n) {
            const int what = Pick(3);
            if (what == 0 || Diary.empty())
                Diary.push_back({"", Fresh("d")});
            else if (what == 1)
                Diary[Pick(static_cast<int>(Diary.size()))].Content = Fresh("d");
            else
                Diary.erase(Diary.begin() + Pick(static_cast<int>(Diary.size())));
        }
        for (int n = Pick(4); n > 0; --n) {
            const int what = Pick(3);
            if (what == 0 || Server.empty()) {
                Server[Fresh("/c/")] = {Fresh("s"), Fresh("s"), Fresh("e")};
            } else {
                auto it = std::next(Server.begin(), Pick(static_cast<int>(Server.size())));
                if (what == 1)
                    it->second = {it->second.Uid, Fresh("s"), Fresh("e")};
                else
                    Server.erase(it);
            }
        }
        if (Pick(4) == 0) { // the same new item on both sides
            const std::string content = Fresh("b");
            Diary.push_back({"", content});
            Server[Fresh("/c/")] = {Fresh("s"), content, Fresh("e")};
        }
        if (Pick(4) == 0 && !State.Items.empty()) { // a synced item changed alike on both sides
            const SyncedItem &item = State.Items[Pick(static_cast<int>(State.Items.size()))];
            const auto entry =
                std::find_if(Diary.begin(), Diary.end(), [&](const Entry &e) { return e.Uid == item.Uid; });
            const auto onServer = Server.find(item.Href);
            if (entry != Diary.end() && onServer != Server.end()) {
                entry->Content = Fresh("b");
                onServer->second = {onServer->second.Uid, entry->Content, Fresh("e")};
            }
        }
    }

    // Plans a sync and carries it out on both sides and the state, as the real caller would.
    Plan Sync()
    {
        std::vector<ServerItem> listing;
        for (const auto &[href, item] : Server)
            listing.push_back({href, item.Etag});
        std::map<std::string, FetchedItem> fetched;
        for (const std::string &href : HrefsToFetch(State, listing))
            fetched[href] = {Server.at(href).Uid, Server.at(href).Content};
        std::vector<DiaryItem> diary;
        for (const Entry &e : Diary)
            diary.push_back({e.Content, e.Uid});
        const Plan plan = PlanSync(State, diary, listing, fetched);

        std::vector<bool> erased(Diary.size(), false);
        for (const Operation &op : plan.Operations) {
            switch (op.Kind) {
            case OpKind::UploadNew: UploadNew(op.DiaryIndex); break;
            case OpKind::UploadChange: {
                Item &item = Server.at(op.Href);
                EXPECT_EQ(item.Etag, op.IfMatch);
                item = {item.Uid, Diary[op.DiaryIndex].Content, Fresh("e")};
                Record(op.Uid, op.Href, item.Etag, item.Content);
                break;
            }
            case OpKind::DeleteOnServer:
                EXPECT_EQ(Server.at(op.Href).Etag, op.IfMatch);
                Server.erase(op.Href);
                Drop(op.Uid);
                break;
            case OpKind::AddToDiary: AddToDiary(op); break;
            case OpKind::ChangeInDiary:
                Diary[op.DiaryIndex].Content = Server.at(op.Href).Content;
                Record(op.Uid, op.Href, op.Etag, Diary[op.DiaryIndex].Content);
                break;
            case OpKind::EraseFromDiary:
                erased[op.DiaryIndex] = true;
                Drop(op.Uid);
                break;
            case OpKind::KeepBoth:
                if (op.Why == Conflict::ChangedOnBoth) {
                    AddToDiary(op);
                    UploadNew(op.DiaryIndex);
                } else if (op.Why == Conflict::ChangedInDiaryDeletedOnServer) {
                    Drop(op.Uid);
                    UploadNew(op.DiaryIndex);
                } else {
                    AddToDiary(op);
                }
                break;
            case OpKind::Match:
                Diary[op.DiaryIndex].Uid = op.Uid;
                Record(op.Uid, op.Href, op.Etag, Diary[op.DiaryIndex].Content);
                break;
            case OpKind::Forget: Drop(op.Uid); break;
            case OpKind::LeaveServerItem: break;
            }
        }
        std::vector<Entry> kept;
        for (std::size_t i = 0; i < Diary.size(); ++i)
            if (i >= erased.size() || !erased[i])
                kept.push_back(Diary[i]);
        Diary = std::move(kept);
        return plan;
    }

    // What a sync must keep: every content new or changed on either side since the last sync,
    // and every item both sides still hold unchanged.
    std::multiset<std::string> Required() const
    {
        std::multiset<std::string> required;
        for (const Entry &e : Diary) {
            const SyncedItem *item = State.FindUid(e.Uid);
            const auto onServer = item ? Server.find(item->Href) : Server.end();
            const bool unchangedOnServer = onServer != Server.end() && onServer->second.Etag == item->Etag;
            if (!item || item->Fingerprint != e.Content || unchangedOnServer)
                required.insert(e.Content);
        }
        for (const auto &[href, i] : Server) {
            const SyncedItem *item = State.FindHref(href);
            if (!item || item->Etag != i.Etag)
                required.insert(i.Content);
        }
        return required;
    }

    std::multiset<std::string> DiaryContents() const
    {
        std::multiset<std::string> contents;
        for (const Entry &e : Diary)
            contents.insert(e.Content);
        return contents;
    }
    std::multiset<std::string> ServerContents() const
    {
        std::multiset<std::string> contents;
        for (const auto &[href, item] : Server)
            contents.insert(item.Content);
        return contents;
    }

private:
    std::mt19937 rng_;
    int next_ = 0;

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::string Fresh(const char *prefix) { return prefix + std::to_string(++next_); }

    void Record(const std::string &uid, const std::string &href, const std::string &etag, const std::string &content)
    {
        Drop(uid);
        State.Items.push_back({uid, href, etag, content, false});
    }
    void Drop(const std::string &uid)
    {
        std::erase_if(State.Items, [&](const SyncedItem &item) { return item.Uid == uid; });
    }
    void UploadNew(int index)
    {
        Entry &entry = Diary[index];
        entry.Uid = Fresh("u");
        const std::string href = Fresh("/c/");
        Server[href] = {entry.Uid, entry.Content, Fresh("e")};
        Record(entry.Uid, href, Server[href].Etag, entry.Content);
    }
    void AddToDiary(const Operation &op)
    {
        const Item &item = Server.at(op.Href);
        Diary.push_back({item.Uid, item.Content});
        Record(item.Uid, op.Href, op.Etag, item.Content);
    }
};

TEST(SyncPlan, RandomChangesOnBothSidesEndLevel)
{
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Sides sides(seed);
        for (int round = 0; round < 30; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            sides.Change();
            std::set<std::string> before;
            for (const std::string &c : sides.DiaryContents())
                before.insert(c);
            for (const std::string &c : sides.ServerContents())
                before.insert(c);
            const std::multiset<std::string> required = sides.Required();
            sides.Sync();

            const std::multiset<std::string> after = sides.DiaryContents();
            ASSERT_EQ(after, sides.ServerContents());
            ASSERT_EQ(std::set<std::string>(after.begin(), after.end()).size(), after.size()) << "an item doubled";
            for (const std::string &c : required)
                ASSERT_TRUE(after.contains(c)) << c << " was lost";
            for (const std::string &c : after)
                ASSERT_TRUE(before.contains(c)) << c << " came from nowhere";
            ASSERT_EQ(sides.State.Items.size(), after.size());
            // Level: a sync at once after plans nothing.
            ASSERT_TRUE(sides.Sync().Operations.empty());
        }
    }
}

} // namespace
} // namespace tessaryn::sync
