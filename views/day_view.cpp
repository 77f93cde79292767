#include "views/day_view.h"

#include "data/date_rules.h"
#include "data/diary_store.h"
#include "engine/day_listing.h"
#include "platform/ansi_qstring.h"
#include "platform/accessible_names.h"
#include "platform/qt_dates.h"
#include "session/session.h"
#include "views/entry_actions.h"

#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace tessaryn::views {

namespace {

constexpr int kCaptionHeight = 75;
constexpr int kHeadingHeight = 17;


QLabel *Heading(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 128));
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(13);
    label->setFont(font);
    return label;
}

// Gathers the day listing's lines for the window's three lists.
class DayViewSink : public ListedLinesSink {
public:
    void AddLine(const ListedLine &line) override
    {
        switch (line.List) {
        case LineList::DayTimed: Keep(timed, line); break;
        case LineList::DayUntimed: Keep(untimed, line); break;
        case LineList::TodoList: Keep(todo, line); break;
        default: break;
        }
    }

    ListedLines timed, untimed, todo;
};

void List(const session::Session &session, ListTarget target, const QDate &date, ListingSink &sink)
{
    ListDayEntries(session.Store().Entries, session.Rules(), target, platform::ToYmd(date), session.MakeListContext(),
                   sink);
}

// Sorted like the lists of the windows, and wide enough to scroll over the widest line.
void Finish(EntryList *list, ListedLines lines)
{
    list->SetLines(std::move(lines));
    list->FitExtentToLines();
}

} // namespace

DayView::DayView(session::Session &session, QWidget *parent) : DiaryViewWindow(session, "dayView", "Day View", parent)
{
    resize(562, 419);
    setMinimumSize(470, 225);
    setMaximumSize(1000, 700);
    AddMenus();
    mainPanel = new QWidget(this);
    mainPanel->setObjectName("mainPanel");
    setCentralWidget(mainPanel);
    AddCaption();
    AddLists();
    FillTodoNames();
    LayOut();
    FinishSetUp();
}

void DayView::AddMenus()
{
    AddCancelMenu();
    addTodoAction = AddAction(AddAddMenu({"&Add Items", "Add &Timed Item", "Add &Untimed Item"}), "Add To&Do",
                              "addTodoAction", [this] { AddTodo(); });
    QMenu *options = AddMenu("&Options", "optionsMenu");
    showTodosAction = AddShowTodosAction(options, [this] { ToggleShowTodos(); });
    options->addSeparator();
    const struct {
        const char *Text, *Name;
        Qt::Key Key;
        EntryList *DayView::*List;
    } goTo[] = {{"Go to the T&imed List", "goToTimedAction", Qt::Key_1, &DayView::timedList},
                {"Go to the &Untimed List", "goToUntimedAction", Qt::Key_2, &DayView::untimedList},
                {"Go to the To&Do List", "goToTodoAction", Qt::Key_3, &DayView::todoList}};
    for (const auto &item : goTo) {
        const auto list = item.List;
        AddAction(options, item.Text, item.Name, [this, list] { (this->*list)->setFocus(Qt::ShortcutFocusReason); })
            ->setShortcut(QKeySequence(Qt::CTRL | item.Key));
    }
    AddFindAndEditMenus();
    FillOnDiaryChanges();
}

// The week number on the left, the date in the middle, and the strip of buttons under them.
void DayView::AddCaption()
{
    captionPanel = new QWidget(mainPanel);
    captionPanel->setObjectName("captionPanel");
    QFont red16 = font();
    red16.setPixelSize(16);
    auto redLabel = [&](const QString &text, const char *name, int x) {
        auto *label = new QLabel(text, captionPanel);
        label->setObjectName(name);
        label->setFont(red16);
        label->setStyleSheet("color: red;");
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(x, 7, 40, 20);
        return label;
    };
    weekLabel = redLabel("Wk #", "weekLabel", 2);
    // As wide as the font draws it, so "Wk #" is never clipped; the number follows it.
    weekLabel->setFixedWidth(qMax(37, weekLabel->fontMetrics().horizontalAdvance("Wk #") + 4));
    weekNumber = redLabel("", "weekNumber", weekLabel->x() + weekLabel->width() + 2);
    weekNumber->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    datePanel = new QWidget(captionPanel);
    datePanel->setObjectName("datePanel");
    dateCaption = new QLabel(datePanel);
    dateCaption->setObjectName("dateCaption");
    dateCaption->setAlignment(Qt::AlignCenter);
    dateCaption->setFont(CaptionFont(21));
    AddButtons();
    captionEdge = new QWidget(captionPanel);
    captionEdge->setObjectName("captionEdge");
}

