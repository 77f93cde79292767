#include "views/day_form.h"

#include "app/main_window.h"
#include "data/ansi_text.h"
#include "data/date_rules.h"
#include "data/diary_store.h"
#include "engine/day_listing.h"
#include "platform/arrow_icon.h"
#include "platform/services.h"
#include "views/view_context.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace tessaryn::views {

namespace {

constexpr int kCaptionHeight = 75;
constexpr int kHeadingHeight = 17;

QString Text(const std::string &ansi) { return QString::fromStdString(AnsiToUtf8(ansi)); }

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

// Routes the day listing's lines to the window's three lists.
class DayViewSink : public ListingSink {
public:
    explicit DayViewSink(TDayForm &form) : form_(form) {}
    void AddLine(LineList list, int, std::string line, DayItem item) override
    {
        switch (list) {
        case LineList::DayTimed: form_.DayTimedList->AddLine(std::move(line), std::move(item)); break;
        case LineList::DayUntimed: form_.DayUnTimedList->AddLine(std::move(line), std::move(item)); break;
        case LineList::TodoList: form_.RzTodoList->AddLine(std::move(line), std::move(item)); break;
        default: break;
        }
    }

private:
    TDayForm &form_;
};

void List(std::uint16_t target, const QDate &date, ListingSink &sink)
{
    ListDayEntries(Diary().Entries, target, 0, static_cast<std::uint16_t>(date.day()),
                   static_cast<std::uint16_t>(date.month()), static_cast<std::uint16_t>(date.year()),
                   MakeListContext(), sink);
}

// Sorted like the lists of the windows, and wide enough to scroll over the widest line.
void Finish(EntryList *list)
{
    list->sortItems(Qt::AscendingOrder);
    int widest = 2;
    for (int row = 0; row < list->count(); ++row)
        widest = qMax(widest, list->LineWidth(row));
    list->SetHorizontalExtent(widest);
}

} // namespace

TDayForm *&DayForm()
{
    static TDayForm *form = nullptr;
    return form;
}

