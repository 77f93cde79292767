#include "cli/sync_commands.h"

#include "cli/tool_commands.h"
#include "cli/tool_loading.h"
#include "platform/diary_backups.h"
#include "platform/diary_file.h"
#include "sync/caldav_client.h"
#include "sync/diary_sync.h"
#include "sync/state_file.h"

#include <QCoreApplication>
#include <QProcess>

#include <memory>
#include <optional>

namespace tessaryn::cli {

namespace {

// Qt Network needs an application object; the other commands do without one.
std::unique_ptr<QCoreApplication> NetworkApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    static int argc = 1;
    static char name[] = "tessaryn-tool";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

struct AccountOptions {
    std::string User;
    std::string PasswordCommand;
};

// The first line `command` prints, run by the shell: the user's own way of keeping the
// password. Nothing with the reason said when it fails or prints nothing.
std::optional<std::string> PasswordFrom(const std::string &command, std::ostream &err)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start("/bin/sh", {"-c", QString::fromStdString(command)});
    if (!process.waitForStarted() || !process.waitForFinished(120000)) {
        err << "tessaryn-tool: the password command could not be run: " << process.errorString().toStdString() << "\n";
        process.kill();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        err << "tessaryn-tool: the password command failed (exit status " << process.exitCode() << ")\n";
        return std::nullopt;
    }
    const QByteArray output = process.readAllStandardOutput();
    std::string line = output.left(output.indexOf('\n')).toStdString();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty()) {
        err << "tessaryn-tool: the password command printed no password\n";
        return std::nullopt;
    }
    return line;
}

// The account's password: from the command, or none (a server without a login).
std::optional<sync::Account> AccountFor(const std::string &url, const AccountOptions &options, std::ostream &err)
{
    sync::Account account{url, options.User, {}};
    if (!options.PasswordCommand.empty()) {
        std::optional<std::string> password = PasswordFrom(options.PasswordCommand, err);
        if (!password)
            return std::nullopt;
        account.Password = std::move(*password);
    }
    return account;
}

// Takes an account option at operands[i] (and its value); false when operands[i] is none.
bool TakeAccountOption(const std::vector<std::string> &operands, std::size_t &i, AccountOptions &options)
{
    if (i + 1 >= operands.size())
        return false;
    if (operands[i] == "--user")
        options.User = operands[++i];
    else if (operands[i] == "--password-command")
        options.PasswordCommand = operands[++i];
    else
        return false;
    return true;
}

int Usage(const std::string &text, std::ostream &err)
{
    err << "tessaryn-tool: " << text << "\n" << UsageText();
    return kExitUsage;
}

} // namespace

int CalendarsCommand(const std::vector<std::string> &operands, const platform::Clock &, std::ostream &out,
                     std::ostream &err)
{
    std::string url;
    AccountOptions options;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        if (TakeAccountOption(operands, i, options))
            continue;
        if (operands[i].rfind("--", 0) == 0 || !url.empty())
            return Usage("calendars: unknown option or operand \"" + operands[i] + "\"", err);
        url = operands[i];
    }
    if (url.empty())
        return Usage("calendars takes URL [--user NAME] [--password-command CMD]", err);
    if (const std::optional<std::string> refusal = sync::CaldavClient::RefusalOfUrl(url))
        return Usage("calendars: " + *refusal, err);
    const std::unique_ptr<QCoreApplication> app = NetworkApplication();
    const std::optional<sync::Account> account = AccountFor(url, options, err);
    if (!account)
        return kExitFailure;
    sync::CaldavClient client(*account);
    const auto found = client.Discover();
    if (!found.Ok()) {
        err << "tessaryn-tool: calendars: " << found.Error->Text << "\n";
        return kExitFailure;
    }
    for (const sync::CalendarInfo &calendar : found.Value) {
        std::string components;
        for (const std::string &component : calendar.Components)
            components += (components.empty() ? "" : ",") + component;
        out << calendar.Url << "\t" << calendar.Name << "\t" << components << "\n";
    }
    return kExitOk;
}