void DayView::AddButtons()
{
    buttonStrip = new QWidget(captionPanel);
    buttonStrip->setObjectName("buttonStrip");
    buttonStrip->setAutoFillBackground(true);
    QPalette teal = buttonStrip->palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    teal.setColor(QPalette::WindowText, Qt::white);
    buttonStrip->setPalette(teal);
    todoListLabel = new QLabel("Todo List", buttonStrip);
    todoListLabel->setObjectName("todoListLabel");
    todoListChooser = new QComboBox(buttonStrip);
    todoListChooser->setObjectName("todoListChooser");
    todoListChooser->setEditable(false);
    // The chooser is the window's one Tab stop: its buttons and lists have none.
    todoListChooser->setFocusPolicy(Qt::StrongFocus);
    connect(todoListChooser, &QComboBox::activated, this, [this] { TodoListChosen(); });
    cancelButton = AddCancelButton(buttonStrip);
    todayButton = AddTodayButton(buttonStrip);
    previousDayButton = AddStepButton(buttonStrip, -1, "previousDayButton", "Prev. Day [key <- ]", "Previous day",
                                      "Shows the day before (key Left)");
    nextDayButton = AddStepButton(buttonStrip, 1, "nextDayButton", "Next Day [key ->]", "Next day",
                                  "Shows the day after (key Right)");
}

// The to-do list on the left; the untimed list over the timed one on the right.
void DayView::AddLists()
{
    todoPanel = new QWidget(mainPanel);
    todoPanel->setObjectName("todoPanel");
    todoHeading = Heading("ToDo", "todoHeading", todoPanel);
    todoList = AddList(todoPanel, EntryList::Layout::Untimed, "todoList", "To-do entries",
                       "The to-do entries of the chosen list; double-click one to edit it");
    dayPanel = new QWidget(mainPanel);
    dayPanel->setObjectName("dayPanel");
    untimedHeading = Heading("Untimed", "untimedHeading", dayPanel);
    untimedList = AddList(dayPanel, EntryList::Layout::Untimed, "untimedList", "Untimed entries",
                          "The untimed entries and anniversaries of the day; double-click one to edit it");
    timedHeading = Heading("Timed", "timedHeading", dayPanel);
    timedList = AddList(dayPanel, EntryList::Layout::Timed, "timedList", "Timed entries",
                        "The day's time slots and their entries; double-click one to edit it");
}

EntryList *DayView::AddList(QWidget *panel, EntryList::Layout layout, const char *name, const QString &spokenName,
                            const QString &description)
{
    auto *list = new EntryList(layout, panel);
    list->setObjectName(name);
    platform::Describe(*list, spokenName, description);
    connect(list, &EntryList::lineDoubleClicked, this, [this, list] { OpenLine(list); });
    ConnectEntryActions(*list, *this, session_);
    // The day's lists are no tab stops here, as the window has always been; Ctrl+1, 2 and 3 (in
    // the Options menu) take the keyboard to them instead.
    list->setFocusPolicy(Qt::ClickFocus);
    return list;
}

void DayView::Focus() { timedList->setFocus(); }

void DayView::FillTodoNames()
{
    // The to-do list names live in the store; the chooser shows them and keeps its choice.
    const int chosen = qMax(0, todoListChooser->currentIndex());
    QStringList names;
    for (const std::string &name : session_.Store().TodoListNames)
        names << platform::FromAnsi(name);
    QStringList shown;
    for (int i = 0; i < todoListChooser->count(); ++i)
        shown << todoListChooser->itemText(i);
    if (names != shown) {
        todoListChooser->clear();
        todoListChooser->addItems(names);
    }
    todoListChooser->setCurrentIndex(chosen < todoListChooser->count() ? chosen : 0);
    session_.SetTodoListChoice(todoListChooser->currentIndex());
}

void DayView::FillDayView()
{
    const QDate date = session_.ShownDate();
    FillTodoNames();
    timedList->Clear();
    untimedList->Clear();
    todoList->Clear();
    for (EntryList *list : {timedList, untimedList, todoList})
        list->SetDay(date);
    DayViewSink sink;
    List(session_, kDayViewTarget, date, sink);
    Finish(timedList, std::move(sink.timed));
    Finish(untimedList, std::move(sink.untimed));
    weekNumber->setText(QString::number(WeekOfYear(platform::ToYmd(date))));
    dateCaption->setText(platform::FromAnsi(session_.Locale().FormatDate("dddd d mmmm yyyy", platform::ToYmd(date))));
    // The day's lists are read by their date, so a screen reader says it as the window opens and
    // at every move to another day (the list with the keyboard is told again as it refills).
    const QString spokenDate = platform::SpokenDate(session_.Locale(), date);
    timedList->setAccessibleName("Timed entries, " + spokenDate);
    untimedList->setAccessibleName("Untimed entries, " + spokenDate);
    FillTodoList();
}

