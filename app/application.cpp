#include "app/application.h"

#include "app/configuration.h"
#include "platform/ini_file.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

namespace tessaryn::app {

Application::Application(session::Services services, std::vector<std::string> arguments, std::string iniPath,
                         Use use)
    : session_(services),
      mainWindow_(session_, std::move(arguments), iniPath),
      occurrences_(session_),
      datePicker_(session_),
      editor_(session_, occurrences_, repeatSave_, repeatErase_, datePicker_, memo_),
      weekView_(session_),
      yearView_(session_),
      monthView_(session_),
      dayView_(session_),
      alarmWindow_(session_),
      missedAlarms_(session_),
      iniPath_(std::move(iniPath)),
      use_(use)
{
    mainWindow_.SetViewWindow(ViewChoice::Month, &monthView_);
    mainWindow_.SetViewWindow(ViewChoice::Day, &dayView_);
    mainWindow_.SetViewWindow(ViewChoice::Week, &weekView_);
    mainWindow_.SetViewWindow(ViewChoice::Year, &yearView_);
    Connect();
    // The windows keep the captions they were made with ("No File", "Day View") until a diary
    // is loaded or saved, the date moves or a view is laid out.
}

void Application::ConnectView(views::DiaryViewWindow &view)
{
    using views::DiaryViewWindow;
    QObject::connect(&view, &DiaryViewWindow::entryOpened, &editor_, &editor::EntryEditor::EditEntry);
    QObject::connect(&view, &DiaryViewWindow::newEntryRequested, &editor_, &editor::EntryEditor::StartNewEntry);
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

    // The timers of the main window drive the alarms: the minute timer scans, the beep timer
    // swings the bell (and beeps); the alarm window's answers switch the timers.
    QObject::connect(&mainWindow_, &MainWindow::minuteTick, &alarmWindow_, [this] { ScanAlarms(); });
    QObject::connect(&mainWindow_, &MainWindow::beepTick, &alarmWindow_, &AlarmWindow::SwapBells);
    QObject::connect(&alarmWindow_, &AlarmWindow::ringing, &mainWindow_, [this] {
        mainWindow_.beepTimer->start();
        mainWindow_.minuteTimer->stop();
    });
    QObject::connect(&alarmWindow_, &AlarmWindow::alarmCancelled, &mainWindow_, [this] {
        mainWindow_.beepTimer->stop();
        mainWindow_.minuteTimer->start();
    });
    QObject::connect(&alarmWindow_, &AlarmWindow::alarmLeftRinging, &mainWindow_,
                     [this] { mainWindow_.minuteTimer->start(); });
    // "All" checks "&Alarm" and clicks it, which unchecks it and stops both timers.
    QObject::connect(&alarmWindow_, &AlarmWindow::alarmsSwitchedOff, &mainWindow_, [this] {
        mainWindow_.alarmAction->setChecked(true);
        mainWindow_.ToggleAlarm();
    });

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
        if (use_ == Use::Interactive)
            ListMissedAlarms();
        else
            mainWindow_.minuteTimer->stop(); // the moment of the last scan stays the user's run's
    }
}

void Application::ScanAlarms()
{
    if (use_ != Use::Interactive)
        return;
    const platform::Moment now = session_.Clock().Now();
    // Remembered before the pass, which may wait on the user for long: alarms after this moment
    // are the next scan's, or the next start's if the program is closed first.
    RememberAlarmScan({now.Day, now.Minutes});
    alarmWindow_.ScanAlarms();
}

void Application::ListMissedAlarms()
{
    // With alarms off nothing would have rung, and a list at every start would only nag.
    if (!mainWindow_.alarmAction->isChecked())
        return;
    const platform::Moment clock = session_.Clock().Now();
    const AlarmMoment now{clock.Day, clock.Minutes};
    platform::IniFile ini(iniPath_);
    if (const std::optional<AlarmMoment> remembered = ReadLastAlarmScan(ini))
        missedAlarms_.ShowAlarms(tessaryn::MissedAlarms(session_.Store().Entries, MissedAlarmsFrom(*remembered, now),
                                                        now, session_.Locale()));
    // These alarms have been shown now; a start soon after this one lists none of them again.
    WriteLastAlarmScan(ini, now);
}

void Application::RememberAlarmScan(AlarmMoment moment)
{
    // The memory is a help, not the diary: a file that cannot be written is not worth a
    // message every thirty seconds, and the next start then lists from an older moment.
    platform::IniFile ini(iniPath_);
    WriteLastAlarmScan(ini, moment);
}

} // namespace tessaryn::app
