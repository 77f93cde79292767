#include "app/sync_commands.h"

#include "app/file_commands.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "session/session.h"
#include "sync/caldav_client.h"
#include "sync/state_file.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>

#include <memory>
#include <mutex>

namespace tessaryn::app {

namespace {

// What the window and the sync's thread share: the client, which that thread makes and owns,
// so that Cancel can reach the request in progress.
class RunningClient {
public:
    void Attach(sync::CaldavClient *client)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        client_ = client;
        if (client_ != nullptr && cancelled_)
            client_->Cancel();
    }
    void Cancel()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cancelled_ = true;
        if (client_ != nullptr)
            client_->Cancel();
    }

private:
    std::mutex mutex_;
    sync::CaldavClient *client_ = nullptr;
    bool cancelled_ = false;
};

// Set while it lives.
class Raised {
public:
    explicit Raised(bool &flag) : flag_(flag) { flag_ = true; }
    ~Raised() { flag_ = false; }
    Raised(const Raised &) = delete;
    Raised &operator=(const Raised &) = delete;

private:
    bool &flag_;
};

std::string Quoted(const std::string &name) { return "\u201C" + name + "\u201D"; }

bool ReportHasNews(const sync::SyncReport &report)
{
    const sync::SyncCounts none;
    return !(report.InDiary == none) || !(report.OnServer == none) || !report.KeptBoth.empty() ||
           !report.NotExact.empty() || !report.NotDone.empty();
}

} // namespace

std::string MassDeleteQuestion(const std::string &calendarName, const sync::DeleteCount &inDiary,
                               const sync::DeleteCount &onServer)
{
    std::string text = "This sync with " + Quoted(calendarName) + " would";
    if (inDiary.IsMass())
        text += " erase " + std::to_string(inDiary.Deleted) + " of the " + std::to_string(inDiary.Of) +
                " entries in the diary";
    if (inDiary.IsMass() && onServer.IsMass())
        text += " and";
    if (onServer.IsMass())
        text += " delete " + std::to_string(onServer.Deleted) + " of the " + std::to_string(onServer.Of) +
                " items on the server";
    return text + ", as they are gone from the other side.\n\nSync anyway?";
}

SyncCommands::SyncCommands(session::Session &session, FileCommands &files, std::string iniPath, QWidget *window)
    : session_(session), files_(files), iniPath_(std::move(iniPath)), window_(window),
      keychain_(QCoreApplication::applicationName().isEmpty() ? "Tessaryn"
                                                               : QCoreApplication::applicationName().toStdString()),
      secrets_(&keychain_)
{
    settingsDialog = new SyncSettingsDialog(session_.Dialogs(), *secrets_, window_);
    // The links follow the records by index: a record cut off (an addition undone) takes its
    // link with it, so a later record in its place is not taken for that item.
    QObject::connect(&session_, &session::Session::entriesChanged, settingsDialog, [this] {
        if (running_)
            changedMeanwhile_ = true;
        if (links_.Uids.size() > session_.Store().Entries.size())
            links_.Uids.resize(session_.Store().Entries.size());
    });
    QObject::connect(&session_, &session::Session::storeReplaced, settingsDialog, [this] {
        if (running_)
            changedMeanwhile_ = true;
        ForgetLinks();
    });
}

SyncCommands::~SyncCommands() = default;

void SyncCommands::UseSecretStore(platform::SecretStore &secrets)
{
    secrets_ = &secrets;
    settingsDialog->SetSecretStore(secrets);
}

void SyncCommands::ForgetLinks()
{
    links_ = {};
    state_ = {};
}

void SyncCommands::OpenSettings()
{
    platform::Dialogs &dialogs = session_.Dialogs();
    platform::IniFile ini(iniPath_);
    settingsDialog->ShowSettings(ReadSyncSettings(ini));
    if (dialogs.RunModal(*settingsDialog) != QDialog::Accepted)
        return;
    platform::DialogOwner owner(dialogs, window_);
    if (iniPath_.empty() || !ini.Refusal().empty()) {
        dialogs.Message(platform::MessageKind::Warning,
                        "The sync settings cannot be kept, as there is no configuration file to keep them in" +
                            (ini.Refusal().empty() ? std::string(".") : " (" + ini.Refusal() + ")."));
        return;
    }
    if (!WriteSyncSettings(ini, settingsDialog->Settings()))
        dialogs.Message(platform::MessageKind::Warning,
                        "The sync settings could not be written to \"" + iniPath_ + "\".");
}

