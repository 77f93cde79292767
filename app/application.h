#pragma once
// The composition root: the session and every window of the program, made once in their order,
// owned here and connected here. main() installs the services and shows the main window.

#include "app/alarm_scheduler.h"
#include "app/alarm_window.h"
#include "app/main_window.h"
#include "app/missed_alarms_window.h"
#include "editor/date_picker_dialog.h"
#include "editor/entry_editor.h"
#include "editor/entry_operations.h"
#include "editor/memo_window.h"
#include "editor/occurrence_dialog.h"
#include "editor/repeat_erase_dialog.h"
#include "editor/repeat_save_dialog.h"
#include "session/session.h"
#include "views/day_view.h"
#include "views/week_view.h"
#include "views/year_view.h"
#include "views/month_view.h"

#include <string>
#include <vector>

namespace tessaryn::app {

class Application {
public:
    // How the program runs: for a user, or to look only (the PDF form), when it reads its
    // configuration but writes none, rings nothing and lists no missed alarms.
    enum class Use { Interactive, LookOnly };

    // `arguments` are the command-line arguments without the program's name and the --ini
    // option (the first names the diary to open); `iniPath` is the configuration file.
    Application(session::Services services, std::vector<std::string> arguments, std::string iniPath,
                Use use = Use::Interactive);

    // Shows the main window; its first showing loads the diary and reads the configuration.
    // The first call then lists the alarms missed since the last scan of the run before.
    // Closing it, once the unsaved-changes guard lets it, closes every window and so ends the
    // event loop.
    void Show();

    session::Session &Session() { return session_; }
    MainWindow &Main() { return mainWindow_; }
    editor::EntryEditor &Editor() { return editor_; }
    editor::OccurrenceDialog &Occurrences() { return occurrences_; }
    editor::RepeatSaveDialog &RepeatSave() { return repeatSave_; }
    editor::RepeatEraseDialog &RepeatErase() { return repeatErase_; }
    editor::DatePickerDialog &DatePicker() { return datePicker_; }
    editor::MemoWindow &Memo() { return memo_; }
    views::WeekView &WeekView() { return weekView_; }
    views::MonthView &MonthView() { return monthView_; }
    views::DayView &DayView() { return dayView_; }
    views::YearView &YearView() { return yearView_; }
    AlarmWindow &Alarm() { return alarmWindow_; }
    AlarmScheduler &Alarms() { return alarms_; }
    MissedAlarmsWindow &MissedAlarms() { return missedAlarms_; }

private:
    void Connect();
    // The requests every view makes: open the editor on a line or empty, move, copy, paste or
    // erase an entry, find, find next, and new captions after a change of its width.
    void ConnectView(views::DiaryViewWindow &view);
    // Hides every window but the main window, which is closing: with no window left the event
    // loop ends, and the program with it.
    void CloseOtherWindows();

    // Made in this order. A dialog comes before the window that opens it, so that window can
    // take it in its constructor. The views follow in the diary's order, the week view first
    // and the day view last.
    session::Session session_;
    MainWindow mainWindow_;
    editor::OccurrenceDialog occurrences_;
    editor::RepeatSaveDialog repeatSave_;
    editor::RepeatEraseDialog repeatErase_;
    editor::DatePickerDialog datePicker_;
    editor::MemoWindow memo_;
    editor::EntryEditor editor_;
    editor::EntryOperations entryOperations_;
    views::WeekView weekView_;
    views::YearView yearView_;
    views::MonthView monthView_;
    views::DayView dayView_;
    AlarmWindow alarmWindow_;
    MissedAlarmsWindow missedAlarms_;
    AlarmScheduler alarms_;
    bool started_ = false;
};

} // namespace tessaryn::app