void DayView::FillTodoList()
{
    todoList->Clear();
    DayViewSink sink;
    List(session_, kTodoListTarget, session_.Today(), sink);
    Finish(todoList, std::move(sink.todo));
}

void DayView::TodoListChosen()
{
    session_.SetTodoListChoice(todoListChooser->currentIndex());
    FillTodoList();
}

void DayView::MoveDays(int days)
{
    session_.SetShownDate(session_.ShownDate().addDays(days));
    FillDayView();
}

void DayView::GoToToday()
{
    DiaryViewWindow::GoToToday();
    timedList->setFocus();
}

void DayView::CloseView()
{
    if (session_.ReturnToYearView()) {
        session_.SetReturnToYearView(false);
        session_.SetView(ViewChoice::Year);
        return;
    }
    DiaryViewWindow::CloseView();
}

void DayView::ToggleShowTodos()
{
    showTodosAction->setChecked(!showTodosAction->isChecked());
    session_.SetDayShowTodos(showTodosAction->isChecked());
    FillDayView();
}

void DayView::OpenLine(const EntryList *list)
{
    if (const EntryLineItem *line = list->SelectedLine())
        emit entryOpened({line->Item.EntryIndex, line->Item.EntryType});
}

void DayView::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    LayOut();
}

void DayView::LayOut()
{
    const int W = width();
    const int panelHeight = mainPanel->height() > 0 ? mainPanel->height() : height() - menuBar()->sizeHint().height();
    const int h = W / 2;
    const int w0 = todoPanelWidth_ > 0 ? todoPanelWidth_ : h;

    captionPanel->setGeometry(0, 0, W, kCaptionHeight);
    captionEdge->setGeometry(0, kCaptionHeight - 7, W, 7);
    buttonStrip->setGeometry(0, kCaptionHeight - 7 - 32, W, 32);
    todoPanel->setGeometry(0, kCaptionHeight, h, panelHeight - kCaptionHeight);
    dayPanel->setGeometry(W - h, kCaptionHeight, h, panelHeight - kCaptionHeight);
    todoPanelWidth_ = h;

    // The lists fill what the caption leaves below it.
    todoHeading->setGeometry(0, 0, h, kHeadingHeight);
    todoList->setGeometry(0, kHeadingHeight, h - 10, qMax(0, panelHeight - kCaptionHeight - kHeadingHeight - 2));
    const int listHeight = qMax(0, dayPanel->height() / 2 - 17);
    untimedHeading->setGeometry(0, 0, h, kHeadingHeight);
    untimedList->setGeometry(0, kHeadingHeight, h, listHeight);
    timedHeading->setGeometry(0, kHeadingHeight + listHeight, h, kHeadingHeight);
    timedList->setGeometry(0, 2 * kHeadingHeight + listHeight, h, listHeight);

    cancelButton->setGeometry(h + 5, 5, 65, 22);
    todayButton->setGeometry(h + 80, 5, 65, 22);
    previousDayButton->setGeometry(W - 80, 5, 25, 22);
    nextDayButton->setGeometry(W - 40, 5, 25, 22);

    const int dateWidth = static_cast<int>(std::trunc(W / 1.8)) + 80;
    datePanel->setGeometry(h - dateWidth / 2, 2, dateWidth, 32);
    dateCaption->setGeometry(0, 0, dateWidth, 32);
    QFont dateFont = dateCaption->font();
    dateFont.setPointSize(w0 / 65 + 15);
    dateCaption->setFont(dateFont);

    todoListChooser->setGeometry(todoPanel->x() + h / 4, 5, 121, 22);
    // The label ends just before the chooser, however wide the font draws its text.
    const int labelWidth = qMax(48, todoListLabel->fontMetrics().horizontalAdvance(todoListLabel->text()) + 4);
    todoListLabel->setGeometry(todoListChooser->x() - qMax(50, labelWidth + 2), 5, labelWidth, 22);

    emit captionsOutdated();
}

} // namespace tessaryn::views
