#pragma once
// The main window: the month calendar with its steppers and week column, the "View by.."
// choice, the tool bar and the menus. Its calendar date is the one date every view shows.

#include "app/configuration.h"
#include "app/file_commands.h"
#include "app/text_search.h"

#include <QDate>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolBar;
class QToolButton;

namespace tessaryn::platform {
class MonthGrid;
class SpinButton;
} // namespace tessaryn::platform

namespace tessaryn::app {

class TFindDialog;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // `arguments` are the command-line arguments without the program's name and without the
    // --ini option; the first names the diary to open. `iniPath` is the configuration file.
    TForm1(std::vector<std::string> arguments, std::string iniPath, QWidget *parent = nullptr);
    ~TForm1() override;

    // The calendar's date.
    QDate CalendarDate() const;
    void SetCalendarDate(const QDate &date);

    // "View by..": 0 none, 1 day, 2 week, 3 month, 4 year.
    int ViewIndex() const;
    // Sets the choice; a change shows the chosen view (the views call it with 0 when closed).
    void SelectView(int index);
    // Hides the views, then shows and fills the chosen one.
    void ShowChosenView();
    // Fills the chosen view again without showing or hiding a window.
    void ShowSelectedView();
    // The captions of the main window and the view windows, for the file at `path`.
    void UpdateCaptions(const std::string &path);
    // Fills the week column with the week numbers of the calendar's six rows.
    void FillWeekNumbers();

    FileCommands &Files() { return *files_; }
    // Run on every tick of the minute timer: the alarm scan, once the alarm window exists.
    std::function<void()> AlarmScan;
    // Run when a loaded diary replaces the store: the year planner's cache is dropped.
    std::function<void()> DiaryReplaced;
    // Run on every tick of the beep timer before the beep: the alarm window swaps its bells.
    std::function<void()> BellTick;
    // Run when "Large Fonts (Month View)" changes: the month view applies its size.
    std::function<void()> LargeFontsChanged;

    // Controls, under the names the diary's windows have always used.
    QToolBar *ToolBar1;
    QToolButton *OpenToolButton;
    QToolButton *SaveToolButton;
    QToolButton *ToolButton1;
    QToolButton *ToolButton2;
    QToolButton *ToolButton3;
    QWidget *MainPanel;
    QWidget *Panel1;
    QPushButton *BitBtn5;
    platform::SpinButton *SpinMonth;
    QLabel *Label2;
    platform::SpinButton *SpinYear;
    QLabel *Label1;
    platform::MonthGrid *Calendar1;
    QLabel *Label3;
    QListWidget *ListWeek;
    QGroupBox *ViewRadioGroup;
    std::vector<QRadioButton *> ViewButtons;
    QTimer *MinuteTimer;
    QTimer *BeepTimer;
    TFindDialog *FindDialog1;

    QAction *openFile, *Save1, *SaveAs1, *Quit1;
    QAction *None1, *Day1, *Week1, *Month1, *Year1;
    QAction *RunlinkMen, *RunDataMen, *ChangeLinkProgMenu, *ChangeDataProgMenu;
    QAction *Find1, *Stayontop1, *Alarm1, *LargeFonts1, *ToolBarMenu, *SaveConfigMenu, *Info1, *Stats1;

    // Handlers, named after their control and event.
    void Calendar1Change();
    void showday();
    void BitBtn5Click();
    void SpinYearUpClick();
    void SpinYearDownClick();
    void SpinMonthUpClick();
    void SpinMonthDownClick();
    void Stayontop1Click();
    void LargeFonts1Click();
    void ToolBarMenuClick();
    void SaveConfigMenuClick();
    void Alarm1Click();
    void MinuteTimerTimer();
    void BeepTimerTimer();
    void Find1Click();
    void FindDialog1Find();
    void Stats1Click();
    void Info1Click();
    void RunLinkClick();
    void RunDataClick();
    void ChangeLinkProgClick();
    void ChangeDataProgClick();

    // The first showing: reset the store, load the command-line diary, read the configuration.
    void FirstShow();
    // Writes the configuration when "Save Configuration on Exit" is checked.
    void WriteConfigurationFile();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildPanel();
    void MoveCalendar(const QDate &date);
    void ReadConfigurationFile();
    void PlaceToolBar();

    std::vector<std::string> arguments_;
    std::string iniPath_;
    std::unique_ptr<FileCommands> files_;
    bool shown_ = false;
    int heightWithToolBar_ = 0;
    int viewIndex_ = 0;
    int findPosition_ = 0;
    // Bounds read for the day, week, month and year windows, kept for the ones not built yet.
    std::array<WindowBounds, 4> pendingViews_{};
};

// The one main window of the program.
TForm1 *&Form1();

} // namespace tessaryn::app
