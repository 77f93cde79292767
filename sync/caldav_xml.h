#pragma once
// The WebDAV XML of the CalDAV client: the request bodies it sends (PROPFIND, sync-collection,
// calendar-multiget) and a reader of the multistatus answers. The reader trusts nothing: an
// answer that is not well-formed XML, or not a multistatus, is an error with the reader's reason.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace tessaryn::sync::davxml {

inline const QString kDav = QStringLiteral("DAV:");
inline const QString kCaldav = QStringLiteral("urn:ietf:params:xml:ns:caldav");
inline const QString kCalendarServer = QStringLiteral("http://calendarserver.org/ns/");

// A property by namespace and local name.
struct PropName {
    QString Ns;
    QString Name;
};

// A property the server gave with a 2xx status.
struct Prop {
    PropName Name;
    QString Text;                     // its character data, all of it, as sent
    std::vector<PropName> Children;   // its child elements (resourcetype's collection, calendar)
    QStringList Hrefs;                // the DAV:href texts inside it
    QStringList ComponentNames;       // the name attributes of CalDAV comp elements inside it
};

struct Response {
    QString Href;
    int Status = 0; // the response's own status (a removed item's 404); 0 when it has none
    std::vector<Prop> Props;

    // The property, or null when the server did not give it (or gave it with an error status).
    const Prop *Find(const QString &ns, const QString &name) const;
    // Whether resourcetype holds that element.
    bool IsOfType(const QString &ns, const QString &name) const;
};

struct Multistatus {
    std::vector<Response> Responses;
    QString SyncToken; // sync-collection's new token
};

struct ParsedMultistatus {
    Multistatus Value;
    std::optional<QString> Error; // why the answer could not be read
};

// A PROPFIND body asking for `props`.
QByteArray PropfindBody(const std::vector<PropName> &props);
// A sync-collection REPORT body (sync-level 1) asking for getetag since `token` (empty: all).
QByteArray SyncCollectionBody(const QString &token);
// A calendar-multiget REPORT body asking for getetag and calendar-data of `hrefs`.
QByteArray MultigetBody(const QStringList &hrefs);

// Reads a multistatus answer.
ParsedMultistatus ParseMultistatus(const QByteArray &xml);

// The numeric code of an HTTP status line ("HTTP/1.1 404 Not Found" -> 404); 0 when unreadable.
int StatusCode(const QString &statusLine);

} // namespace tessaryn::sync::davxml
