#include "app/application.h"

#include <QApplication>

namespace tessaryn::app {

Application::Application(session::Services services, std::vector<std::string> arguments, std::string iniPath,
                         Use use)
    : session_(services),
      mainWindow_(session_, std::move(arguments), iniPath),
      occurrences_(session_),
      datePicker_(session_),
      editor_(session_, occurrences_, repeatSave_, repeatErase_, datePicker_, memo_),
      entryOperations_(session_, repeatSave_, repeatErase_),
      weekView_(session_),
      yearView_(session_),
      monthView_(session_),
      dayView_(session_),
      alarmWindow_(session_),
      missedAlarms_(session_),
      alarms_(session_, alarmWindow_, missedAlarms_, std::move(iniPath),
              use == Use::Interactive ? AlarmScheduler::Use::Rings : AlarmScheduler::Use::Silent)
{
    mainWindow_.SetViewWindow(ViewChoice::Month, &monthView_);
    mainWindow_.SetViewWindow(ViewChoice::Day, &dayView_);
    mainWindow_.SetViewWindow(ViewChoice::Week, &weekView_);
    mainWindow_.SetViewWindow(ViewChoice::Year, &yearView_);
    mainWindow_.SetMemoWindow(&memo_);
    Connect();
    // The windows keep the captions they were made with ("No File", "Day View") until a diary
    // is loaded or saved, the date moves or a view is laid out.
}

void Application::ConnectView(views::DiaryViewWindow &view)
{
    using views::DiaryViewWindow;
    QObject::connect(&view, &DiaryViewWindow::entryOpened, &editor_, &editor::EntryEditor::EditEntry);
    QObject::connect(&view, &DiaryViewWindow::newEntryRequested, &editor_, &editor::EntryEditor::StartNewEntry);
    QObject::connect(&view, &DiaryViewWindow::entryMoveRequested, &entryOperations_, &editor::EntryOperations::Move);
    QObject::connect(&view, &DiaryViewWindow::entryPasteRequested, &entryOperations_, &editor::EntryOperations::Paste);
    QObject::connect(&view, &DiaryViewWindow::entryEraseRequested, &entryOperations_, &editor::EntryOperations::Erase);
    // Find and Find Next live in the main window; the views ask for them.
    QObject::connect(&view, &DiaryViewWindow::findRequested, &mainWindow_, &MainWindow::OpenFind);
    QObject::connect(&view, &DiaryViewWindow::findNextRequested, &mainWindow_, &MainWindow::FindNext);
    QObject::connect(&view, &DiaryViewWindow::captionsOutdated, &mainWindow_,
                     [this] { mainWindow_.UpdateCaptions(session_.Places().CurrentFileName); });
}

void Application::Connect()
{
    ConnectView(weekView_);
    ConnectView(yearView_);
    ConnectView(monthView_);
    ConnectView(dayView_);

    // While the editor is open the views are hidden; afterwards the chosen view is shown again,
    // listed from the store as the editor left it.
    QObject::connect(&editor_, &editor::EntryEditor::opened, &mainWindow_, &MainWindow::HideViews);
    QObject::connect(&editor_, &editor::EntryEditor::closed, &mainWindow_, [this] {
        mainWindow_.show();
        mainWindow_.ShowChosenView();
    });
    // Leaving the occurrence dialog puts the repeat-save choice back to All, as its advice says.
    QObject::connect(&occurrences_, &editor::OccurrenceDialog::closed, &repeatSave_,
                     [this] { repeatSave_.SetChoice(editor::RepeatSaveChoice::All); });

    // Options > Alarm switches the alarms; "All" in the alarm window unchecks it.
    QObject::connect(&mainWindow_, &MainWindow::alarmsSwitched, &alarms_, &AlarmScheduler::SwitchAlarms);
    QObject::connect(&alarmWindow_, &AlarmWindow::alarmsSwitchedOff, &mainWindow_,
                     [this] { mainWindow_.SwitchAlarms(false); });

    QObject::connect(&missedAlarms_, &MissedAlarmsWindow::entryOpened, &editor_, [this](int record) {
        const EntryTable &entries = session_.Store().Entries;
        if (record < 0 || static_cast<std::size_t>(record) >= entries.size())
            return;
        // An entry erased since the list was made has type 0, which the editor does not open.
        editor_.EditEntry({record, entries[static_cast<std::size_t>(record)].ItemType});
    });

    // A view left open would keep the program running with no main window.
    QObject::connect(&mainWindow_, &MainWindow::closed, &mainWindow_, [this] { CloseOtherWindows(); });
}

void Application::CloseOtherWindows()
{
    // Every top-level window, so a window added later goes too. Hidden, not closed: a view's
    // own close selects another view, which would show a window again.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != &mainWindow_ && window->isVisible())
            window->hide();
}

void Application::Show()
{
    mainWindow_.show();
    if (!started_) {
        started_ = true;
        alarms_.ListMissedAlarms();
    }
}

} // namespace tessaryn::app
