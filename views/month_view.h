#pragma once
// The month window: the main calendar's month as a grid of framed day cells, Monday to Sunday in
// up to six week rows, each cell with its day number and that day's entries as plain lines, and
// the ISO week numbers in a red column on the left. It moves by months, jumps to today, selects
// the day whose cell is pressed, opens the editor on a double-clicked line and starts new
// entries. Two fixed sizes, normal and large, follow the session's "Large Fonts" option.

#include "views/diary_view_window.h"
#include "views/entry_list.h"
#include "views/window_printing.h"

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tessaryn::views {

class MonthView : public DiaryViewWindow, public PrintableView {
    Q_OBJECT
public:
    static constexpr int kCells = 37; // numbered 1..37 row by row from the first row's Monday

    explicit MonthView(session::Session &session, QWidget *parent = nullptr);

    // ViewWindow
    void Fill() override { FillMonth(); }
    void Focus() override;
    std::string CaptionTitle() const override { return " Month View"; }

    // PrintableView: white, the buttons hidden, an 80-pixel band above the grid, the title at
    // 35 pt; the window 80 pixels higher for the picture. "month 2026-12".
    PrintAppearance PrintLook() override;
    std::string PrintName() const override;

    // Lists the month of the shown date into the cells, one pass over the store for the whole
    // month; the shown day's number turns red and its list takes the focus.
    void FillMonth();
    // Sizes the window and places the cells for the session's normal or large setting.
    void LayoutMonth();
    // The shown date one month on or back, the day kept or cut to the new month's last day.
    void MoveMonths(int months);

    // The cell (1..37) of a day of the shown month, and back: the day in a cell, 0 for a cell
    // outside the month.
    int CellOfDay(int day) const;
    int DayInCell(int cell) const;
    EntryList *CellList(int cell) const { return cellLists[static_cast<std::size_t>(cell - 1)]; }
    QLabel *DayLabel(int cell) const { return dayLabels[static_cast<std::size_t>(cell - 1)]; }
    QFrame *CellFrame(int cell) const { return cellFrames[static_cast<std::size_t>(cell - 1)]; }

    // What the controls do.
    void Step(int direction) override { MoveMonths(direction); }
    // Moves the session's date to today and lists its month at once.
    void GoToToday() override;
    // Makes the day in `cell` the shown date without listing the month again.
    void SelectDay(int cell);
    // Opens the editor on the selected line of `cell`'s list; nothing when none is selected.
    void OpenLine(int cell);

    QWidget *topPanel;
    QGroupBox *monthBox;
    QLabel *weekLabel;
    QListWidget *weekNumbers;
    std::array<QLabel *, 7> dayHeadings{}; // Monday .. Sunday
    std::array<QFrame *, kCells> cellFrames{};
    std::array<EntryList *, kCells> cellLists{};
    std::array<QLabel *, kCells> dayLabels{};
    QWidget *titlePanel;
    QLabel *dateCaption;
    QWidget *buttonStrip;
    QPushButton *cancelButton;
    QPushButton *todayButton;
    QToolButton *previousMonthButton;
    QToolButton *nextMonthButton;
    QAction *printMonthAction, *printDialogAction, *printSetupAction;

protected:
    // Besides the keys: a mouse button pressed in a cell, seen before the cell's list sees it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddMenus();
    void AddPanels();
    void AddWeekColumn();
    void AddCells();
    void AddDayHeadings();
    void AddTitle();
    void PaintDayLabels(int redCell);

    bool large_ = false; // the setting the cells are laid out for
};

} // namespace tessaryn::views
