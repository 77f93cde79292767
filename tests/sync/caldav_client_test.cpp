// The CalDAV client against a real radicale on the loopback: one server for the program, each
// test its own calendar.

#include "sync/caldav_client.h"

#include "tests/sync/radicale_server.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <map>
#include <thread>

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

// The path of an absolute URL: the form in which the server gives hrefs.
std::string PathOf(const std::string &url) { return url.substr(url.find('/', std::string("http://").size())); }

// An HTTP server of canned answers on the loopback, for what radicale never does (redirects
// elsewhere, damaged answers, silence). It answers a request for a path it knows with that
// text and leaves any other request unanswered. It runs in the test's thread, served by the
// client's own waiting loop.
class CannedServer {
public:
    CannedServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Serve(socket); });
        });
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/"; }
    void Answer(const std::string &path, const std::string &response) { answers_[path] = response; }

private:
    void Serve(QTcpSocket *socket)
    {
        QByteArray &seen = buffers_[socket];
        seen += socket->readAll();
        const qsizetype end = seen.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> first = seen.left(seen.indexOf("\r\n")).split(' ');
        const qsizetype length = seen.toLower().indexOf("content-length:");
        const qsizetype bodySize = length < 0 ? 0 : seen.mid(length + 15, seen.indexOf("\r\n", length) - length - 15).trimmed().toLongLong();
        if (seen.size() < end + 4 + bodySize || first.size() < 2)
            return;
        auto it = answers_.find(first[1].toStdString());
        seen.clear();
        if (it != answers_.end()) {
            socket->write(QByteArray::fromStdString(it->second));
            socket->disconnectFromHost();
        }
    }

    QTcpServer server_;
    std::map<std::string, std::string> answers_;
    std::map<QTcpSocket *, QByteArray> buffers_;
};

std::string Multistatus(const std::string &responses)
{
    return "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">" +
           responses + "</D:multistatus>";
}

