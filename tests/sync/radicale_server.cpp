#include "tests/sync/radicale_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <sys/prctl.h>

#include <csignal>

namespace tessaryn::test {

namespace {

// A port nothing listens on now. Another process may take it before radicale does; Start
// then tries again.
int FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool WriteFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

HttpAnswer Send(const QByteArray &verb, const QUrl &url, const QByteArray &body,
                const std::map<std::string, std::string> &headers, const QByteArray &authorization, int timeoutMs)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization);
    for (const auto &[name, value] : headers)
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    QNetworkReply *reply = network.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, reply, &QNetworkReply::abort);
    loop.exec();
    HttpAnswer answer;
    answer.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.Body = reply->readAll().toStdString();
    answer.Etag = reply->rawHeader("ETag").toStdString();
    if (answer.Status == 0)
        answer.Error = reply->errorString().toStdString();
    delete reply;
    return answer;
}

} // namespace

RadicaleServer::RadicaleServer()
{
    if (!dir_.isValid()) {
        error_ = "No scratch folder for radicale: " + dir_.errorString().toStdString();
        return;
    }
    // The port may be taken between the probe and radicale's bind; a few tries make that rare.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (Start())
            return;
}

RadicaleServer::~RadicaleServer()
{
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(5000)) {
            process_->kill();
            process_->waitForFinished(2000);
        }
    }
}

bool RadicaleServer::Start()
{
    port_ = FreePort();
    if (port_ == 0) {
        error_ = "No free loopback port for radicale";
        return false;
    }
    const QString root = dir_.path();
    const QByteArray config = QByteArray("[server]\nhosts = 127.0.0.1:") + QByteArray::number(port_) +
                              "\n[auth]\ntype = htpasswd\nhtpasswd_filename = " + (root + "/users").toUtf8() +
                              "\nhtpasswd_encryption = plain\ndelay = 0\n"
                              "[rights]\ntype = owner_only\n"
                              "[storage]\nfilesystem_folder = " +
                              (root + "/collections").toUtf8() +
                              "\n[web]\ntype = none\n"
                              "[logging]\nlevel = info\n";
    if (!WriteFile(root + "/config", config) ||
        !WriteFile(root + "/users", QByteArray::fromStdString(User() + ":" + Password() + "\n"))) {
        error_ = "Cannot write radicale's configuration in " + root.toStdString();
        return false;
    }

    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setStandardOutputFile(root + "/log");
    // The server runs on the real clock even when the tests run under faketime: it is the other
    // side, and its own clock is no part of what is tested.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LD_PRELOAD", "FAKETIME", "FAKETIME_NO_CACHE", "DYLD_INSERT_LIBRARIES"})
        environment.remove(QString::fromLatin1(name));
    process_->setProcessEnvironment(environment);
    // A test program that dies (a crash, a kill) takes its server with it.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_->start("radicale", {"--config", root + "/config"});
    if (!process_->waitForStarted(10000)) {
        error_ = "radicale did not start: " + process_->errorString().toStdString();
        return false;
    }

    // Up when it answers an HTTP request at all; a short wait between tries.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && process_->state() == QProcess::Running) {
        if (Send("OPTIONS", QUrl(QString::fromStdString(Url())), {}, {}, {}, 1000).Status != 0)
            return true;
        QThread::msleep(50);
    }
    const bool exited = process_->state() == QProcess::NotRunning;
    if (!exited) {
        process_->kill();
        process_->waitForFinished(2000);
    }
    error_ = std::string(exited ? "radicale stopped at once" : "radicale did not answer within 20 seconds") +
             " on port " + std::to_string(port_) + "; its log:\n" + Log();
    return false;
}

bool RadicaleServer::Running() const { return process_ && process_->state() == QProcess::Running && error_.empty(); }

std::string RadicaleServer::Log() const
{
    QFile file(dir_.path() + "/log");
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

std::string RadicaleServer::Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

HttpAnswer RadicaleServer::Request(const std::string &verb, const std::string &url, const std::string &body,
                                   const std::map<std::string, std::string> &headers)
{
    const QUrl target = QUrl(QString::fromStdString(Url())).resolved(QUrl(QString::fromStdString(url)));
    const QByteArray authorization = "Basic " + QByteArray::fromStdString(User() + ":" + Password()).toBase64();
    return Send(QByteArray::fromStdString(verb), target, QByteArray::fromStdString(body), headers, authorization,
                30000);
}

HttpAnswer RadicaleServer::Put(const std::string &url, const std::string &text)
{
    return Request("PUT", url, text, {{"Content-Type", "text/calendar; charset=utf-8"}});
}

HttpAnswer RadicaleServer::Get(const std::string &url) { return Request("GET", url); }

HttpAnswer RadicaleServer::Delete(const std::string &url) { return Request("DELETE", url); }

std::string RadicaleServer::MakeCalendar(const std::string &name, const std::vector<std::string> &components,
                                         const std::string &displayName)
{
    std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<C:mkcalendar xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
                       "<D:set><D:prop>";
    if (!displayName.empty())
        body += "<D:displayname>" + displayName + "</D:displayname>";
    body += "<C:supported-calendar-component-set>";
    for (const std::string &component : components)
        body += "<C:comp name=\"" + component + "\"/>";
    body += "</C:supported-calendar-component-set></D:prop></D:set></C:mkcalendar>";
    const std::string path = "/" + User() + "/" + name + "/";
    const HttpAnswer answer =
        Request("MKCALENDAR", path, body, {{"Content-Type", "application/xml; charset=utf-8"}});
    if (answer.Status != 201) {
        ADD_FAILURE() << "MKCALENDAR " << path << " gave " << answer.Status << " " << answer.Error << "\n"
                      << answer.Body;
        return {};
    }
    return Url().substr(0, Url().size() - 1) + path;
}

namespace {
RadicaleServer *shared = nullptr;
}

RadicaleServer &SharedRadicale()
{
    if (!shared) {
        shared = new RadicaleServer;
        qAddPostRoutine([] {
            delete shared;
            shared = nullptr;
        });
    }
    return *shared;
}

std::string FreshName(const std::string &stem)
{
    static int counter = 0;
    return stem + "-" + std::to_string(++counter);
}

std::string EventText(const std::string &uid, const std::string &summary)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tessaryn tests//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20240101T000000Z\r\nDTSTART:20240315T090000Z\r\nDTEND:20240315T100000Z\r\nSUMMARY:" +
           summary + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

} // namespace tessaryn::test
