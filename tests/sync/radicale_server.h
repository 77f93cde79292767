#pragma once
// A real CalDAV server for the tests: Debian's radicale on a free loopback port, with a scratch
// storage folder and one htpasswd user, started by the test process and stopped with it. A
// QCoreApplication must exist while it is used (the sync test programs' main makes one).

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tessaryn::test {

// An HTTP answer as a test sees it.
struct HttpAnswer {
    int Status = 0; // 0 when no answer came
    std::string Body;
    std::string Etag; // the ETag header, as given
    std::string Error; // Qt's text when no answer came
};

class RadicaleServer {
public:
    // Starts radicale and waits until it answers. On failure Error() says why, with its log.
    RadicaleServer();
    ~RadicaleServer();
    RadicaleServer(const RadicaleServer &) = delete;
    RadicaleServer &operator=(const RadicaleServer &) = delete;

    bool Running() const;
    const std::string &Error() const { return error_; }
    // What radicale wrote so far.
    std::string Log() const;

    std::string Url() const;      // "http://127.0.0.1:PORT/"
    std::string User() const { return "diarist"; }
    std::string Password() const { return "s3cret pass"; }
    int Port() const { return port_; }

    // MKCALENDAR of a new collection `name` under the user's home, taking `components`
    // ("VEVENT", "VTODO"), shown as `displayName` when given. Its URL (ending in "/"); empty
    // with a failed GoogleTest check when the server refused it.
    std::string MakeCalendar(const std::string &name, const std::vector<std::string> &components,
                             const std::string &displayName = "");

    // One request as the user, blocking. `url` is absolute or a path on the server.
    HttpAnswer Request(const std::string &verb, const std::string &url, const std::string &body = "",
                       const std::map<std::string, std::string> &headers = {});
    HttpAnswer Put(const std::string &url, const std::string &text);
    HttpAnswer Get(const std::string &url);
    HttpAnswer Delete(const std::string &url);

private:
    bool Start();

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    std::string error_;
};

// The one server of the test program, started at its first use and stopped when the
// QCoreApplication ends. Fails the calling test (ASSERT-style: check Running()) when it cannot start.
RadicaleServer &SharedRadicale();

// A calendar name no earlier call in this process gave: `stem` and a counter.
std::string FreshName(const std::string &stem);

// A VCALENDAR with one VEVENT of that UID and SUMMARY, in CRLF lines.
std::string EventText(const std::string &uid, const std::string &summary);

} // namespace tessaryn::test
