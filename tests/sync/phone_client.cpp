#include "tests/sync/phone_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryFile>

#include <stdexcept>
#include <utility>

namespace tessaryn::test {

namespace {

// The system's Python, which has python3-caldav; a python3 earlier on PATH may not.
constexpr const char *kPython = "/usr/bin/python3";
constexpr int kTimeoutMs = 60000;

// Runs phone.py with `arguments` (after the global options) and gives its JSON answer. The
// password goes in the environment, not the argument list.
QJsonDocument RunPhone(const std::string &url, const std::string &user, const std::string &password,
                       const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PHONE_URL", QString::fromStdString(url));
    environment.insert("PHONE_USER", QString::fromStdString(user));
    environment.insert("PHONE_PASSWORD", QString::fromStdString(password));
    process.setProcessEnvironment(environment);
    process.start(kPython, QStringList{TESSARYN_PHONE_SCRIPT} + arguments);
    const QString call = arguments.join(' ');
    if (!process.waitForStarted(kTimeoutMs))
        throw std::runtime_error("phone.py " + call.toStdString() + ": cannot be started: " +
                                 process.errorString().toStdString());
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        throw std::runtime_error("phone.py " + call.toStdString() + ": no answer within a minute");
    }
    const QByteArray errors = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("phone.py " + call.toStdString() + " failed: " + errors.trimmed().toStdString());
    QJsonParseError parseError;
    const QJsonDocument answer = QJsonDocument::fromJson(process.readAllStandardOutput(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw std::runtime_error("phone.py " + call.toStdString() + " answered no JSON: " +
                                 parseError.errorString().toStdString());
    return answer;
}

std::string Text(const QJsonObject &object, const char *key) { return object.value(key).toString().toStdString(); }

QString Q(const std::string &text) { return QString::fromStdString(text); }

} // namespace

PhoneClient::PhoneClient(std::string collectionUrl, std::string user, std::string password)
    : url_(std::move(collectionUrl)), user_(std::move(user)), password_(std::move(password))
{
}

std::string PhoneClient::MakeCalendar(const std::string &serverUrl, const std::string &user,
                                      const std::string &password, const std::string &id, const std::string &name)
{
    return Text(RunPhone(serverUrl, user, password, {"make-calendar", Q(id), Q(name)}).object(), "url");
}

std::vector<PhoneItem> PhoneClient::List() const
{
    std::vector<PhoneItem> items;
    for (const QJsonValue &value : RunPhone(url_, user_, password_, {"list"}).array()) {
        const QJsonObject item = value.toObject();
        items.push_back({Text(item, "href"), Text(item, "etag"), Text(item, "uid"), Text(item, "component"),
                         Text(item, "summary"), Text(item, "start"), Text(item, "end"), Text(item, "due")});
    }
    return items;
}

std::string PhoneClient::AddEvent(const std::string &summary, const std::string &start, int minutes) const
{
    return Text(RunPhone(url_, user_, password_,
                         {"add", "--summary", Q(summary), "--start", Q(start), "--minutes", QString::number(minutes)})
                    .object(),
                "uid");
}

std::string PhoneClient::AddAllDay(const std::string &summary, const std::string &date, int days) const
{
    return Text(RunPhone(url_, user_, password_,
                         {"add", "--summary", Q(summary), "--start", Q(date), "--days", QString::number(days)})
                    .object(),
                "uid");
}

std::string PhoneClient::AddTodo(const std::string &summary, const std::string &start, const std::string &due) const
{
    return Text(
        RunPhone(url_, user_, password_, {"add", "--todo", "--summary", Q(summary), "--start", Q(start), "--due", Q(due)})
            .object(),
        "uid");
}

void PhoneClient::Rename(const std::string &uid, const std::string &summary) const
{
    RunPhone(url_, user_, password_, {"rename", Q(uid), Q(summary)});
}

void PhoneClient::Move(const std::string &uid, const std::string &when) const
{
    RunPhone(url_, user_, password_, {"move", Q(uid), Q(when)});
}

void PhoneClient::Delete(const std::string &uid) const { RunPhone(url_, user_, password_, {"delete", Q(uid)}); }

void PhoneClient::Put(const std::string &name, const std::string &text) const
{
    QTemporaryFile file;
    if (!file.open() || file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.flush())
        throw std::runtime_error("the item for phone.py put cannot be written: " + file.errorString().toStdString());
    RunPhone(url_, user_, password_, {"put", Q(name), file.fileName()});
}

} // namespace tessaryn::test
