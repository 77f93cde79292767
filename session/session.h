#pragma once
// The open diary as every window shares it: the store, the one shown date, the view choice and
// the view options, and the services. Windows read and change these here, and learn of each
// other's changes through the signals; no window reaches another through the session.
//
// Only the session changes the diary. It hands the store out read-only and offers the diary's
// operations; each is one command on its undo stack, written through one write path that
// keeps the compiled repeat rules current, and announced by entriesChanged. "Unsaved changes"
// is the stack's clean state (or a mark the session sets for a diary that is new to its file,
// a restored backup).

#include "data/diary_store.h"
#include "data/record_writes.h"
#include "engine/day_listing.h"
#include "engine/ruled_store.h"
#include "data/locale_format.h"
#include "engine/list_context.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/diary_file.h"
#include "platform/dialogs.h"
#include "platform/notifier.h"
#include "platform/printer.h"
#include "platform/program_launcher.h"

#include <QDate>
#include <QObject>
#include <QUndoStack>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessaryn::session {

// The services the windows use. Every reference outlives the session.
struct Services {
    platform::Clock &clock;
    platform::Dialogs &dialogs;
    platform::ProgramLauncher &launcher;
    const LocaleFormat &locale;
    platform::DiaryFiles &files;
    platform::Notifier &notifier;
    platform::Printer &printer;
    platform::Clipboard &clipboard;
};

// What the application keeps about the open diary besides its content: its file's name, the
// folders and programs the configuration names.
struct DiaryPlaces {
    std::string CurrentFileName;
    bool AskFileName = false;
    std::string DiaryDirectory;
    std::string StartDirectory;
    std::string LinkProgram;
    std::string DataProgram;
};

// One change to the diary's records, named for the Undo and Redo menu items.
struct DiaryChange {
    std::string Name;    // "Erase “Dentist”" (UTF-8)
    RecordWrites Writes; // what the records become
    std::optional<std::vector<std::string>> TodoListNames; // the to-do lists, when they change
};

class Session : public QObject {
    Q_OBJECT
public:
    // Starts with an empty store, today (by the clock) as the shown date and no view chosen.
    explicit Session(Services services, QObject *parent = nullptr);

    const DiaryStore &Store() const { return store_.Store(); }
    // The compiled repeat rules of the store's records, always current.
    const RuleIndex &Rules() const { return store_.Rules(); }
    DiaryPlaces &Places() { return places_; }
    const DiaryPlaces &Places() const { return places_; }
    QUndoStack &UndoStack() { return undoStack_; }

    platform::Clock &Clock() const { return services_.clock; }
    platform::Dialogs &Dialogs() const { return services_.dialogs; }
    platform::ProgramLauncher &Launcher() const { return services_.launcher; }
    const LocaleFormat &Locale() const { return services_.locale; }
    platform::DiaryFiles &Files() const { return services_.files; }
    platform::Notifier &Notifier() const { return services_.notifier; }
    platform::Printer &Printer() const { return services_.printer; }
    platform::Clipboard &Clipboard() const { return services_.clipboard; }

    // Today, as the clock says.
    QDate Today() const;

    // The one date every view shows. An invalid date is ignored; a change is signalled.
    QDate ShownDate() const { return shownDate_; }
    void SetShownDate(const QDate &date);

    // The main window's "View by.." choice; a change is signalled.
    ViewChoice View() const { return view_; }
    void SetView(ViewChoice view);

    // The view options: the day and week views' "Show Todos", the to-do list chosen in the day
    // view (an item index of its chooser; -1 when it has none), "Large Fonts (Month View)".
    bool DayShowTodos() const { return dayShowTodos_; }
    void SetDayShowTodos(bool on);
    bool WeekShowTodos() const { return weekShowTodos_; }
    void SetWeekShowTodos(bool on);
    int TodoListChoice() const { return todoListChoice_; }
    void SetTodoListChoice(int index);
    bool LargeFonts() const { return largeFonts_; }
    void SetLargeFonts(bool on);
    // Set when the year view opens the day view on a full day: closing the day view then goes
    // back to the year view.
    bool ReturnToYearView() const { return returnToYearView_; }
    void SetReturnToYearView(bool on) { returnToYearView_ = on; }

    // What the day listing reads: the view choice and options, today and the shown year.
    ListContext MakeListContext() const;

    // Asks for the chosen view to list its dates again, as after a move of the shown date.
    void RequestRefill() { emit refillRequested(); }

    // The diary's operations. Each is one undoable command and emits entriesChanged.
    // Adds `record` after the last record, as record RecordIndex; returns its index.
    std::uint32_t AddEntry(DiaryEntry record);
    // Record i (an existing one) becomes `record`.
    void ReplaceEntry(std::uint32_t i, DiaryEntry record);
    // Record i becomes an empty slot; every later record keeps its index.
    void EraseEntry(std::uint32_t i);
    // Any other change: a repeating series split or changed with a new record beside it, an
    // import. A change that writes nothing is ignored.
    void Apply(DiaryChange change);

    // Record i's alarm rang and was answered: it rings no more until stored or loaded again.
    // Not a change to the file, so not undoable and not unsaved.
    void DisarmAlarm(std::uint32_t i);

    // Whether the diary has changes its file does not hold.
    bool HasUnsavedChanges() const { return !undoStack_.isClean() || markedUnsaved_; }
    // The diary differs from its file though no command says so (a restored backup).
    void MarkUnsaved();
    // The diary was saved: it now matches its file.
    void MarkSaved();

    // The store is replaced whole (a diary loaded, a new diary, a backup restored): the undo
    // stack empties and nothing is unsaved. Emits storeReplaced.
    void ReplaceDiary(DiaryStore store);
    // An empty diary (one empty record, the to-do list "Todo") in place of the store, keeping
    // the entry defaults; as ReplaceDiary.
    void NewDiary();
    // The built-in entry defaults, for a diary whose file names none.
    void UseBuiltInDefaults();

signals:
    void shownDateChanged(const QDate &date);
    void viewChanged(tessaryn::ViewChoice view);
    void viewOptionsChanged();
    void refillRequested();
    void storeReplaced();
    void entriesChanged();
    // HasUnsavedChanges() turned to `unsaved`.
    void unsavedChanged(bool unsaved);

private:
    friend class DiaryCommand;
    // The one write path of the commands: replacements, then a cut to `size` records, then
    // appends, each written through the store, which keeps its rules with it.
    void Write(const std::vector<std::pair<std::uint32_t, DiaryEntry>> &replaced, std::size_t size,
               const std::vector<DiaryEntry> &appended, const std::optional<std::vector<std::string>> &todoListNames);
    void ReportUnsaved();

    Services services_;
    RuledStore store_;
    DiaryPlaces places_;
    QUndoStack undoStack_;
    bool markedUnsaved_ = false;
    bool reportedUnsaved_ = false;
    QDate shownDate_;
    ViewChoice view_ = ViewChoice::None;
    bool dayShowTodos_ = false;
    bool weekShowTodos_ = false;
    int todoListChoice_ = 0;
    bool largeFonts_ = true;
    bool returnToYearView_ = false;
};

} // namespace tessaryn::session