std::string HttpAnswerText(const std::string &statusLine, const std::string &headers, const std::string &body)
{
    return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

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

TEST_F(CaldavClientTest, CreateListFetchReplaceRemoveKeepTheServersEtags)
{
    const std::string calendar = SharedRadicale().MakeCalendar(FreshName("round"), {"VEVENT"});
    ASSERT_FALSE(calendar.empty());
    CaldavClient client(AccountAt(SharedRadicale().Url()));

    const auto made = client.Create(calendar, "e 1@x.ics", EventText("e1", "Dentist"));
    ASSERT_TRUE(made.Ok()) << made.Error->Text;
    EXPECT_FALSE(made.Value.PreconditionFailed);
    EXPECT_EQ(made.Value.Href, PathOf(calendar) + "e%201%40x.ics");
    EXPECT_THAT(made.Value.Etag, ::testing::StartsWith("\""));
    const auto other = client.Create(calendar, "e2.ics", EventText("e2", "Lunch"));
    ASSERT_TRUE(other.Ok()) << other.Error->Text;

    const auto listed = client.ListAll(calendar);
    ASSERT_TRUE(listed.Ok()) << listed.Error->Text;
    std::map<std::string, std::string> etags;
    for (const ServerItem &item : listed.Value)
        etags[item.Href] = item.Etag;
    EXPECT_EQ(etags, (std::map<std::string, std::string>{{made.Value.Href, made.Value.Etag},
                                                          {other.Value.Href, other.Value.Etag}}));

    const auto fetched = client.Fetch(calendar, {made.Value.Href, other.Value.Href});
    ASSERT_TRUE(fetched.Ok()) << fetched.Error->Text;
    ASSERT_EQ(fetched.Value.size(), 2u);
    for (const ItemText &item : fetched.Value) {
        EXPECT_EQ(item.Etag, etags[item.Href]) << item.Href;
        EXPECT_THAT(item.Text, HasSubstr(item.Href == made.Value.Href ? "SUMMARY:Dentist" : "SUMMARY:Lunch"));
    }

    const auto replaced = client.Replace(made.Value.Href, made.Value.Etag, EventText("e1", "Dentist at 10"));
    ASSERT_TRUE(replaced.Ok()) << replaced.Error->Text;
    EXPECT_FALSE(replaced.Value.PreconditionFailed);
    EXPECT_EQ(replaced.Value.Href, made.Value.Href);
    EXPECT_NE(replaced.Value.Etag, made.Value.Etag);
    EXPECT_THAT(SharedRadicale().Get(made.Value.Href).Body, HasSubstr("SUMMARY:Dentist at 10"));

    const auto removed = client.Remove(other.Value.Href, other.Value.Etag);
    ASSERT_TRUE(removed.Ok()) << removed.Error->Text;
    EXPECT_FALSE(removed.Value.PreconditionFailed);
    EXPECT_EQ(SharedRadicale().Get(other.Value.Href).Status, 404);
    // Gone already: no error, and nothing to be told.
    const auto again = client.Remove(other.Value.Href, other.Value.Etag);
    ASSERT_TRUE(again.Ok()) << again.Error->Text;
    EXPECT_FALSE(again.Value.PreconditionFailed);
}

TEST_F(CaldavClientTest, AWriteAgainstAnItemThatChangedIsRefusedAndChangesNothing)
{
    const std::string calendar = SharedRadicale().MakeCalendar(FreshName("race"), {"VEVENT"});
    ASSERT_FALSE(calendar.empty());
    const auto first = SharedRadicale().Put(calendar + "a.ics", EventText("a", "Theirs"));
    ASSERT_EQ(first.Status, 201);
    const auto changed = SharedRadicale().Put(calendar + "a.ics", EventText("a", "Theirs changed"));
    ASSERT_EQ(changed.Status, 201 /* radicale's answer to a PUT over an item */) << changed.Body;
    const std::string stale = first.Etag;
    ASSERT_NE(stale, changed.Etag);

    CaldavClient client(AccountAt(SharedRadicale().Url()));
    const std::string href = PathOf(calendar) + "a.ics";
    const auto created = client.Create(calendar, "a.ics", EventText("a", "Mine"));
    const auto replaced = client.Replace(href, stale, EventText("a", "Mine"));
    const auto removed = client.Remove(href, stale);
    for (const auto *outcome : {&created, &replaced, &removed}) {
        ASSERT_TRUE(outcome->Ok()) << outcome->Error->Text;
        EXPECT_TRUE(outcome->Value.PreconditionFailed);
    }
    const auto now = SharedRadicale().Get(href);
    EXPECT_EQ(now.Etag, changed.Etag);
    EXPECT_THAT(now.Body, HasSubstr("SUMMARY:Theirs changed"));
}

TEST_F(CaldavClientTest, ChangesSinceATokenAreExactlyTheChangeAndTheRemoval)
{
    const std::string calendar = SharedRadicale().MakeCalendar(FreshName("changes"), {"VEVENT"});
    ASSERT_FALSE(calendar.empty());
    for (const char *name : {"kept", "changed", "removed"})
        ASSERT_EQ(SharedRadicale().Put(calendar + name + ".ics", EventText(name, name)).Status, 201);
    CaldavClient client(AccountAt(SharedRadicale().Url()));
    const auto stamp = client.Stamp(calendar);
    ASSERT_TRUE(stamp.Ok()) << stamp.Error->Text;
    const auto all = client.ChangesSince(calendar, "");
    ASSERT_TRUE(all.Ok()) << all.Error->Text;
    EXPECT_EQ(all.Value.Changed.size(), 3u);

    const auto put = SharedRadicale().Put(calendar + "changed.ics", EventText("changed", "changed again"));
    ASSERT_EQ(SharedRadicale().Delete(calendar + "removed.ics").Status, 200);
    const auto changes = client.ChangesSince(calendar, stamp.Value.SyncToken);
    ASSERT_TRUE(changes.Ok()) << changes.Error->Text;
    EXPECT_THAT(changes.Value.Changed, ElementsAre(::testing::AllOf(
                                           ::testing::Field(&ServerItem::Href, PathOf(calendar) + "changed.ics"),
                                           ::testing::Field(&ServerItem::Etag, put.Etag))));
    EXPECT_THAT(changes.Value.Removed, ElementsAre(PathOf(calendar) + "removed.ics"));
    EXPECT_FALSE(changes.Value.SyncToken.empty());
    EXPECT_NE(changes.Value.SyncToken, stamp.Value.SyncToken);

    const auto nothing = client.ChangesSince(calendar, changes.Value.SyncToken);
    ASSERT_TRUE(nothing.Ok()) << nothing.Error->Text;
    EXPECT_TRUE(nothing.Value.Changed.empty());
    EXPECT_TRUE(nothing.Value.Removed.empty());

    const auto bad = client.ChangesSince(calendar, "http://radicale.org/ns/sync/no-such-token");
    ASSERT_FALSE(bad.Ok());
    EXPECT_THAT(bad.Error->Status, ::testing::AnyOf(403, 409)) << bad.Error->Text;
}

TEST_F(CaldavClientTest, FetchAsksInBatchesAndLeavesOutWhatIsGone)
{
    const std::string calendar = SharedRadicale().MakeCalendar(FreshName("batches"), {"VEVENT"});
    ASSERT_FALSE(calendar.empty());
    std::vector<std::string> hrefs;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "i" + std::to_string(i);
        ASSERT_EQ(SharedRadicale().Put(calendar + name + ".ics", EventText(name, name)).Status, 201);
        hrefs.push_back(PathOf(calendar) + name + ".ics");
    }
    hrefs.push_back(PathOf(calendar) + "never-there.ics");
    CaldavClient client(AccountAt(SharedRadicale().Url()));
    const auto fetched = client.Fetch(calendar, hrefs, 2);
    ASSERT_TRUE(fetched.Ok()) << fetched.Error->Text;
    EXPECT_EQ(client.RequestCount(), 3);
    std::vector<std::string> got;
    for (const ItemText &item : fetched.Value)
        got.push_back(item.Href);
    hrefs.pop_back();
    EXPECT_THAT(got, ::testing::UnorderedElementsAreArray(hrefs));
}

