#include "app/file_commands.h"

#include "data/ansi_text.h"
#include "data/diary_writer.h"
#include "platform/busy_cursor.h"
#include "platform/diary_file.h"
#include "session/session.h"

#include <QFileInfo>

namespace tessaryn::app {

namespace {

std::vector<platform::FileFilter> DiaryFilters(bool withPrograms)
{
    std::vector<platform::FileFilter> filters{{"Ivarel File", "*.IVR"}};
    if (withPrograms) {
        filters.push_back({"executable", "*.exe"});
#ifndef _WIN32
        filters.push_back({"Programs", "*"});
#endif
    }
    return filters;
}

} // namespace

bool SamePath(const std::string &a, const std::string &b)
{
    if (a.empty() || b.empty())
        return false;
    const QFileInfo x(QString::fromStdString(a));
    const QFileInfo y(QString::fromStdString(b));
    return x.absoluteFilePath() == y.absoluteFilePath() ||
           (!x.canonicalFilePath().isEmpty() && x.canonicalFilePath() == y.canonicalFilePath());
}

std::string DirectoryPart(const std::string &path)
{
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return {};
    if (slash == 0 || (slash == 2 && path[1] == ':'))
        return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

FileCommands::FileCommands(session::Session &session, Hooks hooks)
    : session_(session), places_(session.Places()), hooks_(std::move(hooks))
{
    QObject::connect(&watch_, &platform::DiaryWatch::changed, &watch_, [this] { DiskChanged(); });
}

void FileCommands::Adopt(const std::string &path, const platform::FileStamp &stamp)
{
    ownPath_ = path;
    own_ = stamp;
    declined_ = {};
    watch_.Watch(path);
}

void FileCommands::TakeName(const std::string &path)
{
    Adopt(path, session_.Files().Stamp(path));
    TakeLock(path);
}

void FileCommands::TakeLock(const std::string &path)
{
    const platform::DiaryLock::Result taken = session_.Files().LockDiary(path, lock_);
    if (taken != platform::DiaryLock::Result::Locked)
        lock_.Release();
    if (taken == platform::DiaryLock::Result::NotPossible)
        SayUnlocked(path, lock_.Reason());
}

void FileCommands::SayUnlocked(const std::string &path, const std::string &reason)
{
    if (SamePath(path, unlockedSaidFor_))
        return;
    unlockedSaidFor_ = path;
    session_.Dialogs().Message(platform::MessageKind::Warning,
                               "\"" + path + "\" is open here without a lock (" + reason +
                                   "), so another program that opens this diary will not be warned that it is "
                                   "open here.");
}

bool FileCommands::OpenDiary(const std::string &path, bool reportMissing)
{
    platform::DiaryLock lock;
    platform::DiaryLock::Result taken = platform::DiaryLock::Result::Locked;
    if (SamePath(path, ownPath_) && lock_.Held()) {
        lock = std::move(lock_); // already ours
    } else if ((taken = session_.Files().LockDiary(path, lock)) == platform::DiaryLock::Result::HeldElsewhere &&
               QFileInfo::exists(QString::fromStdString(path))) {
        const std::string holder = lock.Holder();
        if (!session_.Dialogs().AskYesNo("\"" + path + "\" is already open in another program (" + holder +
                                             ").\nWhen one of the two saves it, the other offers to reload it, or, "
                                             "if it has unsaved changes of its own, asks before its next save "
                                             "writes over the other's.\n\nOpen it anyway?",
                                         false, platform::MessageKind::Warning))
            return false;
    }
    if (!LoadFile(path, reportMissing)) {
        if (SamePath(path, ownPath_))
            lock_ = std::move(lock); // the diary that stays open keeps its lock
        return false;
    }
    Adopt(path, lastLoaded_);
    lock_ = std::move(lock);
    if (hooks_.DiaryLoaded)
        hooks_.DiaryLoaded(path);
    if (taken == platform::DiaryLock::Result::NotPossible)
        SayUnlocked(path, lock_.Reason());
    if (hooks_.DiaryOpened)
        hooks_.DiaryOpened(path);
    return true;
}

void FileCommands::DiskChanged()
{
    if (asking_ || ownPath_.empty())
        return;
    const platform::FileStamp now = session_.Files().Stamp(ownPath_);
    if (!now.Exists || !now.DiffersFrom(own_) || !now.DiffersFrom(declined_))
        return;
    // Unsaved changes are not thrown away for the other version: Save asks before writing.
    if (session_.HasUnsavedChanges())
        return;
    declined_ = now;
    asking_ = true;
    const bool reload = session_.Dialogs().AskYesNo(
        "\"" + ownPath_ + "\" has been changed on disk by another program.\n\nReload it? This diary has no "
        "unsaved changes.");
    asking_ = false;
    if (!reload)
        return;
    const std::string path = ownPath_;
    if (LoadFile(path, true)) {
        Adopt(path, lastLoaded_);
        if (hooks_.DiaryLoaded)
            hooks_.DiaryLoaded(path);
    }
    if (hooks_.ShowSelectedView)
        hooks_.ShowSelectedView();
}

bool FileCommands::ConfirmOverwrite(std::string &path)
{
    const platform::FileStamp now = session_.Files().Stamp(path);
    // A file that went away holds nothing of anyone's: writing it again loses nothing.
    if (!now.Exists || !now.DiffersFrom(own_))
        return true;
    const std::size_t choice = session_.Dialogs().Choose(
        platform::MessageKind::Warning,
        "\"" + path + "\" has been changed on disk since this diary was opened or saved, by another "
        "program or another window.\n\nSave anyway (the version on disk is kept as a backup), save "
        "under another name, or cancel?",
        {"Save anyway", "Save As...", "Cancel"});
    if (choice == 0)
        return true;
    if (choice != 1)
        return false;
    platform::FileDialogRequest request;
    request.Title = "Save .ivr file as";
    request.InitialDirectory = places_.DiaryDirectory;
    request.FileName = path;
    request.Filters = DiaryFilters(false);
    request.OverwritePrompt = true;
    const std::optional<std::string> chosen = session_.Dialogs().SaveFile(request);
    if (!chosen)
        return false;
    path = *chosen;
    places_.CurrentFileName = path;
    if (hooks_.UpdateCaptions)
        hooks_.UpdateCaptions(path);
    return true;
}

bool FileCommands::LoadFile(const std::string &path, bool reportMissing)
{
    platform::LoadOutcome outcome;
    {
        platform::BusyCursor busy;
        outcome = session_.Files().Load(path);
    }
    switch (outcome.Status) {
    case platform::LoadStatus::Ok: {
        lastLoaded_ = outcome.Stamp;
        DiaryStore loaded;
        InstallDiary(loaded, std::move(outcome.Diary));
        session_.ReplaceDiary(std::move(loaded));
        if (hooks_.UpdateCaptions)
            hooks_.UpdateCaptions(path);
        return true;
    }
    case platform::LoadStatus::Missing:
        if (reportMissing)
            session_.Dialogs().Message(platform::MessageKind::Error, "File not found: \"" + path + "\"");
        return false;
    case platform::LoadStatus::Refused:
        session_.Dialogs().Message(platform::MessageKind::Error, outcome.ErrorText);
        return false;
    case platform::LoadStatus::WrongMagic:
        session_.Dialogs().Message(platform::MessageKind::Warning, "This is not an Ivarel file !");
        return false;
    case platform::LoadStatus::Unreadable:
    case platform::LoadStatus::Damaged:
        session_.Dialogs().Message(platform::MessageKind::Error,
                         "Cannot read \"" + path + "\": " + outcome.ErrorText);
        return false;
    }
    return false;
}

void FileCommands::Open()
{
    if (!GuardUnsavedChanges()) {
        if (hooks_.ShowSelectedView)
            hooks_.ShowSelectedView();
        return;
    }
    platform::FileDialogRequest request;
    request.Title = "Select .ivr file to load";
    request.FileName = "*.ivr";
    request.InitialDirectory = places_.DiaryDirectory;
    request.Filters = DiaryFilters(true);
    request.OverwritePrompt = true;
    if (const auto path = session_.Dialogs().OpenFile(request))
        OpenChosen(*path);
    if (hooks_.ShowSelectedView)
        hooks_.ShowSelectedView();
}

bool FileCommands::OpenPath(const std::string &path)
{
    const bool opened = GuardUnsavedChanges() && OpenChosen(path);
    if (hooks_.ShowSelectedView)
        hooks_.ShowSelectedView();
    return opened;
}

bool FileCommands::OpenChosen(const std::string &path)
{
    if (!OpenDiary(path, true))
        return false;
    places_.CurrentFileName = path;
    places_.DiaryDirectory = DirectoryPart(path);
    return true;
}

bool FileCommands::Save()
{
    places_.AskFileName = places_.CurrentFileName.empty();
    return WriteStore();
}

bool FileCommands::SaveAs()
{
    places_.AskFileName = true;
    return WriteStore();
}

bool FileCommands::GuardUnsavedChanges()
{
    if (!session_.HasUnsavedChanges())
        return true;
    if (!session_.Dialogs().AskYesNo("File as changed !\nSave the file ?", true))
        return true;
    places_.AskFileName = true;
    return WriteStore();
}

bool FileCommands::WriteStore()
{
    const BuildResult built = BuildDiaryImage(session_.Store().Entries);
    if (built.Error) {
        session_.Dialogs().Message(platform::MessageKind::Error, AnsiToUtf8(DescribeBuildError(*built.Error)));
        return false;
    }
    std::string path = places_.CurrentFileName;
    if (places_.AskFileName) {
        platform::FileDialogRequest request;
        request.Title = "Save .ivr file as";
        request.InitialDirectory = places_.DiaryDirectory;
        request.FileName = places_.CurrentFileName.empty() ? "*.ivr" : places_.CurrentFileName;
        request.Filters = DiaryFilters(false);
        request.OverwritePrompt = true;
        const auto chosen = session_.Dialogs().SaveFile(request);
        if (!chosen) {
            if (hooks_.ShowSelectedView)
                hooks_.ShowSelectedView();
            return false;
        }
        path = *chosen;
        places_.CurrentFileName = path;
        if (hooks_.UpdateCaptions)
            hooks_.UpdateCaptions(path);
    }
    if (SamePath(path, ownPath_) && !ConfirmOverwrite(path)) {
        if (hooks_.ShowSelectedView)
            hooks_.ShowSelectedView();
        return false;
    }
    platform::SaveOutcome saved;
    {
        platform::BusyCursor busy;
        saved = session_.Files().Write(path, built.Bytes, session_.Clock().Now());
    }
    if (places_.AskFileName && hooks_.ShowSelectedView)
        hooks_.ShowSelectedView();
    if (!saved.Ok && saved.Failure == platform::SaveFailure::FolderNotWritable) {
        // The diary itself may be writable; another folder is the way to keep the changes.
        if (!session_.Dialogs().AskYesNo("Cannot write \"" + path + "\": " + saved.ErrorText +
                                             ".\n\nSave it under another name, in a folder you may write?",
                                         false, platform::MessageKind::Warning))
            return false;
        places_.AskFileName = true;
        return WriteStore();
    }
    if (!saved.Ok) {
        session_.Dialogs().Message(platform::MessageKind::Error, "Cannot write \"" + path + "\": " + saved.ErrorText);
        return false;
    }
    if (saved.BackupFailure && !backupFailureReported_) {
        backupFailureReported_ = true;
        session_.Dialogs().Message(platform::MessageKind::Warning,
                                   "The version of \"" + path + "\" that this save replaced could not be kept "
                                   "as a backup (" + *saved.BackupFailure + "). The diary is saved all the same.");
    }
    session_.MarkSaved();
    const bool renamed = !SamePath(path, ownPath_);
    Adopt(path, saved.Stamp);
    // A diary saved under a new name is open under that name from now on.
    if (renamed)
        TakeLock(path);
    if ((renamed || places_.AskFileName) && hooks_.DiaryOpened)
        hooks_.DiaryOpened(path);
    if (hooks_.DiarySaved)
        hooks_.DiarySaved(path);
    return true;
}

void FileCommands::RestoreBackup()
{
    const std::string diary = places_.CurrentFileName;
    const std::vector<platform::BackupInfo> backups =
        diary.empty() ? std::vector<platform::BackupInfo>{} : session_.Files().Backups(diary);
    if (backups.empty()) {
        session_.Dialogs().Message(platform::MessageKind::Information,
                                   diary.empty() ? std::string("This diary has not been saved yet, so it has no backups.")
                                                 : "There are no backups of \"" + diary + "\" yet.");
        return;
    }
    if (!GuardUnsavedChanges())
        return;
    platform::ListChoiceRequest request;
    request.Title = "Restore Backup";
    request.Columns = {"Saved", "Size", "Entries"};
    for (const platform::BackupInfo &backup : backups)
        request.Rows.push_back({backup.SavedAt, std::to_string(backup.Size) + " bytes",
                                backup.Entries < 0 ? std::string("unreadable") : std::to_string(backup.Entries)});
    const std::optional<std::size_t> chosen = session_.Dialogs().ChooseFromList(request);
    if (!chosen || *chosen >= backups.size())
        return;
    if (!LoadFile(backups[*chosen].Path, true))
        return;
    // The diary's own file stays as it is on disk until the restored version is saved over it.
    Adopt(diary, session_.Files().Stamp(diary));
    // The diary's own name, and unsaved: Save puts the old version back in its place.
    places_.CurrentFileName = diary;
    if (hooks_.DiaryLoaded)
        hooks_.DiaryLoaded(diary);
    session_.MarkUnsaved();
    if (hooks_.UpdateCaptions)
        hooks_.UpdateCaptions(diary);
    if (hooks_.ShowSelectedView)
        hooks_.ShowSelectedView();
}

} // namespace tessaryn::app