void SyncCommands::DiaryLoaded(const std::string &path)
{
    sync::StateRead read = sync::ReadStateFile(path);
    if (read.Error && !SamePath(path, damagedSaidFor_)) {
        damagedSaidFor_ = path;
        platform::DialogOwner owner(session_.Dialogs(), window_);
        session_.Dialogs().Message(platform::MessageKind::Warning,
                                   "The sync state kept beside this diary (\"" + sync::StatePathOf(path) +
                                       "\") cannot be used: " + *read.Error +
                                       ".\n\nThe next sync pairs the diary's entries with the calendar's items by "
                                       "their content, so nothing is duplicated.");
    }
    state_ = std::move(read.State);
    links_ = sync::MatchRecords(state_, session_.Store().Entries);
}

void SyncCommands::DiarySaved(const std::string &path)
{
    if (!state_.CollectionUrl.empty() || !state_.Items.empty()) {
        // An entry changed and saved is still the same item at the next load.
        sync::NoteSaved(state_, session_.Store().Entries, links_);
        if (const std::optional<std::string> failed = sync::WriteStateFile(path, state_)) {
            platform::DialogOwner owner(session_.Dialogs(), window_);
            session_.Dialogs().Message(platform::MessageKind::Warning,
                                       "The diary is saved, but its sync state could not be written beside it (" +
                                           *failed + "). The next sync pairs the entries by their content.");
        }
    }
    if (!running_ && ReadSyncSettings(platform::IniFile(iniPath_)).SyncAfterSave)
        Run(Start::AfterSave);
}

bool SyncCommands::Sync() { return Run(Start::Asked); }

bool SyncCommands::Run(Start start)
{
    if (running_)
        return false;
    const Raised running(running_); // the saves made here start no sync of their own
    changedMeanwhile_ = false;
    platform::Dialogs &dialogs = session_.Dialogs();
    platform::DialogOwner owner(dialogs, window_);

    SyncSettings settings = ReadSyncSettings(platform::IniFile(iniPath_));
    if (settings.CalendarUrl.empty()) {
        if (start == Start::AfterSave)
            return false;
        if (!dialogs.AskYesNo("No calendar is chosen to sync this diary with.\n\nChoose one in the sync settings now?"))
            return false;
        OpenSettings();
        settings = ReadSyncSettings(platform::IniFile(iniPath_));
        if (settings.CalendarUrl.empty())
            return false;
    }
    if (const std::optional<std::string> refusal = sync::CaldavClient::RefusalOfUrl(settings.CalendarUrl)) {
        dialogs.Message(platform::MessageKind::Error, "The calendar's address cannot be used: " + *refusal);
        return false;
    }

    // A sync works on the diary as saved, and brings its changes into the diary as one saved change.
    const std::string &name = session_.Places().CurrentFileName;
    if (name.empty() || !QFileInfo::exists(QString::fromStdString(name))) {
        if (!dialogs.AskYesNo("This diary is not saved to a file yet, and a sync works on the diary as saved.\n\n"
                              "Save it now, then sync?"))
            return false;
        if (!files_.Save())
            return false;
    } else if (session_.HasUnsavedChanges()) {
        if (!dialogs.AskYesNo("The diary has changes that are not saved, and a sync works on the diary as saved.\n\n"
                              "Save them now, then sync?"))
            return false;
        if (!files_.Save())
            return false;
    }
    const std::string path = session_.Places().CurrentFileName;

    const platform::SecretRead secret = secrets_->Read(platform::AccountKey(settings.ServerUrl, settings.User));
    if (secret.Error) {
        dialogs.Message(platform::MessageKind::Error, "The password cannot be read: " + *secret.Error +
                                                          "\n\nThe diary is not synced.");
        return false;
    }
    const sync::Account account{settings.ServerUrl.empty() ? settings.CalendarUrl : settings.ServerUrl,
                                settings.User, secret.Secret.value_or("")};

    // The state is of one calendar: with another chosen since, this is a first sync with it,
    // which pairs the two sides by content.
    sync::SyncState state = state_;
    sync::DiaryLinks links = links_;
    if (!state.CollectionUrl.empty() && state.CollectionUrl != settings.CalendarUrl) {
        state = {};
        links = {};
    }

    sync::SyncOutcome outcome = RunOnce(account, settings, state, links, false);
    if (outcome.Status == sync::SyncStatus::MassDelete) {
        if (!dialogs.AskYesNo(MassDeleteQuestion(settings.CalendarName, outcome.InDiary, outcome.OnServer), false,
                              platform::MessageKind::Warning))
            return false;
        outcome = RunOnce(account, settings, state, links, true);
    }
    const std::string calendar = Quoted(settings.CalendarName.empty() ? settings.CalendarUrl : settings.CalendarName);
    switch (outcome.Status) {
    case sync::SyncStatus::Done:
        if (changedMeanwhile_)
            break;
        if (!Finish(outcome, settings, path))
            return false;
        ShowReport(outcome, "The diary is synced with " + calendar + ".", start);
        return true;
    case sync::SyncStatus::Cancelled:
        dialogs.Message(platform::MessageKind::Information,
                        "The sync with " + calendar + " was cancelled. The diary is as it was; what reached the "
                        "server is known to the next sync.");
        break;
    case sync::SyncStatus::Failed:
        dialogs.Message(platform::MessageKind::Error,
                        "The diary could not be synced with " + calendar + ": " + outcome.Error +
                            "\n\nThe diary is as it was.");
        break;
    case sync::SyncStatus::MassDelete: // not asked again
        return false;
    }
    if (changedMeanwhile_)
        dialogs.Message(platform::MessageKind::Warning,
                        "The diary changed while it was being synced, so what the sync brought is not put in. "
                        "Save the diary and sync again: nothing is duplicated.");
    // The diary is as it was; the state is as the sync last kept it, and the links follow it.
    state_ = sync::ReadStateFile(path).State;
    links_ = sync::MatchRecords(state_, session_.Store().Entries);
    return false;
}

