// The CalDAV client against a real radicale on the loopback: one server for the program, each
// test its own calendar.

#include "sync/caldav_client.h"

#include "tests/sync/radicale_server.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>

namespace tessaryn::sync {
namespace {

using test::EventText;
using test::FreshName;
using test::SharedRadicale;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

class CaldavClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SharedRadicale().Running()) << SharedRadicale().Error();
    }

    Account AccountAt(const std::string &url) const
    {
        return {url, SharedRadicale().User(), SharedRadicale().Password()};
    }
};

std::vector<std::string> NamesOf(const std::vector<CalendarInfo> &calendars)
{
    std::vector<std::string> names;
    for (const CalendarInfo &c : calendars)
        names.push_back(c.Name);
    return names;
}

const CalendarInfo *Named(const std::vector<CalendarInfo> &calendars, const std::string &name)
{
    auto it = std::find_if(calendars.begin(), calendars.end(), [&](const CalendarInfo &c) { return c.Name == name; });
    return it == calendars.end() ? nullptr : &*it;
}

TEST_F(CaldavClientTest, DiscoversTheCalendarsFromTheServerAddressAndFromACalendarsOwn)
{
    const std::string work = SharedRadicale().MakeCalendar(FreshName("work"), {"VEVENT"}, "Work “diary”");
    const std::string tasksName = FreshName("tasks");
    const std::string tasks = SharedRadicale().MakeCalendar(tasksName, {"VTODO", "VEVENT"});
    ASSERT_FALSE(work.empty());
    ASSERT_FALSE(tasks.empty());

    CaldavClient client(AccountAt(SharedRadicale().Url()));
    const auto found = client.Discover();
    ASSERT_TRUE(found.Ok()) << found.Error->Text;
    const CalendarInfo *w = Named(found.Value, "Work “diary”");
    ASSERT_NE(w, nullptr) << ::testing::PrintToString(NamesOf(found.Value));
    EXPECT_EQ(w->Url, work);
    EXPECT_THAT(w->Components, ElementsAre("VEVENT"));
    // Without a displayname of its own radicale names a calendar by its path.
    auto t = std::find_if(found.Value.begin(), found.Value.end(), [&](const CalendarInfo &c) { return c.Url == tasks; });
    ASSERT_NE(t, found.Value.end()) << ::testing::PrintToString(NamesOf(found.Value));
    EXPECT_THAT(t->Name, ::testing::EndsWith(tasksName));
    EXPECT_THAT(t->Components, UnorderedElementsAre("VTODO", "VEVENT"));

    CaldavClient direct(AccountAt(tasks));
    const auto own = direct.Discover();
    ASSERT_TRUE(own.Ok()) << own.Error->Text;
    ASSERT_EQ(own.Value.size(), 1u);
    EXPECT_EQ(own.Value[0].Url, tasks);
    EXPECT_EQ(own.Value[0].Name, t->Name);
}

TEST_F(CaldavClientTest, StampAndListingOfACalendar)
{
    const std::string calendar = SharedRadicale().MakeCalendar(FreshName("stamp"), {"VEVENT"});
    ASSERT_FALSE(calendar.empty());
    CaldavClient client(AccountAt(SharedRadicale().Url()));
    const auto before = client.Stamp(calendar);
    ASSERT_TRUE(before.Ok()) << before.Error->Text;
    EXPECT_FALSE(before.Value.Ctag.empty());
    EXPECT_FALSE(before.Value.SyncToken.empty());
    const auto empty = client.ListAll(calendar);
    ASSERT_TRUE(empty.Ok()) << empty.Error->Text;
    EXPECT_TRUE(empty.Value.empty());

    const auto put = SharedRadicale().Put(calendar + "a.ics", EventText("a", "Dentist"));
    ASSERT_EQ(put.Status, 201) << put.Body;
    const auto after = client.Stamp(calendar);
    ASSERT_TRUE(after.Ok()) << after.Error->Text;
    EXPECT_NE(after.Value.Ctag, before.Value.Ctag);
    EXPECT_NE(after.Value.SyncToken, before.Value.SyncToken);
    const auto listed = client.ListAll(calendar);
    ASSERT_TRUE(listed.Ok()) << listed.Error->Text;
    ASSERT_EQ(listed.Value.size(), 1u);
    EXPECT_EQ(listed.Value[0].Href, calendar.substr(calendar.find('/', 7)) + "a.ics");
    EXPECT_EQ(listed.Value[0].Etag, put.Etag);
}

} // namespace
} // namespace tessaryn::sync