TDayForm::TDayForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName("DayForm");
    setWindowTitle("Day View");
    resize(562, 419);
    setMinimumSize(470, 225);
    setMaximumSize(1000, 700);

    QMenu *cancel = menuBar()->addMenu("&Cancel");
    cancel->setObjectName("MemuQuit");
    Exit1 = cancel->addAction("&Close Window", this, &TDayForm::CancelClick);
    Exit1->setObjectName("Exit1");
    QMenu *add = menuBar()->addMenu("&Add Items");
    add->setObjectName("AddItems1");
    AddTimed = add->addAction("Add &Timed Item", this, &TDayForm::AddTimedClick);
    AddTimed->setObjectName("AddTimed");
    AddUntimedItem = add->addAction("Add &Untimed Item", this, &TDayForm::AddUntimedItemClick);
    AddUntimedItem->setObjectName("AddUntimedItem");
    AddToDo1 = add->addAction("Add To&Do", this, &TDayForm::AddToDo1Click);
    AddToDo1->setObjectName("AddToDo1");
    QMenu *options = menuBar()->addMenu("&Options");
    options->setObjectName("Options1");
    ShowTodos1 = options->addAction("Show &Todos");
    ShowTodos1->setObjectName("ShowTodos1");
    ShowTodos1->setCheckable(true);
    connect(ShowTodos1, &QAction::triggered, this, [this] {
        ShowTodos1->setChecked(!ShowTodos1->isChecked()); // the handler toggles
        ShowTodos1Click();
    });
    Find = menuBar()->addAction("&Find");
    Find->setObjectName("Find");
    connect(Find, &QAction::triggered, this, &TDayForm::FindClick);

    MainPanel = new QWidget(this);
    MainPanel->setObjectName("MainPanel");
    setCentralWidget(MainPanel);

    CaptPanel = new QWidget(MainPanel);
    CaptPanel->setObjectName("CaptPanel");
    QFont red16 = font();
    red16.setPixelSize(16);
    auto redLabel = [&](const QString &text, const char *name, int x) {
        auto *label = new QLabel(text, CaptPanel);
        label->setObjectName(name);
        label->setFont(red16);
        label->setStyleSheet("color: red;");
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(x, 7, 40, 20);
        return label;
    };
    WeekNoLab = redLabel("Wk #", "WeekNoLab", 2);
    // As wide as the font draws it, so "Wk #" is never clipped; the number follows it.
    WeekNoLab->setFixedWidth(qMax(37, WeekNoLab->fontMetrics().horizontalAdvance("Wk #") + 4));
    WeeknumCap = redLabel("", "WeeknumCap", WeekNoLab->x() + WeekNoLab->width() + 2);
    WeeknumCap->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    DatePanel = new QWidget(CaptPanel);
    DatePanel->setObjectName("DatePanel");
    DateCap = new QLabel(DatePanel);
    DateCap->setObjectName("DateCap");
    DateCap->setAlignment(Qt::AlignCenter);
    QFont times("Times New Roman");
    times.setStyleHint(QFont::Serif);
    times.setPixelSize(21);
    DateCap->setFont(times);

    Panel3 = new QWidget(CaptPanel);
    Panel3->setObjectName("Panel3");
    Panel3->setAutoFillBackground(true);
    QPalette teal = Panel3->palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    teal.setColor(QPalette::WindowText, Qt::white);
    Panel3->setPalette(teal);
    TodocomboLab = new QLabel("Todo List", Panel3);
    TodocomboLab->setObjectName("TodocomboLab");
    TodoRzCombo = new QComboBox(Panel3);
    TodoRzCombo->setObjectName("TodoRzCombo");
    TodoRzCombo->setEditable(false);
    TodoRzCombo->setFocusPolicy(Qt::ClickFocus);
    connect(TodoRzCombo, &QComboBox::activated, this, [this] { TodoRzComboChange(); });
    CancelBut = new QPushButton("Cancel", Panel3);
    CancelBut->setObjectName("CancelBut");
    CancelBut->setFocusPolicy(Qt::NoFocus);
    connect(CancelBut, &QPushButton::clicked, this, &TDayForm::CancelClick);
    TodayBut = new QPushButton("Today", Panel3);
    TodayBut->setObjectName("TodayBut");
    TodayBut->setFocusPolicy(Qt::NoFocus);
    connect(TodayBut, &QPushButton::clicked, this, &TDayForm::BitBtn5Click);
    SpeedButton1 = new QToolButton(Panel3);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setIcon(platform::ArrowIcon(Qt::LeftArrow, QSize(6, 10)));
    SpeedButton1->setToolTip("Prev. Day [key <- ]");
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton1, &QToolButton::clicked, this, &TDayForm::WeekButtonLClick);
    SpeedButton2 = new QToolButton(Panel3);
    SpeedButton2->setObjectName("SpeedButton2");
    SpeedButton2->setIcon(platform::ArrowIcon(Qt::RightArrow, QSize(6, 10)));
    SpeedButton2->setToolTip("Next Day [key ->]");
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton2, &QToolButton::clicked, this, &TDayForm::WeekButtonRClick);
    Panel1 = new QWidget(CaptPanel);
    Panel1->setObjectName("Panel1");

    ToDoPanel = new QWidget(MainPanel);
    ToDoPanel->setObjectName("ToDoPanel");
    Label4 = Heading("ToDo", "Label4", ToDoPanel);
    RzTodoList = new EntryList(EntryList::Layout::Untimed, ToDoPanel);
    RzTodoList->setObjectName("RzTodoList");
    DayPanel = new QWidget(MainPanel);
    DayPanel->setObjectName("DayPanel");
    Label1 = Heading("Untimed", "Label1", DayPanel);
    DayUnTimedList = new EntryList(EntryList::Layout::Untimed, DayPanel);
    DayUnTimedList->setObjectName("DayUnTimedList");
    Label2 = Heading("Timed", "Label2", DayPanel);
    DayTimedList = new EntryList(EntryList::Layout::Timed, DayPanel);
    DayTimedList->setObjectName("DayTimedList");
    connect(DayTimedList, &EntryList::lineDoubleClicked, this, &TDayForm::DayTimedListClick);
    connect(DayUnTimedList, &EntryList::lineDoubleClicked, this, &TDayForm::DayUntimedListClick);
    connect(RzTodoList, &EntryList::lineDoubleClicked, this, &TDayForm::RzTodoListDblClick);

    // The window sees every key before its controls, and lets it through to them.
    qApp->installEventFilter(this);
    FillTodoNames();
    MainPanelResize();
}

TDayForm::~TDayForm()
{
    if (qApp)
        qApp->removeEventFilter(this);
    if (DayForm() == this)
        DayForm() = nullptr;
}

bool TDayForm::ShowTodosChecked() const { return ShowTodos1->isChecked(); }

int TDayForm::TodoListChoice() const { return TodoRzCombo->currentIndex(); }

void TDayForm::Focus() { DayTimedList->setFocus(); }

void TDayForm::FillTodoNames()
{
    // The to-do list names live in the store; the chooser shows them and keeps its choice.
    const int chosen = qMax(0, TodoRzCombo->currentIndex());
    QStringList names;
    for (const std::string &name : Diary().TodoListNames)
        names << Text(name);
    QStringList shown;
    for (int i = 0; i < TodoRzCombo->count(); ++i)
        shown << TodoRzCombo->itemText(i);
    if (names != shown) {
        TodoRzCombo->clear();
        TodoRzCombo->addItems(names);
    }
    TodoRzCombo->setCurrentIndex(chosen < TodoRzCombo->count() ? chosen : 0);
}

void TDayForm::FillDayView()
{
    const QDate date = app::Form1()->CalendarDate();
    FillTodoNames();
    DayTimedList->Clear();
    DayUnTimedList->Clear();
    RzTodoList->Clear();
    DayViewSink sink(*this);
    List(0, date, sink);
    Finish(DayTimedList);
    Finish(DayUnTimedList);
    WeeknumCap->setText(QString::number(WeekOfYear(ToYmd(date))));
    DateCap->setText(Text(platform::Platform().locale->FormatDate("dddd d mmmm yyyy", ToYmd(date))));
    FillTodoList();
}