int SyncCommand(const std::vector<std::string> &operands, const platform::Clock &clock, std::ostream &out,
                std::ostream &err)
{
    std::string diaryPath;
    std::string url;
    std::string zone;
    AccountOptions options;
    bool dryRun = false;
    bool allowMassDelete = false;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        if (TakeAccountOption(operands, i, options))
            continue;
        if (operands[i] == "--dry-run")
            dryRun = true;
        else if (operands[i] == "--allow-mass-delete")
            allowMassDelete = true;
        else if (operands[i] == "--url" && i + 1 < operands.size())
            url = operands[++i];
        else if (operands[i] == "--zone" && i + 1 < operands.size())
            zone = operands[++i];
        else if (operands[i].rfind("--", 0) == 0 || !diaryPath.empty())
            return Usage("sync: unknown option or operand \"" + operands[i] + "\"", err);
        else
            diaryPath = operands[i];
    }
    if (diaryPath.empty() || url.empty())
        return Usage("sync takes DIARY.ivr --url CALENDAR_URL [--user NAME] [--password-command CMD] [--zone NAME] "
                     "[--dry-run] [--allow-mass-delete]",
                     err);
    if (const std::optional<std::string> refusal = sync::CaldavClient::RefusalOfUrl(url))
        return Usage("sync: " + *refusal, err);
    DiaryStore store;
    if (!LoadDiaryForTool(diaryPath, store, err))
        return kExitFailure;
    const std::unique_ptr<QCoreApplication> app = NetworkApplication();
    const std::optional<sync::Account> account = AccountFor(url, options, err);
    if (!account)
        return kExitFailure;

    sync::StateRead kept = sync::ReadStateFile(diaryPath);
    if (kept.Error)
        err << "tessaryn-tool: " << *kept.Error << "\n";
    sync::SyncInput input;
    input.Store = &store;
    input.State = kept.State;
    input.Links = sync::MatchRecords(kept.State, store.Entries);
    input.CollectionUrl = url;
    input.Zone = zone;
    input.StampUtc = platform::UtcSecondsOf(clock.Now());
    input.DryRun = dryRun;
    input.AllowMassDelete = allowMassDelete;
    std::string keepFailure;
    input.KeepState = [&](const sync::SyncState &state) {
        if (const std::optional<std::string> failure = sync::WriteStateFile(diaryPath, state)) {
            keepFailure = *failure;
            return false;
        }
        return true;
    };
    sync::CaldavClient client(*account);
    const sync::SyncOutcome outcome = sync::SyncDiary(client, input);

    switch (outcome.Status) {
    case sync::SyncStatus::MassDelete:
        err << "tessaryn-tool: sync: the sync would erase " << outcome.InDiary.Deleted << " of "
            << outcome.InDiary.Of << " entries in the diary and delete " << outcome.OnServer.Deleted << " of "
            << outcome.OnServer.Of << " items on the server; nothing was done (give --allow-mass-delete to sync all "
            << "the same)\n";
        return kExitFailure;
    case sync::SyncStatus::Failed:
    case sync::SyncStatus::Cancelled:
        out << sync::SyncReportText(outcome.Report);
        err << "tessaryn-tool: sync: " << (keepFailure.empty() ? outcome.Error : keepFailure)
            << "; the diary is unchanged\n";
        return kExitFailure;
    case sync::SyncStatus::Done: break;
    }
    if (dryRun) {
        out << "Dry run: nothing was written on either side.\n" << sync::SyncReportText(outcome.Report);
        return kExitOk;
    }
    if (!outcome.Writes.empty()) {
        ApplyWrites(store.Entries, outcome.Writes);
        if (!WriteDiary(diaryPath, store.Entries, clock, err)) {
            out << sync::SyncReportText(outcome.Report);
            err << "tessaryn-tool: sync: the diary was not written; the next sync brings its changes again\n";
            return kExitFailure;
        }
    }
    if (const std::optional<std::string> failure = sync::WriteStateFile(diaryPath, outcome.State))
        err << "tessaryn-tool: " << *failure << "; the next sync pairs the two sides by content\n";
    out << sync::SyncReportText(outcome.Report);
    return kExitOk;
}

} // namespace tessaryn::cli