TEST_F(CaldavClientTest, AnswersThatAreNotSuccessAreSaidForTheUser)
{
    const std::string calendar = SharedRadicale().MakeCalendar(FreshName("errors"), {"VEVENT"});
    ASSERT_FALSE(calendar.empty());
    Account wrong = AccountAt(SharedRadicale().Url());
    wrong.Password += "x";
    CaldavClient refused(wrong);
    const auto discovered = refused.Discover();
    ASSERT_FALSE(discovered.Ok());
    EXPECT_EQ(discovered.Error->Status, 401);
    EXPECT_EQ(discovered.Error->Text, "The server refused the user name or password (401).");
    EXPECT_EQ(refused.RequestCount(), 1); // no second try with the same password

    CaldavClient client(AccountAt(SharedRadicale().Url()));
    const auto missing = client.ListAll(calendar + "../no-such-calendar/");
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Error->Status, 404);
    EXPECT_EQ(missing.Error->Text, "The calendar was not found at " + SharedRadicale().Url() + "diarist/no-such-calendar/ (404).");
    const auto home = client.Stamp(SharedRadicale().Url() + "diarist/");
    ASSERT_FALSE(home.Ok());
    EXPECT_THAT(home.Error->Text, HasSubstr("is no calendar"));
}

TEST(CaldavClientNetwork, AClosedPortIsSaidAtOnce)
{
    const int port = [] {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }();
    CaldavClient client({"http://127.0.0.1:" + std::to_string(port) + "/", "u", "p"});
    QElapsedTimer timer;
    timer.start();
    const auto result = client.Discover();
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error->Status, 0);
    EXPECT_THAT(result.Error->Text, ::testing::StartsWith("The server could not be reached: "));
    EXPECT_FALSE(result.Error->Cancelled);
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(CaldavClientNetwork, ASilentServerTimesOutAndCancelFromAnotherThreadEndsACallAtOnce)
{
    CannedServer silent; // answers nothing
    CaldavClient slow({silent.Url(), "u", "p"}, 1000);
    const auto timedOut = slow.Stamp(silent.Url() + "cal/");
    ASSERT_FALSE(timedOut.Ok());
    EXPECT_EQ(timedOut.Error->Status, 0);
    EXPECT_EQ(timedOut.Error->Text, "The server did not answer within 1 second.");
    EXPECT_FALSE(timedOut.Error->Cancelled);

    CaldavClient client({silent.Url(), "u", "p"});
    QElapsedTimer timer;
    timer.start();
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        client.Cancel();
    });
    const auto result = client.ListAll(silent.Url() + "cal/");
    canceller.join();
    ASSERT_FALSE(result.Ok());
    EXPECT_TRUE(result.Error->Cancelled);
    EXPECT_EQ(result.Error->Status, 0);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(client.RequestCount(), 1);
    // Every later call fails as cancelled, without a request.
    const auto later = client.Stamp(silent.Url() + "cal/");
    ASSERT_FALSE(later.Ok());
    EXPECT_TRUE(later.Error->Cancelled);
    EXPECT_EQ(client.RequestCount(), 1);
}

TEST(CaldavClientNetwork, DamagedAndOversizedAnswersAreErrors)
{
    CannedServer server;
    server.Answer("/broken/", HttpAnswerText("207 Multi-Status", "Content-Type: application/xml\r\n",
                                             Multistatus("<D:response><D:href>/broken/</D:href>").substr(0, 120)));
    server.Answer("/html/", HttpAnswerText("207 Multi-Status", "", "<html><body>Welcome</body></html>"));
    server.Answer("/huge/", "HTTP/1.1 207 Multi-Status\r\nContent-Length: 100000000\r\n\r\n<D:multistatus");
    CaldavClient client({server.Url(), "u", "p"});
    for (const char *path : {"broken/", "html/", "huge/"}) {
        const auto result = client.ListAll(server.Url() + path);
        ASSERT_FALSE(result.Ok()) << path;
        EXPECT_THAT(result.Error->Text, HasSubstr(server.Url() + path)) << path;
        EXPECT_THAT(result.Error->Text, ::testing::AnyOf(HasSubstr("could not be read"), HasSubstr("larger than 64 MiB")))
            << result.Error->Text;
    }
}

