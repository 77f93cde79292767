#pragma once
// The composition root: the session and every window of the program, made once in their order,
// owned here and connected here. main() installs the services and shows the main window.

#include "app/main_window.h"
#include "editor/date_picker_dialog.h"
#include "editor/entry_editor.h"
#include "editor/memo_window.h"
#include "editor/occurrence_dialog.h"
#include "editor/repeat_erase_dialog.h"
#include "editor/repeat_save_dialog.h"
#include "session/session.h"
#include "views/day_view.h"

#include <string>
#include <vector>

namespace tessaryn::app {

class Application {
public:
    // `arguments` are the command-line arguments without the program's name and the --ini
    // option (the first names the diary to open); `iniPath` is the configuration file.
    Application(session::Services services, std::vector<std::string> arguments, std::string iniPath);

    // Shows the main window; its first showing loads the diary and reads the configuration.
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
    views::DayView &DayView() { return dayView_; }

private:
    void Connect();
    // Hides every window but the main window, which is closing: with no window left the event
    // loop ends, and the program with it.
    void CloseOtherWindows();

    // Made in this order. A dialog comes before the window that opens it, so that window can
    // take it in its constructor.
    session::Session session_;
    MainWindow mainWindow_;
    editor::OccurrenceDialog occurrences_;
    editor::RepeatSaveDialog repeatSave_;
    editor::RepeatEraseDialog repeatErase_;
    editor::DatePickerDialog datePicker_;
    editor::MemoWindow memo_;
    editor::EntryEditor editor_;
    views::DayView dayView_;
};

} // namespace tessaryn::app
