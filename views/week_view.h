#pragma once
// The week window: the seven days, Monday to Sunday, of the week that holds the main calendar's
// date, laid out like the two facing pages of a paper week-to-view diary. The left page holds
// the title block (month and year, week number, buttons) and Monday to Wednesday, the right page
// Thursday to Sunday. It moves by weeks, selects a day when a list is pressed, opens the editor
// on a double-clicked line and starts new entries.

#include "views/diary_view_window.h"
#include "views/entry_list.h"
#include "views/window_printing.h"

#include <QDate>

#include <array>

class QLabel;
class QPushButton;
class QToolButton;

namespace tessaryn::views {

class WeekView : public DiaryViewWindow, public PrintableView {
    Q_OBJECT
public:
    static constexpr int kDays = 7;

    explicit WeekView(session::Session &session, QWidget *parent = nullptr);

    // ViewWindow
    void Fill() override { FillWeek(); }
    void Focus() override;
    std::string CaptionTitle() const override { return " Week View"; }

    // PrintableView: the blank panel over the buttons; "week 2026-52" by the ISO week.
    PrintAppearance PrintLook() override;
    std::string PrintName() const override;

    // Lists the week of the shown date: titles, day numbers and the seven lists, in one pass over
    // the store.
    void FillWeek();
    // Places every block for the size of the main panel.
    void LayoutWeek();
    // Moves the shown date by `days` and lists its week.
    void MoveDays(int days);
    // The date column `column` (0 Monday .. 6 Sunday) shows since the last fill.
    QDate ColumnDate(int column) const { return columnDates_[static_cast<std::size_t>(column)]; }

    // What the controls do.
    void Step(int direction) override { MoveDays(7 * direction); }
    void ToggleShowTodos();
    // A mouse button went down in column `column`'s list: its date becomes the shown date,
    // without listing the week again.
    void SelectDay(int column);
    // Opens the editor on the selected line of column `column`'s list; nothing when none is.
    void OpenLine(int column);

    QWidget *mainPanel;
    QWidget *topPanel;
    QLabel *dateCaption;
    QLabel *weekLabel;
    QLabel *weekNumber;
    QWidget *buttonPanel;
    QPushButton *cancelButton;
    QPushButton *todayButton;
    QToolButton *previousWeekButton;
    QToolButton *nextWeekButton;
    QWidget *blankPanel; // covers the buttons while the window is printed
    // Index 0 Monday .. 6 Sunday.
    std::array<EntryList *, kDays> dayLists{};
    std::array<QLabel *, kDays> dayNameLabels{};
    std::array<QLabel *, kDays> dayNumberLabels{};
    QAction *showTodosAction, *printWeekAction, *printDialogAction, *printSetupAction;

protected:
    // Besides the keys: the main panel's size, and a mouse button pressed in a day's list.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddMenus();
    void AddTitle();
    void AddButtons();
    void AddDays();
    void ShowDayColours(const QDate &selected);
    // The title's font and place for its text and the block's size, and the week number beside it.
    void PlaceTitle();

    std::array<QDate, kDays> columnDates_{};
};

} // namespace tessaryn::views
