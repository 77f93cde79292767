#pragma once
// The open diary as every window shares it: the store, the one shown date, the view choice and
// the view options, and the services. Windows read and change these here, and learn of each
// other's changes through the signals; no window reaches another through the session.

#include "data/diary_store.h"
#include "data/locale_format.h"
#include "engine/list_context.h"
#include "platform/clock.h"
#include "platform/diary_file.h"
#include "platform/dialogs.h"
#include "platform/notifier.h"
#include "platform/printer.h"
#include "platform/program_launcher.h"

#include <QDate>
#include <QObject>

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
};

class Session : public QObject {
    Q_OBJECT
public:
    // Starts with an empty store, today (by the clock) as the shown date and no view chosen.
    explicit Session(Services services, QObject *parent = nullptr);

    DiaryStore &Store() { return store_; }
    const DiaryStore &Store() const { return store_; }

    platform::Clock &Clock() const { return services_.clock; }
    platform::Dialogs &Dialogs() const { return services_.dialogs; }
    platform::ProgramLauncher &Launcher() const { return services_.launcher; }
    const LocaleFormat &Locale() const { return services_.locale; }
    platform::DiaryFiles &Files() const { return services_.files; }
    platform::Notifier &Notifier() const { return services_.notifier; }
    platform::Printer &Printer() const { return services_.printer; }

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

    // Called after a load or a new diary replaced the store's records.
    void NotifyStoreReplaced();
    // Called after the editor stored or erased an entry: the diary then has unsaved changes.
    void NotifyEntriesChanged();

signals:
    void shownDateChanged(const QDate &date);
    void viewChanged(tessaryn::ViewChoice view);
    void viewOptionsChanged();
    void refillRequested();
    void storeReplaced();
    void entriesChanged();

private:
    Services services_;
    DiaryStore store_;
    QDate shownDate_;
    ViewChoice view_ = ViewChoice::None;
    bool dayShowTodos_ = false;
    bool weekShowTodos_ = false;
    int todoListChoice_ = 0;
    bool largeFonts_ = true;
    bool returnToYearView_ = false;
};

} // namespace tessaryn::session
