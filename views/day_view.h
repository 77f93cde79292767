#pragma once
// The day window: the main calendar's date with its untimed and timed entries, and beside them
// the chosen to-do list with every to-do of that list. It moves by days, jumps to today, opens
// the editor on a double-clicked line and starts new entries.

#include "views/diary_view_window.h"
#include "views/entry_list.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace tessaryn::views {

class DayView : public DiaryViewWindow {
    Q_OBJECT
public:
    explicit DayView(session::Session &session, QWidget *parent = nullptr);

    // ViewWindow
    void Fill() override { FillDayView(); }
    void Focus() override;
    std::string CaptionTitle() const override { return " Day View"; }

    // Lists the shown date into the timed and untimed lists, and the chosen to-do list.
    void FillDayView();
    void FillTodoList();
    // Moves the shown date by `days` and lists it.
    void MoveDays(int days);
    // Places the panels and lists for the window's width and height.
    void LayOut();

    // What the controls do.
    void Step(int direction) override { MoveDays(direction); }
    void GoToToday() override;
    // Back to the year view when the day was opened from it; otherwise as every view closes.
    void CloseView() override;
    void TodoListChosen();
    void ToggleShowTodos();
    void AddTodo() { emit newEntryRequested(EntryKind::Todo); }
    // Opens the editor on the selected line of `list`; nothing when none is selected.
    void OpenLine(const EntryList *list);

    QWidget *mainPanel;
    QWidget *captionPanel;
    QLabel *weekLabel;
    QLabel *weekNumber;
    QWidget *datePanel;
    QLabel *dateCaption;
    QWidget *buttonStrip;
    QLabel *todoListLabel;
    QComboBox *todoListChooser;
    QPushButton *cancelButton;
    QPushButton *todayButton;
    QToolButton *previousDayButton;
    QToolButton *nextDayButton;
    QWidget *captionEdge;
    QWidget *todoPanel;
    QLabel *todoHeading;
    EntryList *todoList;
    QWidget *dayPanel;
    QLabel *untimedHeading;
    EntryList *untimedList;
    QLabel *timedHeading;
    EntryList *timedList;
    QAction *addTodoAction, *showTodosAction;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void AddMenus();
    void AddCaption();
    void AddButtons();
    void AddLists();
    EntryList *AddList(QWidget *panel, EntryList::Layout layout, const char *name, const QString &spokenName,
                       const QString &description);
    void FillTodoNames();

    int todoPanelWidth_ = 0;
};

} // namespace tessaryn::views