void TDayForm::FillTodoList()
{
    RzTodoList->Clear();
    DayViewSink sink(*this);
    List(5000, TodayDate(), sink);
    Finish(RzTodoList);
}

void TDayForm::MoveDays(int days)
{
    app::Form1()->SetCalendarDate(app::Form1()->CalendarDate().addDays(days));
    FillDayView();
}

void TDayForm::BitBtn5Click()
{
    app::Form1()->SetCalendarDate(TodayDate());
    app::Form1()->ShowSelectedView();
    DayTimedList->setFocus();
}

void TDayForm::CancelClick()
{
    if (ReturnToYearView()) {
        ReturnToYearView() = false;
        app::Form1()->SelectView(4);
        return;
    }
    hide();
    app::Form1()->SelectView(0);
}

void TDayForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    CancelClick();
}

void TDayForm::ShowTodos1Click()
{
    ShowTodos1->setChecked(!ShowTodos1->isChecked());
    FillDayView();
}

void TDayForm::AddTimedClick()
{
    if (StartEntry)
        StartEntry(0);
}

void TDayForm::AddUntimedItemClick()
{
    if (StartEntry)
        StartEntry(1);
}

void TDayForm::AddToDo1Click()
{
    if (StartEntry)
        StartEntry(3);
}

void TDayForm::FindClick() { app::Form1()->Find1Click(); }

void TDayForm::OpenLine(EntryList *list, const char *box)
{
    const EntryLineItem *line = list->SelectedLine();
    if (line == nullptr || !OpenEntry)
        return;
    OpenEntry(line->Item, list->row(line), box);
}

bool TDayForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isVisible()) {
        // A key the focused control ignores travels on to its parents; it is handled once, where
        // it arrives first: at the focused control, or at the window when none of its controls
        // has the focus.
        QWidget *first = QApplication::focusWidget();
        if (first == nullptr || first->window() != this)
            first = this;
        if (watched == first) {
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Right: MoveDays(1); break;
            case Qt::Key_Left: MoveDays(-1); break;
            case Qt::Key_F3: app::Form1()->FindDialog1Find(); break;
            case Qt::Key_Space: BitBtn5Click(); break;
            default: break;
            }
        }
    }
    return false; // the key still reaches the focused control
}

void TDayForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    MainPanelResize();
}

void TDayForm::MainPanelResize()
{
    const int W = width();
    const int panelHeight = MainPanel->height() > 0 ? MainPanel->height() : height() - menuBar()->sizeHint().height();
    const int h = W / 2;
    const int w0 = todoPanelWidth_ > 0 ? todoPanelWidth_ : h;

    CaptPanel->setGeometry(0, 0, W, kCaptionHeight);
    Panel1->setGeometry(0, kCaptionHeight - 7, W, 7);
    Panel3->setGeometry(0, kCaptionHeight - 7 - 32, W, 32);
    ToDoPanel->setGeometry(0, kCaptionHeight, h, panelHeight - kCaptionHeight);
    DayPanel->setGeometry(W - h, kCaptionHeight, h, panelHeight - kCaptionHeight);
    todoPanelWidth_ = h;

    // The lists fill what the caption leaves below it.
    Label4->setGeometry(0, 0, h, kHeadingHeight);
    RzTodoList->setGeometry(0, kHeadingHeight, h - 10, qMax(0, panelHeight - kCaptionHeight - kHeadingHeight - 2));
    const int listHeight = qMax(0, DayPanel->height() / 2 - 17);
    Label1->setGeometry(0, 0, h, kHeadingHeight);
    DayUnTimedList->setGeometry(0, kHeadingHeight, h, listHeight);
    Label2->setGeometry(0, kHeadingHeight + listHeight, h, kHeadingHeight);
    DayTimedList->setGeometry(0, 2 * kHeadingHeight + listHeight, h, listHeight);

    CancelBut->setGeometry(h + 5, 5, 65, 22);
    TodayBut->setGeometry(h + 80, 5, 65, 22);
    SpeedButton1->setGeometry(W - 80, 5, 25, 22);
    SpeedButton2->setGeometry(W - 40, 5, 25, 22);

    const int dateWidth = static_cast<int>(std::trunc(W / 1.8)) + 80;
    DatePanel->setGeometry(h - dateWidth / 2, 2, dateWidth, 32);
    DateCap->setGeometry(0, 0, dateWidth, 32);
    QFont dateFont = DateCap->font();
    dateFont.setPointSize(w0 / 65 + 15);
    DateCap->setFont(dateFont);

    TodoRzCombo->setGeometry(ToDoPanel->x() + h / 4, 5, 121, 22);
    // The label ends just before the chooser, however wide the font draws its text.
    const int labelWidth = qMax(48, TodocomboLab->fontMetrics().horizontalAdvance(TodocomboLab->text()) + 4);
    TodocomboLab->setGeometry(TodoRzCombo->x() - qMax(50, labelWidth + 2), 5, labelWidth, 22);

    if (app::Form1() != nullptr)
        app::Form1()->UpdateCaptions(Diary().CurrentFileName);
}

} // namespace tessaryn::views
