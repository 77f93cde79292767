#pragma once
// Open, Save, Save As and the guard against unsaved changes: the store, the file dialogs, and the
// messages that say why something could not be done. A file that cannot be opened leaves the
// diary that was open as it was; a save that cannot be done writes nothing and keeps the changes.

#include "data/diary_store.h"
#include "platform/diary_lock.h"
#include "platform/diary_watch.h"
#include "platform/file_stamp.h"

#include <functional>
#include <string>

namespace tessaryn::session {
class Session;
struct DiaryPlaces;
}

namespace tessaryn::app {

class FileCommands {
public:
    struct Hooks {
        std::function<void(const std::string &path)> UpdateCaptions;
        std::function<void()> ShowSelectedView;
        // A diary was opened from `path` (by Open, Open Recent or the command line) or saved
        // under a name chosen for it (Save As, the first Save).
        std::function<void(const std::string &path)> DiaryOpened;
        // The store holds the diary loaded from `path`: opened, reloaded, or a backup restored
        // to be saved as `path`.
        std::function<void(const std::string &path)> DiaryLoaded;
        // The diary was written to `path`; the last thing a save does.
        std::function<void(const std::string &path)> DiarySaved;
    };

    // Works on the session's store with its dialogs and diary files; a diary opened with Open
    // is announced through the session.
    FileCommands(session::Session &session, Hooks hooks);

    // The File menu's "&Open": guard, open dialog, load; the view is shown again in every case.
    void Open();
    // File > "Open Recent": the guard, then the diary at `path` opened as Open opens a chosen
    // file; the view is shown again in every case. True when it was opened.
    bool OpenPath(const std::string &path);
    // Opens the diary at `path` once its name is chosen: asks first when another program has it
    // open (it may be opened all the same), then loads it. The caller gives it its name. True
    // when it was opened.
    bool OpenDiary(const std::string &path, bool reportMissing);
    // The diary is to be saved as `path` from now on, as the file there is now (a name given to a
    // new diary): a save asks before it writes over a file someone else made there.
    void TakeName(const std::string &path);
    // The diary's file changed on disk (its watch says so). With no unsaved changes the user is
    // offered to reload it; with unsaved changes Save asks before writing over it.
    void DiskChanged();
    // The watch on the diary's file.
    platform::DiaryWatch &Watch() { return watch_; }
    // "&Save": asks for a name only when the diary has none. True when the file was written.
    bool Save();
    // "Save &As": always asks for a name.
    bool SaveAs();
    // Before the diary is closed: asks whether to save unsaved changes. False when the user
    // wanted to save and the save was cancelled or failed, so the close must not go on.
    bool GuardUnsavedChanges();
    // Loads the file at `path` into the store. Reports a refused file and leaves the store as it
    // was; a missing file is not reported when `reportMissing` is false. True when loaded.
    bool LoadFile(const std::string &path, bool reportMissing);
    // Builds the image and writes it, asking for the name first when AskFileName is set. The
    // version on disk is kept as a backup first; a backup that fails is reported once a session
    // and never stops the save.
    bool WriteStore();
    // File > "Restore Backup...": after the guard, lists the backups of the open diary and
    // opens the chosen one as an unsaved diary under the diary's own name, so it replaces the
    // diary only when the user saves it.
    void RestoreBackup();

private:
    // Opens the chosen diary at `path`, which then names the diary and its folder the diary folder.
    bool OpenChosen(const std::string &path);
    // The file at `path` is now the diary's own, holding what `stamp` says: watched from now on.
    void Adopt(const std::string &path, const platform::FileStamp &stamp);
    // Before a save writes over the diary's own file: when someone else changed it since it was
    // read or written here, asks whether to save anyway, under another name (then `path` is the
    // new one) or not at all. False when the save must not go on.
    bool ConfirmOverwrite(std::string &path);
    // Takes the lock of the diary's file at `path`, saying so when none can be taken.
    void TakeLock(const std::string &path);
    // Says, once for each diary, that it is open without a lock for `reason`.
    void SayUnlocked(const std::string &path, const std::string &reason);

    session::Session &session_;
    session::DiaryPlaces &places_;
    Hooks hooks_;
    bool backupFailureReported_ = false;
    platform::FileStamp lastLoaded_; // what the last load read
    std::string ownPath_;            // the file the diary was read from or written to
    platform::FileStamp own_;        // what that file held then
    platform::FileStamp declined_;   // a change on disk the user chose not to reload
    bool asking_ = false;            // a question about a change on disk is open
    platform::DiaryLock lock_;       // held on ownPath_ where it could be taken
    std::string unlockedSaidFor_;    // the diary last said to be open without a lock
    platform::DiaryWatch watch_;
};

// The folder of a path, without a trailing separator except for a root.
std::string DirectoryPart(const std::string &path);

// Whether two paths name one file: the same absolute path, or two spellings (a link, "..")
// of one existing file. Never for an empty path.
bool SamePath(const std::string &a, const std::string &b);

} // namespace tessaryn::app