sync::SyncOutcome SyncCommands::RunOnce(const sync::Account &account, const SyncSettings &settings,
                                        const sync::SyncState &state, const sync::DiaryLinks &links,
                                        bool allowMassDelete)
{
    // The thread reads its own copy of the diary as saved: the session's store is the window's.
    const DiaryStore saved = session_.Store();
    const std::string path = session_.Places().CurrentFileName;

    QProgressDialog progress(window_);
    progress.setObjectName("syncProgress");
    progress.setWindowTitle("Sync");
    progress.setLabelText(QString::fromStdString("Syncing with " +
                                                 Quoted(settings.CalendarName.empty() ? settings.CalendarUrl
                                                                                      : settings.CalendarName) +
                                                 "..."));
    progress.setCancelButtonText("Cancel");
    progress.setRange(0, 0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    // Nothing else may change the diary while the sync works on it.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumWidth(320);

    sync::SyncInput input;
    input.Store = &saved;
    input.State = state;
    input.Links = links;
    input.CollectionUrl = settings.CalendarUrl;
    input.AllowMassDelete = allowMassDelete;
    auto keeper = std::make_shared<sync::StateKeeper>(path);
    input.KeepState = [keeper](const sync::SyncState &kept, const std::vector<std::string> &changed) {
        return !keeper->Keep(kept, changed);
    };
    input.Progress = [&progress](int done, int total) {
        QMetaObject::invokeMethod(
            &progress,
            [&progress, done, total] {
                progress.setRange(0, total);
                progress.setValue(done);
            },
            Qt::QueuedConnection);
    };

    RunningClient client;
    sync::SyncOutcome outcome;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        sync::CaldavClient own(account); // it belongs to the thread that made it
        client.Attach(&own);
        outcome = sync::SyncDiary(own, input);
        client.Attach(nullptr);
    }));
    thread->setObjectName("sync");
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] {
        client.Cancel();
        progress.setLabelText("Cancelling...");
    });
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    progress.show();
    loop.exec();
    thread->wait();
    return outcome;
}

bool SyncCommands::Finish(const sync::SyncOutcome &outcome, const SyncSettings &settings, const std::string &path)
{
    platform::Dialogs &dialogs = session_.Dialogs();
    if (outcome.Writes.empty() && !outcome.TodoListNames) {
        // The diary as saved is the diary as synced.
        state_ = outcome.State;
        links_ = outcome.Links;
        if (const std::optional<std::string> failed = sync::WriteStateFile(path, state_))
            dialogs.Message(platform::MessageKind::Warning,
                            "The diary is synced, but the sync's state could not be written beside it (" + *failed +
                                "). The next sync pairs the entries by their content.");
        return true;
    }
    session_.Apply({sync::SyncChangeName(settings.CalendarName.empty() ? settings.CalendarUrl : settings.CalendarName,
                                         outcome.Report.InDiary),
                    outcome.Writes, outcome.TodoListNames});
    // The save notes the records in this state and keeps it beside the diary once it is written.
    links_ = outcome.Links;
    state_ = outcome.State;
    if (files_.Save())
        return true;
    state_ = sync::ReadStateFile(path).State;
    dialogs.Message(platform::MessageKind::Warning,
                    "What the sync brought is in the diary, but the diary could not be saved, so the sync's state "
                    "is not kept. Save the diary, then sync again: nothing is duplicated.");
    return false;
}

void SyncCommands::ShowReport(const sync::SyncOutcome &outcome, const std::string &line, Start start)
{
    // A sync after a save that found nothing to do says nothing.
    if (start == Start::AfterSave && !ReportHasNews(outcome.Report))
        return;
    session_.Dialogs().ShowReport(platform::MessageKind::Information, sync::SyncReportText(outcome.Report), line,
                                  platform::MessageButtons::Ok);
}

} // namespace tessaryn::app
