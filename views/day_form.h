#pragma once
// The day window: the main calendar's date with its untimed and timed entries, and beside them
// the chosen to-do list with every to-do of that list. It moves by days, jumps to today, opens
// the editor on a double-clicked line and starts new entries.

#include "app/view_window.h"
#include "views/entry_list.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace tessaryn::views {

class TDayForm : public QMainWindow, public app::ViewWindow {
    Q_OBJECT
public:
    explicit TDayForm(QWidget *parent = nullptr);
    ~TDayForm() override;

    // ViewWindow
    QWidget *Window() override { return this; }
    void Fill() override { FillDayView(); }
    void Focus() override;
    std::string CaptionTitle() const override { return " Day View"; }

    bool ShowTodosChecked() const;
    int TodoListChoice() const;

    void FillDayView();
    void FillTodoList();
    void MoveDays(int days);

    // Handlers, named after their control and event.
    void MainPanelResize();
    void WeekButtonLClick() { MoveDays(-1); }
    void WeekButtonRClick() { MoveDays(1); }
    void BitBtn5Click();
    void CancelClick();
    void TodoRzComboChange() { FillTodoList(); }
    void ShowTodos1Click();
    void AddTimedClick();
    void AddUntimedItemClick();
    void AddToDo1Click();
    void FindClick();
    void DayTimedListClick() { OpenLine(DayTimedList, "Timed"); }
    void DayUntimedListClick() { OpenLine(DayUnTimedList, "unTimed"); }
    void RzTodoListDblClick() { OpenLine(RzTodoList, "ToDo"); }

    // The editor, once it exists: open a line's entry (its DayItem, its row in its list and the
    // list it came from), or start a new entry of editor type 0 Timed, 1 Untimed or 3 ToDo.
    std::function<void(const DayItem &item, int row, const char *box)> OpenEntry;
    std::function<void(int type)> StartEntry;

    QWidget *MainPanel;
    QWidget *CaptPanel;
    QLabel *WeekNoLab;
    QLabel *WeeknumCap;
    QWidget *DatePanel;
    QLabel *DateCap;
    QWidget *Panel3;
    QLabel *TodocomboLab;
    QComboBox *TodoRzCombo;
    QPushButton *CancelBut;
    QPushButton *TodayBut;
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton2;
    QWidget *Panel1;
    QWidget *ToDoPanel;
    QLabel *Label4;
    EntryList *RzTodoList;
    QWidget *DayPanel;
    QLabel *Label1;
    EntryList *DayUnTimedList;
    QLabel *Label2;
    EntryList *DayTimedList;
    QAction *Exit1, *AddTimed, *AddUntimedItem, *AddToDo1, *ShowTodos1, *Find;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OpenLine(EntryList *list, const char *box);
    void FillTodoNames();

    int todoPanelWidth_ = 0;
};

// The one day window, or nullptr before it is made.
TDayForm *&DayForm();

} // namespace tessaryn::views
