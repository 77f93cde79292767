#pragma once
// The doubles a window test gives its session: a clock that says what it is told (Thursday
// 24 December 2026, 10:00, until set), scripted dialogs, a recording launcher, the English
// locale, the real diary files with their backups in a folder of the test's own, a recording
// notifier and printer, and a clipboard no other program sees. A test makes its session in two
// lines:
//
//     test::TestServices services;
//     session::Session session(services.Services());

#include "data/locale_format.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/notifier.h"
#include "platform/printer.h"
#include "platform/diary_file.h"
#include "platform/program_launcher.h"
#include "session/session.h"

#include <QTemporaryDir>

namespace tessaryn::test {

inline constexpr std::uint16_t kTestToday = 20811; // Thursday 24 December 2026

struct TestServices {
    platform::FixedClock clock{{kTestToday, 10 * 60, 0}};
    platform::ScriptedDialogs dialogs;
    platform::RecordingLauncher launcher;
    QTemporaryDir backupRoot;
    // No locks: tests open the one sample diary side by side; the lock's own tests take them.
    platform::DiskDiaryFiles files{backupRoot.path().toStdString(), false};
    platform::RecordingNotifier notifier;
    platform::RecordingPrinter printer;
    platform::MemoryClipboard clipboard;

    session::Services Services() { return {clock, dialogs, launcher, EnglishLocale(), files, notifier, printer, clipboard}; }
};

// The session's diary made to hold `entries`, as a loaded file would: nothing to undo and
// nothing unsaved. The to-do lists and defaults stay.
inline void LoadEntries(session::Session &session, EntryTable entries)
{
    DiaryStore store;
    store.Entries = std::move(entries);
    store.TodoListNames = session.Store().TodoListNames;
    store.Defaults = session.Store().Defaults;
    store.DefaultsLoaded = session.Store().DefaultsLoaded;
    session.ReplaceDiary(std::move(store));
}

// Record i changed by `edit` through the session, as the editor stores a change.
template <typename Edit>
void ChangeEntry(session::Session &session, std::size_t i, Edit edit)
{
    DiaryEntry record = OwnedCopy(session.Store().Entries[i]);
    edit(record);
    session.ReplaceEntry(static_cast<std::uint32_t>(i), std::move(record));
}

} // namespace tessaryn::test
