#pragma once
// The day window: the main calendar's date with its untimed and timed entries, and beside them
// the chosen to-do list with every to-do of that list. It moves by days, jumps to today, opens
// the editor on a double-clicked line and starts new entries.

#include "views/entry_list.h"
#include "views/view_window.h"

#include <QMainWindow>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace tessaryn::session {
class Session;
}

namespace tessaryn::views {

class DayView : public QMainWindow, public ViewWindow {
    Q_OBJECT
public:
    explicit DayView(session::Session &session, QWidget *parent = nullptr);
    ~DayView() override;

    // ViewWindow
    QWidget *Window() override { return this; }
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
    void ShowPreviousDay() { MoveDays(-1); }
    void ShowNextDay() { MoveDays(1); }
    void GoToToday();
    void CloseView();
    void TodoListChosen();
    void ToggleShowTodos();
    void AddTimedEntry();
    void AddUntimedEntry();
    void AddTodo();
    void FindText();
    void OpenTimedLine() { OpenLine(timedList, "Timed"); }
    void OpenUntimedLine() { OpenLine(untimedList, "unTimed"); }
    void OpenTodoLine() { OpenLine(todoList, "ToDo"); }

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
    QAction *closeAction, *addTimedAction, *addUntimedAction, *addTodoAction, *showTodosAction, *findAction;

signals:
    // Open the editor on a line's entry: its record, its row, its line type and the list it came
    // from ("Timed", "unTimed", "ToDo").
    void entryOpened(int recordIndex, int row, int lineType, const QString &list);
    // Start a new entry of editor type 0 Timed, 1 Untimed or 3 ToDo.
    void newEntryRequested(int type);
    void findRequested();
    void findNextRequested();
    // The window's width changed, and with it the padding of the captions.
    void captionsOutdated();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OpenLine(EntryList *list, const char *box);
    void FillTodoNames();

    session::Session &session_;
    int todoPanelWidth_ = 0;
};

} // namespace tessaryn::views
