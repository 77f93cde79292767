#include "sync/caldav_client.h"

#include "sync/caldav_xml.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <set>

namespace tessaryn::sync {

namespace dx = davxml;

namespace {

// No answer the client reads is larger: a listing of tens of thousands of items or a batch of
// fetched items is far below it.
constexpr qint64 kMaxAnswerBytes = 64 * 1024 * 1024;
// Redirects followed from the well-known address before giving up.
constexpr int kMaxRedirects = 5;

const QByteArray kXmlType = "application/xml; charset=utf-8";
const QByteArray kCalendarType = "text/calendar; charset=utf-8";

QString Q(const std::string &text) { return QString::fromStdString(text); }
std::string S(const QString &text) { return text.toStdString(); }

// A URL as the user typed it or the server sent it; encoded parts kept as they are.
QUrl ParseUrl(const std::string &text) { return QUrl(Q(text).trimmed(), QUrl::StrictMode); }

QString Shown(const QUrl &url) { return url.toDisplayString(QUrl::RemoveUserInfo); }

// The path of a URL or href, decoded, without a trailing slash: two names of one resource
// compare equal.
QString PathKey(const QUrl &url)
{
    QString path = url.path(QUrl::FullyDecoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// A collection's URL ending in "/", so that names resolve inside it.
QUrl AsCollection(QUrl url)
{
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path(QUrl::FullyEncoded) + QLatin1Char('/'), QUrl::TolerantMode);
    return url;
}

bool IsLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// What one HTTP exchange gave.
struct Answer {
    int Status = 0;
    QByteArray Body;
    QNetworkReply::NetworkError Network = QNetworkReply::NoError;
    QString NetworkText;
    QUrl Url;
    QUrl Location; // of a redirect
    QByteArray Etag;
    bool TimedOut = false;
    bool Cancelled = false;
    bool TooLarge = false;
    std::optional<std::string> Refused; // the URL was not sent to
};

} // namespace

struct CaldavClient::Impl {
    Account account;
    QUrl base;
    int timeoutMs;
    QByteArray authorization;
    QNetworkAccessManager network;
    QObject owner; // lives in the client's thread: Cancel's abort is queued to it
    QPointer<QNetworkReply> current;
    std::atomic<bool> cancelled{false};
    std::atomic<int> requests{0};

    Impl(Account a, int timeout)
        : account(std::move(a)), base(ParseUrl(account.ServerUrl)), timeoutMs(timeout),
          authorization("Basic " + QByteArray::fromStdString(account.User + ":" + account.Password).toBase64())
    {
        // The client follows only the redirects it judges itself (the well-known address).
        network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }

    // An href or URL of the server as an absolute URL.
    QUrl Resolve(const std::string &hrefOrUrl) const { return base.resolved(ParseUrl(hrefOrUrl)); }

    Answer Send(const QByteArray &verb, const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                const std::vector<std::pair<QByteArray, QByteArray>> &headers = {});

    // The user's text for an answer that is not the success expected. `what` names the resource
    // ("calendar", "item") for a 404.
    DavError ErrorOf(const Answer &answer, const char *what) const;
    DavError XmlError(const Answer &answer, const QString &why) const;