TEST(CaldavClientNetwork, TheWellKnownAddressIsFollowedOnlyWhereItIsSafe)
{
    CannedServer server;
    // The root is no WebDAV; its well-known address leads to the principal on the same server.
    server.Answer("/.well-known/caldav", HttpAnswerText("301 Moved Permanently", "Location: /dav/\r\n", ""));
    server.Answer("/dav/", HttpAnswerText("207 Multi-Status", "",
                                          Multistatus("<D:response><D:href>/dav/</D:href><D:propstat><D:prop>"
                                                      "<D:current-user-principal><D:href>/dav/u/</D:href>"
                                                      "</D:current-user-principal></D:prop>"
                                                      "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>")));
    server.Answer("/dav/u/", HttpAnswerText("207 Multi-Status", "",
                                            Multistatus("<D:response><D:href>/dav/u/</D:href><D:propstat><D:prop>"
                                                        "<C:calendar-home-set><D:href>/dav/u/cals/</D:href>"
                                                        "</C:calendar-home-set></D:prop>"
                                                        "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>")));
    server.Answer("/dav/u/cals/",
                  HttpAnswerText("207 Multi-Status", "",
                                 Multistatus("<D:response><D:href>/dav/u/cals/</D:href><D:propstat><D:prop>"
                                             "<D:resourcetype><D:collection/></D:resourcetype></D:prop>"
                                             "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>"
                                             "<D:response><D:href>/dav/u/cals/home/</D:href><D:propstat><D:prop>"
                                             "<D:resourcetype><D:collection/><C:calendar/></D:resourcetype>"
                                             "<D:displayname>Home</D:displayname></D:prop>"
                                             "<D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
                                             "<D:propstat><D:prop><C:supported-calendar-component-set/></D:prop>"
                                             "<D:status>HTTP/1.1 404 Not Found</D:status></D:propstat></D:response>")));
    server.Answer("/", HttpAnswerText("404 Not Found", "", ""));
    CaldavClient client({server.Url(), "u", "p"});
    const auto found = client.Discover();
    ASSERT_TRUE(found.Ok()) << found.Error->Text;
    ASSERT_EQ(found.Value.size(), 1u);
    EXPECT_EQ(found.Value[0].Url, server.Url() + "dav/u/cals/home/");
    EXPECT_EQ(found.Value[0].Name, "Home");
    EXPECT_TRUE(found.Value[0].Components.empty());

    // To plain http on another origin (here another port): not followed.
    CannedServer elsewhere;
    CannedServer leaking;
    leaking.Answer("/", HttpAnswerText("404 Not Found", "", ""));
    leaking.Answer("/.well-known/caldav",
                   HttpAnswerText("301 Moved Permanently", "Location: " + elsewhere.Url() + "dav/\r\n", ""));
    CaldavClient refused({leaking.Url(), "u", "p"});
    const auto result = refused.Discover();
    ASSERT_FALSE(result.Ok());
    EXPECT_THAT(result.Error->Text, HasSubstr("it was not followed"));
    EXPECT_EQ(refused.RequestCount(), 2);
}

TEST(CaldavClientUrls, PlainHttpOnlyToThisComputer)
{
    struct Case {
        const char *url;
        bool allowed;
    };
    const Case cases[] = {
        {"http://127.0.0.1:5232/", true},
        {"http://127.8.9.10/dav/", true},
        {"http://[::1]:5232/", true},
        {"http://localhost/", true},
        {"http://LocalHost:8080/cal/", true},
        {"https://dav.example.com/", true},
        {"HTTPS://dav.example.com:8443/remote.php/dav", true},
        {"http://dav.example.com/", false},
        {"http://10.0.0.1/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://localhost.example.com/", false},
        {"http://[::2]/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///home/me/cal.ics", false},
        {"dav.example.com", false},
        {"http:///path", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(!CaldavClient::RefusalOfUrl(c.url).has_value(), c.allowed) << c.url;
    EXPECT_THAT(*CaldavClient::RefusalOfUrl("http://dav.example.com/"), HasSubstr("https"));

    // Refused before anything is sent, the password included.
    CaldavClient client({"http://dav.example.com/", "u", "p"});
    for (const auto &error : {client.Discover().Error, client.ListAll("http://dav.example.com/cal/").Error})
        ASSERT_TRUE(error.has_value());
    const auto write = client.Replace("http://dav.example.com/cal/a.ics", "\"1\"", "x");
    ASSERT_FALSE(write.Ok());
    EXPECT_EQ(write.Error->Status, 0);
    EXPECT_EQ(client.RequestCount(), 0);
}

} // namespace
} // namespace tessaryn::sync
