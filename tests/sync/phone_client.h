#pragma once
// The phone of the sync tests: a second, independent CalDAV client (tests/sync/phone.py, on
// python3-caldav) run as a process for each call, so what it writes to the server is what
// another program writes, not what the diary's own client would. Each call waits for the
// script; a failure throws std::runtime_error with the script's message, which fails the test
// that made the call with the reason.

#include <string>
#include <vector>

namespace tessaryn::test {

// An item of the collection as the phone lists it; the iCalendar values as written
// ("20270310T100000", "20270312"), empty where the item has none.
struct PhoneItem {
    std::string Href;
    std::string Etag;
    std::string Uid;
    std::string Component; // "VEVENT" or "VTODO"
    std::string Summary;
    std::string Start;
    std::string End;
    std::string Due;
};

class PhoneClient {
public:
    // The phone of one calendar collection.
    PhoneClient(std::string collectionUrl, std::string user, std::string password);

    // Makes a calendar collection `id` shown as `name` in the user's calendar home on the server
    // at `serverUrl`; its URL.
    static std::string MakeCalendar(const std::string &serverUrl, const std::string &user,
                                    const std::string &password, const std::string &id, const std::string &name);

    // Every item of the collection, by start, then summary.
    std::vector<PhoneItem> List() const;
    // A timed event at `start` ("2027-03-10T10:00", floating; a trailing Z for UTC) of `minutes`.
    std::string AddEvent(const std::string &summary, const std::string &start, int minutes = 60) const;
    // An all-day event from `date` ("2027-03-12") over `days`.
    std::string AddAllDay(const std::string &summary, const std::string &date, int days = 1) const;
    // A to-do that starts on `start` and is due on `due` (dates).
    std::string AddTodo(const std::string &summary, const std::string &start, const std::string &due) const;
    // The item's SUMMARY replaced.
    void Rename(const std::string &uid, const std::string &summary) const;
    // The item shifted so that it starts at `when` (a date or a time, as the item's start is).
    void Move(const std::string &uid, const std::string &when) const;
    void Delete(const std::string &uid) const;
    // Stores `text` as the item `name` of the collection, as the phone would store it.
    void Put(const std::string &name, const std::string &text) const;

private:
    std::string url_;
    std::string user_;
    std::string password_;
};

} // namespace tessaryn::test
