#pragma once
// The year window: the year planner of the main calendar's year, with a row below it for the
// clicked cell's date and entry, the two add buttons, Cancel and the year arrows. It moves by
// whole years; a click on a mark shows it and moves the calendar to its day, a double-click
// opens its entry, starts a timed entry on an empty cell, or opens the day view on a full day.

#include "views/diary_view_window.h"
#include "views/window_printing.h"
#include "views/year_planner.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tessaryn::views {

class YearView : public DiaryViewWindow, public PrintableView {
    Q_OBJECT
public:
    explicit YearView(session::Session &session, QWidget *parent = nullptr);

    // ViewWindow
    void Fill() override { FillYear(); }
    void Focus() override;
    std::string CaptionTitle() const override;

    // PrintableView: white, 20 pixels higher, the title band "Year Planner for  2026" over the
    // bottom row. "year 2026".
    PrintAppearance PrintLook() override;
    std::string PrintName() const override;

    // Builds the planner for the main calendar's year when it holds another year, or when a
    // rebuild was asked for (a diary loaded or made new, an entry added, saved or erased); then
    // puts its current cell on the calendar's date and brings the captions up to date.
    void FillYear();
    const YearCells &Cells() const { return cells_; }

    // What the controls do.
    void Step(int direction) override { MoveYears(direction); }
    void ShowPreviousYear() { MoveYears(-1); }
    void ShowNextYear() { MoveYears(1); }
    // The planner's current cell was clicked, or double-clicked.
    void ShowClickedCell();
    void OpenClickedCell();

    QWidget *clientArea;
    QWidget *plannerPanel;
    WeekdayHeader *weekdayHeader;
    MonthColumn *monthColumn;
    PlannerGrid *planner;
    QWidget *buttonPanel;
    QLabel *dateLabel;
    QLineEdit *dateField;
    QLabel *entryLabel;
    QLineEdit *entryField;
    QPushButton *addUntimedButton;
    QPushButton *addTimedButton;
    QPushButton *cancelButton;
    QToolButton *previousYearButton;
    QToolButton *nextYearButton;
    QLabel *titleBand; // covers the row below the planner while the window is printed
    QAction *printYearAction, *printDialogAction, *printSetupAction;

protected:
    void changeEvent(QEvent *event) override;
    // Shift+Left and Shift+Right are the planner's: they move its current cell.
    bool StepsWithShift() const override { return false; }

private:
    void AddMenus();
    void AddPlanner();
    void AddButtonRow();
    void AddTitleBand();
    void MoveYears(int years);
    void RequestRebuild();
    // The current cell goes to the calendar's date, and the row below says it once it has said
    // a day.
    void FollowShownDate();
    // The row below says the current cell's date and the text of its mark.
    void ShowCurrentDay();

    YearCells cells_;
};

} // namespace tessaryn::views
