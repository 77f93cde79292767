#pragma once
// File > "Sync" and Options > "Sync Settings...": the diary synced with the calendar the
// settings name. The sync runs on a thread of its own behind a progress dialog with Cancel; what
// it brings into the diary is one change on the undo stack, saved at once the usual way, and
// only once that save succeeded is the sync's state kept beside the diary. A sync never starts
// while the diary has unsaved changes the user has not chosen to save, and one that fails or is
// cancelled leaves the diary as it was.
//
// The links between the diary's records and the calendar's items are kept here for the diary
// that is open: made from the kept state when a diary is loaded, replaced after each sync,
// following the records by index, and noted in the state at each save.

#include "app/configuration.h"
#include "app/sync_settings_dialog.h"
#include "platform/secret_store.h"
#include "sync/diary_items.h"
#include "sync/diary_sync.h"
#include "sync/sync_state.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace tessaryn::session {
class Session;
}

namespace tessaryn::app {

class FileCommands;

class SyncCommands {
public:
    // Works on the session's diary through `files` (its saves), with the settings in the
    // configuration file at `iniPath`; its dialogs open over `window`.
    SyncCommands(session::Session &session, FileCommands &files, std::string iniPath, QWidget *window);
    ~SyncCommands();

    // The keyring the password is kept in; the desktop's own unless told.
    void UseSecretStore(platform::SecretStore &secrets);

    // Options > "Sync Settings...": the dialog, and its settings written to the configuration
    // file when confirmed.
    void OpenSettings();
    // File > "Sync". True when the sync was done and its result is kept.
    bool Sync();

    // The file commands say a diary was loaded from `path` (or restored under it): its kept
    // state is read (a damaged one said once) and its records linked to the state's items.
    void DiaryLoaded(const std::string &path);
    // The diary was saved to `path`: a diary that has a state notes its records' fingerprints
    // in it and keeps it; then, when the settings say so, a sync follows.
    void DiarySaved(const std::string &path);

    const sync::DiaryLinks &Links() const { return links_; }
    const sync::SyncState &State() const { return state_; }

    SyncSettingsDialog *settingsDialog;

private:
    enum class Start { Asked, AfterSave };
    bool Run(Start start);
    // One sync on the worker thread behind the progress dialog; the diary is not touched.
    sync::SyncOutcome RunOnce(const sync::Account &account, const SyncSettings &settings, const sync::SyncState &state,
                              const sync::DiaryLinks &links, bool allowMassDelete);
    // Done: the writes as one change, saved, then the state kept. False when not all of it.
    bool Finish(const sync::SyncOutcome &outcome, const SyncSettings &settings, const std::string &path);
    void ShowReport(const sync::SyncOutcome &outcome, const std::string &line, Start start);
    void ForgetLinks();

    session::Session &session_;
    FileCommands &files_;
    std::string iniPath_;
    QWidget *window_;
    platform::KeychainSecretStore keychain_;
    platform::SecretStore *secrets_;
    sync::DiaryLinks links_;
    sync::SyncState state_;      // as kept beside the open diary
    std::string damagedSaidFor_; // the diary whose damaged state was last said
    bool running_ = false;
    bool changedMeanwhile_ = false; // the diary changed while a sync ran
};

// The question asked before a sync deletes much of one side.
std::string MassDeleteQuestion(const std::string &calendarName, const sync::DeleteCount &inDiary,
                               const sync::DeleteCount &onServer);

} // namespace tessaryn::app
