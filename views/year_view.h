#pragma once
// The year window: the year planner of the main calendar's year, with a row below it for the
// clicked cell's date and entry, the two add buttons, Cancel and the year arrows. It moves by
// whole years; a click on a mark shows it and moves the calendar to its day, a double-click
// opens its entry, starts a timed entry on an empty cell, or opens the day view on a full day.

#include "views/view_window.h"
#include "views/window_printing.h"
#include "views/year_planner.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tessaryn::session {
class Session;
}

namespace tessaryn::views {

class YearView : public QMainWindow, public ViewWindow, public PrintableView {
    Q_OBJECT
public:
    explicit YearView(session::Session &session, QWidget *parent = nullptr);
    ~YearView() override;

    // ViewWindow
    QWidget *Window() override { return this; }
    void Fill() override { FillYear(); }
    void Focus() override;
    std::string CaptionTitle() const override;

    // PrintableView: white, 20 pixels higher, the title band "Year Planner for  2026" over the
    // bottom row. "year 2026".
    PrintAppearance PrintLook() override;
    std::string PrintName() const override;

    // Builds the planner for the main calendar's year when it holds another year, or when a
    // rebuild was asked for (a diary loaded or made new, an entry added, saved or erased);
    // otherwise only repaints it. Then the captions are brought up to date.
    void FillYear();
    const YearCells &Cells() const { return cells_; }

    // What the controls do.
    void ShowPreviousYear() { MoveYears(-1); }
    void ShowNextYear() { MoveYears(1); }
    void GoToToday();
    void CloseView();
    void AddTimedEntry();
    void AddUntimedEntry();
    void FindText();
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
    QAction *closeAction, *addTimedAction, *addUntimedAction, *printYearAction, *printDialogAction,
        *printSetupAction, *findAction;

signals:
    // Open the editor on a mark's entry: its record, row 0, its type and the list "Timed".
    void entryOpened(int recordIndex, int row, int lineType, const QString &list);
    // Start a new entry of editor type 0 Timed or 1 Untimed on the main calendar's date.
    void newEntryRequested(int type);
    void findRequested();
    void findNextRequested();
    // The year changed, and with it the window's caption.
    void captionsOutdated();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MoveYears(int years);
    void RequestRebuild();

    session::Session &session_;
    YearCells cells_;
};

} // namespace tessaryn::views