    // A PROPFIND of `props` at `url`; the parsed multistatus, or the error.
    std::optional<DavError> Propfind(const QUrl &url, int depth, const std::vector<dx::PropName> &props,
                                     dx::Multistatus &out, Answer *answerOut = nullptr, const char *what = "calendar");
    std::optional<DavError> Report(const QUrl &url, int depth, const QByteArray &body, dx::Multistatus &out,
                                   Answer &answer);
    DavResult<std::vector<CalendarInfo>> CalendarsAt(const QUrl &home);
    DavResult<WriteOutcome> Write(const QByteArray &verb, const QUrl &url, const std::string &href,
                                  const std::vector<std::pair<QByteArray, QByteArray>> &headers,
                                  const QByteArray &body);
};

Answer CaldavClient::Impl::Send(const QByteArray &verb, const QUrl &url, const QByteArray &body,
                                const QByteArray &contentType,
                                const std::vector<std::pair<QByteArray, QByteArray>> &headers)
{
    Answer answer;
    answer.Url = url;
    if (cancelled) {
        answer.Cancelled = true;
        return answer;
    }
    if (auto refusal = RefusalOfUrl(S(url.toString(QUrl::FullyEncoded)))) {
        answer.Refused = refusal;
        return answer;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Sent with every request, so that no request costs a 401 round trip first.
    request.setRawHeader("Authorization", authorization);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    ++requests;
    QNetworkReply *reply = network.sendCustomRequest(request, verb, body);
    current = reply;
    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    silence.setInterval(timeoutMs);
    // The time counts from the last sign of life, so a long answer that keeps coming is not cut.
    auto alive = [&] { silence.start(); };
    QObject::connect(&silence, &QTimer::timeout, reply, [&] {
        answer.TimedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, alive);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        alive();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kMaxAnswerBytes) {
            answer.TooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        alive();
        answer.Body += reply->readAll();
        if (answer.Body.size() > kMaxAnswerBytes) {
            answer.TooLarge = true;
            answer.Body.clear();
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    silence.start();
    // Cancel may have come between the check above and the reply's existence.
    if (cancelled)
        reply->abort();
    if (!reply->isFinished())
        loop.exec();
    if (!answer.TooLarge && reply->isOpen())
        answer.Body += reply->readAll();
    answer.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.Network = reply->error();
    answer.NetworkText = reply->errorString();
    answer.Location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    answer.Etag = reply->rawHeader("ETag");
    answer.Cancelled = cancelled && !answer.TimedOut;
    current = nullptr;
    delete reply;
    return answer;
}

DavError CaldavClient::Impl::ErrorOf(const Answer &answer, const char *what) const
{
    DavError error;
    error.Status = answer.Status;
    const QString url = Shown(answer.Url);
    QString text;
    if (answer.Refused) {
        error.Status = 0;
        text = Q(*answer.Refused);
    } else if (answer.Cancelled) {
        error.Status = 0;
        error.Cancelled = true;
        text = QStringLiteral("The sync was cancelled.");
    } else if (answer.TimedOut) {
        error.Status = 0;
        const int seconds = (timeoutMs + 999) / 1000;
        text = seconds == 1 ? QStringLiteral("The server did not answer within 1 second.")
                            : QStringLiteral("The server did not answer within %1 seconds.").arg(seconds);
    } else if (answer.TooLarge) {
        text = QStringLiteral("The server's answer from %1 is larger than %2 MiB; it was not read.")
                   .arg(url)
                   .arg(kMaxAnswerBytes / (1024 * 1024));
    } else if (answer.Status == 0) {
        switch (answer.Network) {
        case QNetworkReply::SslHandshakeFailedError:
            text = QStringLiteral("The secure connection to the server failed: %1").arg(answer.NetworkText);
            break;
        default:
            text = QStringLiteral("The server could not be reached: %1").arg(answer.NetworkText);
        }
    } else {
        switch (answer.Status) {
        case 401:
            text = QStringLiteral("The server refused the user name or password (401).");
            break;
        case 403:
            text = QStringLiteral("The server does not allow this at %1 (403).").arg(url);
            break;
        case 404:
            text = QStringLiteral("The %1 was not found at %2 (404).").arg(QLatin1String(what), url);
            break;
        case 405:
            text = QStringLiteral("The server does not allow this request at %1 (405); is it a CalDAV calendar?")
                       .arg(url);
            break;
        case 409:
            text = QStringLiteral("The server refused the request at %1 as conflicting (409).").arg(url);
            break;
        case 412:
            text = QStringLiteral("The %1 at %2 changed meanwhile (412).").arg(QLatin1String(what), url);
            break;
        case 413:
            text = QStringLiteral("The server refused the request at %1 as too large (413).").arg(url);
            break;
        case 507:
            text = QStringLiteral("The server has no room left (507).");
            break;
        default:
            if (answer.Status >= 300 && answer.Status < 400)
                text = QStringLiteral("The server sent the request at %1 elsewhere (%2); use the address it names%3.")
                           .arg(url)
                           .arg(answer.Status)
                           .arg(answer.Location.isValid() ? QStringLiteral(": ") + Shown(answer.Location)
                                                          : QString());
            else if (answer.Status >= 500)
                text = QStringLiteral("The server failed to answer the request at %1 (%2).").arg(url).arg(answer.Status);
            else
                text = QStringLiteral("The server refused the request at %1 (%2).").arg(url).arg(answer.Status);
        }
    }
    error.Text = S(text);
    return error;
}

DavError CaldavClient::Impl::XmlError(const Answer &answer, const QString &why) const
{
    return {answer.Status, S(QStringLiteral("The server's answer from %1 could not be read: %2.").arg(Shown(answer.Url), why)),
            false};
}

std::optional<DavError> CaldavClient::Impl::Propfind(const QUrl &url, int depth,
                                                     const std::vector<dx::PropName> &props, dx::Multistatus &out,
                                                     Answer *answerOut, const char *what)
{
    Answer answer = Send("PROPFIND", url, dx::PropfindBody(props), kXmlType, {{"Depth", QByteArray::number(depth)}});
    if (answerOut)
        *answerOut = answer;
    if (answer.Status != 207)
        return ErrorOf(answer, what);
    dx::ParsedMultistatus parsed = dx::ParseMultistatus(answer.Body);
    if (parsed.Error)
        return XmlError(answer, *parsed.Error);
    out = std::move(parsed.Value);
    return std::nullopt;
}

std::optional<DavError> CaldavClient::Impl::Report(const QUrl &url, int depth, const QByteArray &body,
                                                   dx::Multistatus &out, Answer &answer)
{
    answer = Send("REPORT", url, body, kXmlType, {{"Depth", QByteArray::number(depth)}});
    if (answer.Status != 207)
        return ErrorOf(answer, "calendar");
    dx::ParsedMultistatus parsed = dx::ParseMultistatus(answer.Body);
    if (parsed.Error)
        return XmlError(answer, *parsed.Error);
    out = std::move(parsed.Value);
    return std::nullopt;
}

namespace {

const std::vector<dx::PropName> kCalendarProps{{dx::kDav, QStringLiteral("resourcetype")},
                                               {dx::kDav, QStringLiteral("displayname")},
                                               {dx::kCaldav, QStringLiteral("supported-calendar-component-set")}};

// The calendar a response describes.
CalendarInfo InfoOf(const QUrl &url, const dx::Response &response)
{
    CalendarInfo info;
    info.Url = S(url.toString(QUrl::FullyEncoded));
    if (const dx::Prop *name = response.Find(dx::kDav, QStringLiteral("displayname")))
        info.Name = S(name->Text.trimmed());
    if (info.Name.empty()) {
        const QStringList segments = PathKey(url).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        info.Name = segments.isEmpty() ? S(url.host()) : S(segments.last());
    }
    if (const dx::Prop *set = response.Find(dx::kCaldav, QStringLiteral("supported-calendar-component-set")))
        for (const QString &component : set->ComponentNames)
            info.Components.push_back(S(component.toUpper()));
    return info;
}

} // namespace

DavResult<std::vector<CalendarInfo>> CaldavClient::Impl::CalendarsAt(const QUrl &home)
{
    DavResult<std::vector<CalendarInfo>> result;
    dx::Multistatus listing;
    if (auto error = Propfind(home, 1, kCalendarProps, listing))
        return {{}, error};
    for (const dx::Response &response : listing.Responses) {
        if (!response.IsOfType(dx::kCaldav, QStringLiteral("calendar")))
            continue;
        result.Value.push_back(InfoOf(AsCollection(home.resolved(QUrl(response.Href))), response));
    }
    return result;
}

CaldavClient::CaldavClient(Account account, int timeoutMs) : impl_(std::make_unique<Impl>(std::move(account), timeoutMs))
{
}

CaldavClient::~CaldavClient() = default;

std::optional<std::string> CaldavClient::RefusalOfUrl(const std::string &url)
{
    const QUrl parsed = ParseUrl(url);
    if (url.empty() || !parsed.isValid())
        return S(QStringLiteral("“%1” is not a server address.").arg(Q(url)));
    const QString scheme = parsed.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return S(QStringLiteral("“%1” is not an http or https address.").arg(Q(url)));
    if (parsed.host().isEmpty())
        return S(QStringLiteral("“%1” names no server.").arg(Q(url)));
    if (scheme == QLatin1String("http") && !IsLoopbackHost(parsed.host()))
        return S(QStringLiteral("Plain http sends the password unencrypted, so it is used only with this computer "
                                "(a loopback address); use an https address for %1.")
                     .arg(parsed.host()));
    return std::nullopt;
}

DavResult<std::vector<CalendarInfo>> CaldavClient::Discover()
{
    if (auto refusal = RefusalOfUrl(impl_->account.ServerUrl))
        return {{}, DavError{0, *refusal, false}};
    const QUrl start = impl_->base;
    const std::vector<dx::PropName> principalProps{{dx::kDav, QStringLiteral("current-user-principal")},
                                                   {dx::kCaldav, QStringLiteral("calendar-home-set")}};
    auto firstHref = [](const dx::Multistatus &ms, const QString &ns, const QString &name) -> QString {
        for (const dx::Response &response : ms.Responses)
            if (const dx::Prop *prop = response.Find(ns, name); prop && !prop->Hrefs.isEmpty())
                return prop->Hrefs.first();
        return {};
    };
    // Errors after which asking elsewhere on the server cannot help.
    auto isFinal = [](const Answer &a) { return a.Status == 401 || a.Status == 0; };

    // The address itself: a calendar, a calendar home, a principal, or a server that names the
    // user's principal.
    std::vector<dx::PropName> props = kCalendarProps;
    props.insert(props.end(), principalProps.begin(), principalProps.end());
    dx::Multistatus own;
    Answer answer;
    const std::optional<DavError> ownError = impl_->Propfind(start, 0, props, own, &answer);
    if (ownError && isFinal(answer))
        return {{}, ownError};
    if (!own.Responses.empty() && own.Responses.front().IsOfType(dx::kCaldav, QStringLiteral("calendar")))
        return {{InfoOf(AsCollection(start), own.Responses.front())}, std::nullopt};

    QUrl origin = start;
    QString principal = firstHref(own, dx::kDav, QStringLiteral("current-user-principal"));
    QString home = firstHref(own, dx::kCaldav, QStringLiteral("calendar-home-set"));
    if (principal.isEmpty() && home.isEmpty() && PathKey(start).isEmpty()) {
        // A bare server address: its /.well-known/caldav, which usually redirects to the
        // server's own path. A redirect is followed within the same origin or to https, never
        // from https down to http.
        QUrl url = start.resolved(QUrl(QStringLiteral("/.well-known/caldav")));
        for (int hop = 0;; ++hop) {
            dx::Multistatus known;
            Answer wellKnown;
            const std::optional<DavError> error = impl_->Propfind(url, 0, principalProps, known, &wellKnown);
            if (!error) {
                origin = url;
                principal = firstHref(known, dx::kDav, QStringLiteral("current-user-principal"));
                home = firstHref(known, dx::kCaldav, QStringLiteral("calendar-home-set"));
                break;
            }
            if (isFinal(wellKnown))
                return {{}, error};
            if (wellKnown.Status < 300 || wellKnown.Status > 399 || !wellKnown.Location.isValid() ||
                hop == kMaxRedirects)
                break;
            const QUrl next = url.resolved(wellKnown.Location);
            auto port = [](const QUrl &u) { return u.port(u.scheme() == QLatin1String("https") ? 443 : 80); };
            const bool sameOrigin = next.scheme() == url.scheme() && next.host() == url.host() && port(next) == port(url);
            if (!sameOrigin && next.scheme() != QLatin1String("https"))
                return {{}, DavError{wellKnown.Status,
                                     S(QStringLiteral("The server sent the search for calendars from %1 on to %2, "
                                                      "which is not secure; it was not followed.")
                                           .arg(Shown(url), Shown(next))),
                                     false}};
            url = next;
        }
    }
    if (principal.isEmpty() && home.isEmpty()) {
        // No principal anywhere: the address may be a calendar home itself.
        if (ownError)
            return {{}, ownError};
        return impl_->CalendarsAt(AsCollection(start));
    }
    if (home.isEmpty()) {
        const QUrl principalUrl = origin.resolved(QUrl(principal));
        dx::Multistatus homes;
        if (auto error = impl_->Propfind(principalUrl, 0, {{dx::kCaldav, QStringLiteral("calendar-home-set")}}, homes))
            return {{}, error};
        origin = principalUrl;
        home = firstHref(homes, dx::kCaldav, QStringLiteral("calendar-home-set"));
        if (home.isEmpty())
            return {{}, DavError{0, S(QStringLiteral("The server names no calendars for this user at %1.")
                                          .arg(Shown(principalUrl))),
                                 false}};
    }
    return impl_->CalendarsAt(AsCollection(origin.resolved(QUrl(home))));
}

DavResult<CollectionStamp> CaldavClient::Stamp(const std::string &collectionUrl)
{
    const QUrl url = impl_->Resolve(collectionUrl);
    dx::Multistatus stamp;
    Answer answer;
    if (auto error = impl_->Propfind(url, 0,
                                     {{dx::kDav, QStringLiteral("resourcetype")},
                                      {dx::kCalendarServer, QStringLiteral("getctag")},
                                      {dx::kDav, QStringLiteral("sync-token")}},
                                     stamp, &answer))
        return {{}, error};
    const dx::Response *self = stamp.Responses.empty() ? nullptr : &stamp.Responses.front();
    if (!self || !self->IsOfType(dx::kCaldav, QStringLiteral("calendar")))
        return {{}, DavError{answer.Status, S(QStringLiteral("%1 is no calendar.").arg(Shown(url))), false}};
    CollectionStamp result;
    if (const dx::Prop *ctag = self->Find(dx::kCalendarServer, QStringLiteral("getctag")))
        result.Ctag = S(ctag->Text.trimmed());
    if (const dx::Prop *token = self->Find(dx::kDav, QStringLiteral("sync-token")))
        result.SyncToken = S(token->Text.trimmed());
    return {result, std::nullopt};
}

DavResult<std::vector<ServerItem>> CaldavClient::ListAll(const std::string &collectionUrl)
{
    const QUrl url = AsCollection(impl_->Resolve(collectionUrl));
    dx::Multistatus listing;
    if (auto error = impl_->Propfind(url, 1,
                                     {{dx::kDav, QStringLiteral("resourcetype")}, {dx::kDav, QStringLiteral("getetag")}},
                                     listing))
        return {{}, error};
    DavResult<std::vector<ServerItem>> result;
    const QString self = PathKey(url);
    for (const dx::Response &response : listing.Responses) {
        if (PathKey(url.resolved(QUrl(response.Href))) == self)
            continue;
        // A calendar object is a plain resource with an ETag; a sub-collection is none.
        if (response.IsOfType(dx::kDav, QStringLiteral("collection")))
            continue;
        const dx::Prop *etag = response.Find(dx::kDav, QStringLiteral("getetag"));
        if (!etag)
            continue;
        result.Value.push_back({S(response.Href), S(etag->Text.trimmed())});
    }
    return result;
}

DavResult<ItemChanges> CaldavClient::ChangesSince(const std::string &collectionUrl, const std::string &token)
{
    const QUrl url = AsCollection(impl_->Resolve(collectionUrl));
    dx::Multistatus changes;
    Answer answer;
    if (auto error = impl_->Report(url, 1, dx::SyncCollectionBody(Q(token)), changes, answer))
        return {{}, error};
    DavResult<ItemChanges> result;
    const QString self = PathKey(url);
    for (const dx::Response &response : changes.Responses) {
        if (PathKey(url.resolved(QUrl(response.Href))) == self)
            continue;
        if (response.Status == 404) {
            result.Value.Removed.push_back(S(response.Href));
            continue;
        }
        if (response.IsOfType(dx::kDav, QStringLiteral("collection")))
            continue;
        if (const dx::Prop *etag = response.Find(dx::kDav, QStringLiteral("getetag")))
            result.Value.Changed.push_back({S(response.Href), S(etag->Text.trimmed())});
    }
    if (changes.SyncToken.isEmpty())
        return {{}, impl_->XmlError(answer, QStringLiteral("it holds no new sync token"))};
    result.Value.SyncToken = S(changes.SyncToken);
    return result;
}

DavResult<std::vector<ItemText>> CaldavClient::Fetch(const std::string &collectionUrl,
                                                     const std::vector<std::string> &hrefs, int batch)
{
    const QUrl url = AsCollection(impl_->Resolve(collectionUrl));
    batch = std::max(batch, 1);
    DavResult<std::vector<ItemText>> result;
    for (size_t first = 0; first < hrefs.size(); first += batch) {
        QStringList asked;
        std::set<QString> wanted;
        for (size_t i = first; i < std::min(hrefs.size(), first + batch); ++i) {
            asked.append(Q(hrefs[i]));
            wanted.insert(PathKey(url.resolved(QUrl(Q(hrefs[i])))));
        }
        dx::Multistatus items;
        Answer answer;
        if (auto error = impl_->Report(url, 1, dx::MultigetBody(asked), items, answer))
            return {{}, error};
        for (const dx::Response &response : items.Responses) {
            const dx::Prop *data = response.Find(dx::kCaldav, QStringLiteral("calendar-data"));
            const dx::Prop *etag = response.Find(dx::kDav, QStringLiteral("getetag"));
            // Only what was asked for: a server's answer names nothing else into the result.
            if (!data || !etag || !wanted.contains(PathKey(url.resolved(QUrl(response.Href)))))
                continue;
            result.Value.push_back({S(response.Href), S(etag->Text.trimmed()), S(data->Text)});
        }
    }
    return result;
}

DavResult<WriteOutcome> CaldavClient::Impl::Write(const QByteArray &verb, const QUrl &url, const std::string &href,
                                                  const std::vector<std::pair<QByteArray, QByteArray>> &headers,
                                                  const QByteArray &body)
{
    const Answer answer = Send(verb, url, body, verb == "PUT" ? kCalendarType : QByteArray(), headers);
    WriteOutcome outcome;
    outcome.Href = href;
    if (answer.Status == 412) {
        outcome.PreconditionFailed = true;
        return {outcome, std::nullopt};
    }
    if (verb == "DELETE" && answer.Status == 404)
        return {outcome, std::nullopt};
    if (answer.Status < 200 || answer.Status > 299)
        return {{}, ErrorOf(answer, "item")};
    outcome.Etag = answer.Etag.toStdString();
    return {outcome, std::nullopt};
}

DavResult<WriteOutcome> CaldavClient::Create(const std::string &collectionUrl, const std::string &name,
                                             const std::string &text)
{
    const QUrl collection = AsCollection(impl_->Resolve(collectionUrl));
    const QUrl url = collection.resolved(QUrl(QString::fromLatin1(QUrl::toPercentEncoding(Q(name)))));
    return impl_->Write("PUT", url, S(url.path(QUrl::FullyEncoded)), {{"If-None-Match", "*"}}, QByteArray::fromStdString(text));
}

DavResult<WriteOutcome> CaldavClient::Replace(const std::string &href, const std::string &etag, const std::string &text)
{
    return impl_->Write("PUT", impl_->Resolve(href), href, {{"If-Match", QByteArray::fromStdString(etag)}},
                        QByteArray::fromStdString(text));
}

DavResult<WriteOutcome> CaldavClient::Remove(const std::string &href, const std::string &etag)
{
    return impl_->Write("DELETE", impl_->Resolve(href), href, {{"If-Match", QByteArray::fromStdString(etag)}}, {});
}

void CaldavClient::Cancel()
{
    impl_->cancelled = true;
    // The reply belongs to the client's thread; the abort runs there, in its waiting loop.
    Impl *impl = impl_.get();
    QMetaObject::invokeMethod(
        &impl->owner,
        [impl] {
            if (impl->current)
                impl->current->abort();
        },
        Qt::QueuedConnection);
}

int CaldavClient::RequestCount() const { return impl_->requests; }

} // namespace tessaryn::sync
