// The sync state's text form: it comes back the same, and a damaged text is refused whole and
// leaves a first sync that pairs both sides by content.

#include "sync/sync_plan.h"
#include "sync/sync_state.h"

#include <gtest/gtest.h>

namespace tessaryn::sync {
namespace {

SyncState Sample()
{
    SyncState state;
    state.CollectionUrl = "https://example.invalid/dav/calendars/me/diary/";
    state.SyncToken = "http://example.invalid/ns/sync/1234";
    state.Ctag = "\"ctag 7\"";
    state.Items = {{"u1@example.invalid", "/dav/calendars/me/diary/u1.ics", "\"e1\"", "a3f0", false},
                   {"Über \"2\"\n", "/dav/calendars/me/diary/%C3%9Cber.ics", "W/\"e2\"", "", true, "b4e1"}};
    return state;
}

TEST(SyncState, TextComesBackTheSame)
{
    for (const SyncState &state : {SyncState{}, Sample()}) {
        const StateRead read = ReadState(StateText(state));
        EXPECT_FALSE(read.Error) << *read.Error;
        EXPECT_EQ(read.State, state);
    }
}

TEST(SyncState, ADamagedTextIsRefusedWhole)
{
    const std::string good = StateText(Sample());
    const std::string item = R"({"Uid":"u","Href":"/h","Etag":"e","Fingerprint":"f","Inexact":false})";
    const auto withItems = [](const std::string &items) {
        return R"({"Format":1,"CollectionUrl":"c","SyncToken":"","Ctag":"","Items":[)" + items + "]}";
    };
    ASSERT_FALSE(ReadState(withItems(item)).Error); // written before saves were noted
    const struct {
        const char *Name;
        std::string Text;
    } cases[]{
        {"empty", ""},
        {"not JSON", "Items: u1"},
        {"an array", "[]"},
        {"a later format", R"({"Format":2,"CollectionUrl":"c","SyncToken":"","Ctag":"","Items":[]})"},
        {"no format", R"({"CollectionUrl":"c","SyncToken":"","Ctag":"","Items":[]})"},
        {"no items", R"({"Format":1,"CollectionUrl":"c","SyncToken":"","Ctag":""})"},
        {"a number for the token", R"({"Format":1,"CollectionUrl":"c","SyncToken":5,"Ctag":"","Items":[]})"},
        {"an item that is text", withItems(R"("u")")},
        {"an item without a UID", withItems(R"({"Href":"/h","Etag":"e","Fingerprint":"f","Inexact":false})")},
        {"an empty href", withItems(R"({"Uid":"u","Href":"","Etag":"e","Fingerprint":"f","Inexact":false})")},
        {"inexact as text", withItems(R"({"Uid":"u","Href":"/h","Etag":"e","Fingerprint":"f","Inexact":"no"})")},
        {"a saved fingerprint that is no text",
         withItems(R"({"Uid":"u","Href":"/h","Etag":"e","Fingerprint":"f","Inexact":false,"SavedFingerprint":1})")},
        {"two items with one UID",
         withItems(item + R"(,{"Uid":"u","Href":"/i","Etag":"e","Fingerprint":"f","Inexact":false})")},
        {"two items with one href",
         withItems(item + R"(,{"Uid":"v","Href":"/h","Etag":"e","Fingerprint":"f","Inexact":false})")},
        {"a valid state cut short", good.substr(0, good.size() / 2)},
        {"a valid state cut by one", good.substr(0, good.size() - 2)},
    };
    for (const auto &c : cases) {
        const StateRead read = ReadState(c.Text);
        EXPECT_TRUE(read.Error) << c.Name;
        EXPECT_EQ(read.State, SyncState{}) << c.Name;
    }
}

TEST(SyncState, ADamagedStateSyncsAsAFirstSyncWithoutDuplicates)
{
    const StateRead read = ReadState("{\"Format\":1,\"Items\":[{\"Uid\":");
    ASSERT_TRUE(read.Error);
    const Plan plan = PlanSync(read.State, {{"A", ""}, {"B", ""}}, {{"/c/b", "e"}, {"/c/a", "e"}},
                               {{"/c/a", {"a", "A"}}, {"/c/b", {"b", "B"}}});
    EXPECT_EQ(plan.Operations, (std::vector<Operation>{{OpKind::Match, Conflict::None, "b", "/c/b", "e", "", 1},
                                                       {OpKind::Match, Conflict::None, "a", "/c/a", "e", "", 0}}));
}

} // namespace
} // namespace tessaryn::sync
