#pragma once
// A CalDAV client (RFC 4791) over Qt Network. Each call is blocking: it sends its requests and
// waits for the answers in a local event loop, so the tool and the program's sync thread read as
// straight code. The client belongs to the thread that made it; only Cancel may be called from
// another. Every call gives its result or a DavError the user can read. Plain http is refused
// except to a loopback address. A QCoreApplication (or QApplication) must exist while it is used.

#include "sync/sync_plan.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaryn::sync {

struct Account {
    std::string ServerUrl; // a server address, or a calendar's own URL
    std::string User;
    std::string Password;
};

// Why a call failed, for the user ("The server refused the user name or password (401).").
struct DavError {
    int Status = 0;         // the HTTP status; 0 when no answer came (network, TLS, timeout)
    std::string Text;
    bool Cancelled = false; // Cancel was called
};

template <class T> struct DavResult {
    T Value{};
    std::optional<DavError> Error;
    bool Ok() const { return !Error; }
};

struct CalendarInfo {
    std::string Url;  // absolute
    std::string Name; // its displayname; its last path segment when it has none
    std::vector<std::string> Components; // "VEVENT", "VTODO", ...; empty when the server says none
};

struct CollectionStamp {
    std::string Ctag;      // empty when the server keeps none
    std::string SyncToken; // empty when the server offers no sync-collection
};

struct ItemChanges {
    std::vector<ServerItem> Changed;  // new or changed since the token
    std::vector<std::string> Removed; // hrefs
    std::string SyncToken;            // to ask with next time
};

struct ItemText {
    std::string Href;
    std::string Etag;
    std::string Text; // the calendar object, as the server sent it
};

struct WriteOutcome {
    std::string Href;                // of the item written
    std::string Etag;                // from the answer; empty when the server gave none
    bool PreconditionFailed = false; // 412: the item changed (or exists) meanwhile; nothing written
};

class CaldavClient {
public:
    // `timeoutMs`: how long a request may go without a sign from the server before it fails.
    explicit CaldavClient(Account account, int timeoutMs = 30000);
    ~CaldavClient();
    CaldavClient(const CaldavClient &) = delete;
    CaldavClient &operator=(const CaldavClient &) = delete;

    // Why `url` cannot be used: not http or https, no host, or plain http to a host that is not
    // a loopback address. nullopt when it can.
    static std::optional<std::string> RefusalOfUrl(const std::string &url);

    // The account's calendars, found from the server address: /.well-known/caldav (RFC 6764),
    // the current-user-principal, its calendar-home-set and the calendar collections there. An
    // address that is itself a calendar gives that calendar.
    DavResult<std::vector<CalendarInfo>> Discover();

    // PROPFIND Depth 0 on the collection: its ctag and sync token. An error when it is no
    // calendar collection.
    DavResult<CollectionStamp> Stamp(const std::string &collectionUrl);
    // PROPFIND Depth 1: every calendar object of the collection, its href and ETag.
    DavResult<std::vector<ServerItem>> ListAll(const std::string &collectionUrl);
    // REPORT sync-collection (RFC 6578) since `token`. A token the server no longer accepts is
    // an error with Status 403 or 409; the caller then lists all.
    DavResult<ItemChanges> ChangesSince(const std::string &collectionUrl, const std::string &token);
    // REPORT calendar-multiget of `hrefs`, `batch` at a time; an href the server no longer has
    // is left out of the result.
    DavResult<std::vector<ItemText>> Fetch(const std::string &collectionUrl, const std::vector<std::string> &hrefs,
                                           int batch = 100);
    // PUT of a new item named `name` in the collection, If-None-Match: *.
    DavResult<WriteOutcome> Create(const std::string &collectionUrl, const std::string &name, const std::string &text);
    // PUT over the item at `href`, If-Match `etag`.
    DavResult<WriteOutcome> Replace(const std::string &href, const std::string &etag, const std::string &text);
    // DELETE of the item at `href`, If-Match `etag`; an item already gone (404) is no error.
    DavResult<WriteOutcome> Remove(const std::string &href, const std::string &etag);

    // Ends the request in progress; every later call fails as cancelled. Safe from any thread.
    void Cancel();
    // The requests sent so far.
    int RequestCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tessaryn::sync
