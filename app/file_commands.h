#pragma once
// Open, Save, Save As and the guard against unsaved changes: the store, the file dialogs, and the
// messages that say why something could not be done. A file that cannot be opened leaves the
// diary that was open as it was; a save that cannot be done writes nothing and keeps the changes.

#include "data/diary_store.h"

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
    };

    // Works on the session's store with its dialogs and diary files; a diary opened with Open
    // is announced through the session.
    FileCommands(session::Session &session, Hooks hooks);

    // The File menu's "&Open": guard, open dialog, load; the view is shown again in every case.
    void Open();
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
    session::Session &session_;
    session::DiaryPlaces &places_;
    Hooks hooks_;
    bool backupFailureReported_ = false;
};

// The folder of a path, without a trailing separator except for a root.
std::string DirectoryPart(const std::string &path);

} // namespace tessaryn::app
