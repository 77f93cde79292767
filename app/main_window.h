#pragma once
// The main window: the month calendar with its steppers and week column, the "View by.."
// choice, the tool bar and the menus. Its calendar shows the session's date, the one date
// every view shows; it opens and closes the view windows the composition root gives it.

#include "app/configuration.h"
#include "app/file_commands.h"
#include "app/sync_commands.h"
#include "app/text_search.h"
#include "engine/list_context.h"

#include <QDate>
#include <QMainWindow>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace tessaryn::platform {
class MonthGrid;
class SpinButton;
} // namespace tessaryn::platform

namespace tessaryn::session {
class Session;
}

namespace tessaryn::views {
class ViewWindow;
}

namespace tessaryn::editor {
class MemoWindow;
}

namespace tessaryn::app {

class FindAllWindow;
class FindDialog;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `arguments` are the command-line arguments without the program's name and without the
    // --ini option; the first names the diary to open. `iniPath` is the configuration file;
    // empty when there is nowhere to keep one (said once at the first showing).
    MainWindow(session::Session &session, std::vector<std::string> arguments, std::string iniPath,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    // The view window shown for `choice` (day, week, month or year). A choice with no window
    // shows nothing and cannot be selected.
    void SetViewWindow(ViewChoice choice, views::ViewWindow *view);
    // The memo window a match in a memo is shown in; without one such a match only moves the
    // shown date.
    void SetMemoWindow(editor::MemoWindow *memo) { memoWindow_ = memo; }

    // "View by..": 0 none, 1 day, 2 week, 3 month, 4 year. A choice whose window does not exist
    // is not taken; a change shows the chosen view.
    void SelectView(int index);
    // Hides the views, then shows and fills the chosen one.
    void ShowChosenView();
    // Fills the chosen view again without showing or hiding a window.
    void ShowSelectedView();
    // Hides every view window (while the editor is open).
    void HideViews();
    // The captions of the main window and the view windows, for the file at `path`.
    void UpdateCaptions(const std::string &path);
    // Fills the week column with the week numbers of the calendar's six rows.
    void FillWeekNumbers();

    FileCommands &Files() { return *files_; }
    // File > "Sync", Options > "Sync Settings...", and the open diary's links to its calendar.
    SyncCommands &Sync() { return *sync_; }

    QToolBar *toolBar;
    QToolButton *openButton;
    QToolButton *saveButton;
    QToolButton *saveAsButton;
    QToolButton *linkProgramButton;
    QToolButton *dataProgramButton;
    QWidget *mainPanel;
    QWidget *stepperPanel;
    QPushButton *todayButton;
    platform::SpinButton *monthStepper;
    QLabel *monthLabel;
    platform::SpinButton *yearStepper;
    QLabel *yearLabel;
    platform::MonthGrid *calendar;
    QLabel *weekHeading;
    QListWidget *weekNumbers;
    QGroupBox *viewChoice;
    std::vector<QRadioButton *> viewButtons; // none, day, week, month, year
    FindDialog *findDialog;
    FindAllWindow *findAllWindow;
    QMenu *recentMenu; // File > "Open Recent": one action a diary, latest first

    QAction *openAction, *saveAction, *saveAsAction, *restoreBackupAction, *quitAction;
    QAction *exportCalendarAction, *importCalendarAction, *syncAction, *syncSettingsAction;
    QAction *viewNoneAction, *viewDayAction, *viewWeekAction, *viewMonthAction, *viewYearAction;
    QAction *runLinkAction, *runDataAction, *changeLinkAction, *changeDataAction;
    QAction *findAction, *stayOnTopAction, *alarmAction, *largeFontsAction, *toolBarAction,
        *saveConfigurationAction, *infoAction, *statisticsAction;

    // What the controls do.
    void CalendarDateChanged();
    void CalendarActivated();
    void GoToToday();
    void NextYear();
    void PreviousYear();
    void NextMonth();
    void PreviousMonth();
    void ToggleStayOnTop();
    void ToggleLargeFonts();
    void ToggleToolBar();
    void ToggleSaveConfiguration();
    void ToggleAlarm();
    // Checks or unchecks Options > Alarm and says so (alarmsSwitched).
    void SwitchAlarms(bool on);
    void OpenFind();
    void FindNext();
    // The find window's Find All: every match listed in their window, or "Text not found".
    void FindAll();
    // Shows the entry of `match` on its date; a match in a memo opens the memo window there.
    void GoToMatch(const FindMatch &match);
    // File > "Open Recent" > `path`: a diary that is there is opened through the guard, as Open
    // opens one; for one that is not, the user is asked whether to take it off the list.
    void OpenRecent(const std::string &path);
    // The recent diaries, latest first, as the menu lists them.
    const std::vector<std::string> &RecentDiaries() const { return recentDiaries_; }
    void ShowStatistics();
    // File > Export iCalendar...: the diary to an .ics file, then the mapping report.
    void ExportCalendar();
    // File > Import iCalendar...: reads an .ics file, shows what would be added and skipped,
    // and adds the entries to the open diary when the user agrees; the user saves as usual.
    void ImportCalendar();
    void ShowInfo();
    void RunLinkProgram();
    void RunDataProgram();
    void ChangeLinkProgram();
    void ChangeDataProgram();

    // The first showing: reset the store, load the command-line diary, read the configuration.
    void FirstShow();
    // Writes the configuration when "Save Configuration on Exit" is checked.
    void WriteConfigurationFile();

signals:
    // Options > Alarm was checked (alarms ring) or unchecked (they do not).
    void alarmsSwitched(bool on);
    // The window is closing, the unsaved-changes guard having let it and the configuration
    // written: the program ends with it, so every other window must go too.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildPanel();
    void MoveCalendar(const QDate &date);
    void ShowViewChoice();
    void ReadConfigurationFile();
    // The recent list with `path` on top, or without it; it is written with the configuration.
    void RememberDiary(const std::string &path);
    void ForgetDiary(const std::string &path);
    void FillRecentMenu();
    void PlaceToolBar();
    views::ViewWindow *ViewOf(int index) const;

    session::Session &session_;
    std::vector<std::string> arguments_;
    std::string iniPath_;
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<SyncCommands> sync_;
    std::array<views::ViewWindow *, 5> views_{}; // by "View by.." index; 0 is unused
    bool shown_ = false;
    int heightWithToolBar_ = 0;
    FindPosition findPosition_;
    editor::MemoWindow *memoWindow_ = nullptr;
    std::vector<std::string> recentDiaries_;
    // Bounds read for the day, week, month and year windows, kept for the ones not built yet.
    std::array<WindowBounds, 4> pendingViews_{};
};

} // namespace tessaryn::app
