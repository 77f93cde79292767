#include "views/month_view.h"

#include "data/diary_store.h"
#include "engine/day_listing.h"
#include "platform/ansi_qstring.h"
#include "platform/accessible_names.h"
#include "platform/month_grid.h"
#include "platform/qt_dates.h"
#include "session/session.h"
#include "views/entry_actions.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <QRegularExpression>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace tessaryn::views {

namespace {

const QColor kTeal(0, 128, 128);

// The two fixed sizes of the window, in pixels (fonts in points).
struct MonthGeometry {
    int CellWidth;
    int ListHeight;
    int WindowWidth;
    int WindowHeight;
    int CaptionLeft;
    int CaptionTop;
    int WeekFontPoints;
    int WeekTop;
    const char *ListFont;
    int ListFontPoints;

    int RowPitch() const { return ListHeight + 14; }
};

constexpr MonthGeometry kNormal{104, 45, 779, 446, 5, 5, 9, 60, "small fonts", 7};
constexpr MonthGeometry kLarge{124, 55, 913, 506, 28, 8, 11, 72, "Arial", 8};

constexpr int kWeekColumnLines = 4; // a cell row is four lines of the week column high


void SetColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    const QPalette &current = widget->palette();
    QPalette palette = current;
    palette.setColor(role, colour); // in every colour group, so a disabled list keeps it too
    // Set already (the same colours, set as explicitly): every fill sets each cell's colours
    // again, and most stay as they were.
    if (palette == current && palette.resolveMask() == current.resolveMask())
        return;
    widget->setPalette(palette);
}

// Gathers one day's month-cell lines and hands them to the cell's list at once.
class MonthCellSink : public ListedLinesSink {
public:
    void AddLine(const ListedLine &line) override
    {
        if (line.List == LineList::MonthCell)
            Keep(lines_, line);
    }

    void MoveInto(EntryList *list) { list->SetLines(std::exchange(lines_, {})); }

private:
    ListedLines lines_;
};

} // namespace

MonthView::MonthView(session::Session &session, QWidget *parent)
    : DiaryViewWindow(session, "monthView", "Month View", parent)
{
    setFixedSize(792, 419);
    AddMenus();
    AddPanels();
    AddWeekColumn();
    AddCells();
    AddDayHeadings();
    AddTitle();

    // The main window's "Large Fonts" option picks the size.
    connect(&session_, &session::Session::viewOptionsChanged, this, [this] {
        if (session_.LargeFonts() != large_)
            LayoutMonth();
    });
    LayoutMonth();
    FinishSetUp();
}

void MonthView::AddMenus()
{
    AddCancelMenu();
    AddAddMenu({"&Add Item", "&Timed Item", "&Untimed Item"});
    AddFindAndEditMenus();
    FillOnDiaryChanges();
    const PrintActions print =
        AddPrintMenu(*this, {"&Print Month", "printMonthAction", "Print &Dialog", "Print &Setup"});
    printMonthAction = print.Print;
    printDialogAction = print.Dialog;
    printSetupAction = print.Setup;
}

// The group box that holds the grid, under a band that only a printed picture shows.
void MonthView::AddPanels()
{
    auto *client = new QWidget(this);
    client->setObjectName("clientArea");
    setCentralWidget(client);
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    topPanel = new QWidget(client);
    topPanel->setObjectName("topPanel");
    topPanel->setAutoFillBackground(true);
    SetColour(topPanel, QPalette::Window, Qt::white);
    topPanel->setFixedHeight(0);
    column->addWidget(topPanel);
    monthBox = new QGroupBox(client);
    monthBox->setObjectName("monthBox");
    column->addWidget(monthBox, 1);
}

// The red week numbers left of the grid.
void MonthView::AddWeekColumn()
{
    weekLabel = new QLabel("Wk #", monthBox);
    weekLabel->setObjectName("weekLabel");
    QFont weekLabelFont("MS Sans Serif");
    weekLabelFont.setPixelSize(11);
    weekLabel->setFont(weekLabelFont);
    SetColour(weekLabel, QPalette::WindowText, Qt::red);
    weekLabel->adjustSize();
    weekLabel->move(2, 18);
    weekNumbers = new QListWidget(monthBox);
    weekNumbers->setObjectName("weekNumbers");
    platform::Describe(*weekNumbers, "Week numbers", "The week of the year of each row of the month");
    platform::StyleWeekColumn(weekNumbers);
}

// Each cell: its frame, its list and its day number over the list.
void MonthView::AddCells()
{
    const QFont dayFont = [] {
        QFont font("SmallFonts");
        font.setPointSize(10);
        font.setBold(true);
        return font;
    }();
    for (int cell = 1; cell <= kCells; ++cell) {
        const auto i = static_cast<std::size_t>(cell - 1);
        auto *frame = new QFrame(monthBox);
        frame->setObjectName(QString("cellFrame%1").arg(cell));
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(1);
        frame->setAutoFillBackground(true);
        SetColour(frame, QPalette::Window, Qt::white);
        SetColour(frame, QPalette::WindowText, Qt::black);
        platform::MarkAsDecoration(*frame);
        cellFrames[i] = frame;

        auto *list = new EntryList(EntryList::Layout::Plain, monthBox);
        list->setObjectName(QString("cellList%1").arg(cell));
        // Named by its date at every fill.
        list->setAccessibleDescription("The entries of that day; double-click a line to edit it");
        list->setFrameShape(QFrame::NoFrame);
        SetColour(list, QPalette::Text, Qt::black);
        connect(list, &EntryList::lineDoubleClicked, this, [this, cell] { OpenLine(cell); });
        connect(list, &EntryList::tabbedInto, this, [this, cell] { SelectDay(cell); });
        list->AllowEntryDrags();
        ConnectEntryActions(*list, *this, session_);
        cellLists[i] = list;

        auto *label = new QLabel("free", monthBox);
        label->setObjectName(QString("dayLabel%1").arg(cell));
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setAutoFillBackground(true);
        label->setFont(dayFont);
        SetColour(label, QPalette::Window, Qt::white);
        SetColour(label, QPalette::WindowText, palette().color(QPalette::Highlight));
        label->setBuddy(list);
        dayLabels[i] = label;
    }
}

void MonthView::AddDayHeadings()
{
    QFont headingFont("MS Sans Serif");
    headingFont.setPointSize(12);
    headingFont.setBold(true);
    for (int weekday = 0; weekday < 7; ++weekday) {
        auto *heading = new QLabel(platform::FromAnsi(session_.Locale().DayName(weekday)), monthBox);
        heading->setObjectName(QString("dayHeading%1").arg(weekday + 1));
        heading->setAlignment(Qt::AlignCenter);
        heading->setAutoFillBackground(true);
        heading->setFont(headingFont);
        SetColour(heading, QPalette::Window, kTeal);
        SetColour(heading, QPalette::WindowText, Qt::black);
        dayHeadings[static_cast<std::size_t>(weekday)] = heading;
    }
}

// The title and the buttons sit in the sixth row's columns 2..6, which no month needs.
void MonthView::AddTitle()
{
    titlePanel = new QWidget(monthBox);
    titlePanel->setObjectName("titlePanel");
    titlePanel->setAutoFillBackground(true);
    dateCaption = new QLabel(titlePanel);
    dateCaption->setObjectName("dateCaption");
    dateCaption->setAlignment(Qt::AlignCenter);
    dateCaption->setFont(CaptionFont(40));
    SetColour(dateCaption, QPalette::WindowText, Qt::black);

    buttonStrip = new QWidget(titlePanel);
    buttonStrip->setObjectName("buttonStrip");
    buttonStrip->setAutoFillBackground(true);
    SetColour(buttonStrip, QPalette::Window, kTeal);
    cancelButton = AddCancelButton(buttonStrip);
    todayButton = AddTodayButton(buttonStrip);
    previousMonthButton = AddStepButton(buttonStrip, -1, "previousMonthButton", "Pev. Month [key <- ]",
                                        "Previous month", "Shows the month before (key Left)");
    nextMonthButton = AddStepButton(buttonStrip, 1, "nextMonthButton", "Next Month [key ->]", "Next month",
                                    "Shows the month after (key Right)");
}

void MonthView::LayoutMonth()
{
    large_ = session_.LargeFonts();
    const MonthGeometry &g = large_ ? kLarge : kNormal;
    setFixedSize(g.WindowWidth, g.WindowHeight);
    const int W = g.CellWidth;
    const int H = g.ListHeight;
    const int P = g.RowPitch();

    QFont listFont(g.ListFont);
    listFont.setPointSize(g.ListFontPoints);
    for (int cell = 1; cell <= kCells; ++cell) {
        const int column = (cell - 1) % 7;
        const int row = (cell - 1) / 7;
        // Neighbouring frames overlap by a pixel, so the cells share their border lines.
        CellFrame(cell)->setGeometry(32 + W * column, 40 + P * row, W + 1, P + 1);
        CellList(cell)->setGeometry(33 + W * column, 54 + P * row, W - 1, H);
        CellList(cell)->setFont(listFont);
        DayLabel(cell)->setGeometry(33 + W * column, 41 + P * row, W - 2, 13);
    }
    for (int weekday = 0; weekday < 7; ++weekday)
        dayHeadings[static_cast<std::size_t>(weekday)]->setGeometry(32 + W * weekday, 12, W, 24);

    QFont weekFont("Courier New");
    weekFont.setStyleHint(QFont::TypeWriter);
    weekFont.setFixedPitch(true);
    weekFont.setPointSize(g.WeekFontPoints);
    weekNumbers->setFont(weekFont);
    weekNumbers->setGeometry(8, g.WeekTop, 19, 385);

    titlePanel->setGeometry(33 + 2 * W, 5 * P + 41, 5 * W, P);
    dateCaption->setGeometry(g.CaptionLeft, g.CaptionTop, 262, 47);
    // Whole pixels of 2.2 and 2.8 cell widths.
    const int stripWidth = W * 22 / 10;
    buttonStrip->setGeometry(W * 28 / 10, g.CaptionTop, stripWidth, 52);
    cancelButton->setGeometry(10, 10, 75, 30);
    todayButton->setGeometry(88, 10, 75, 30);
    // The arrows keep to the strip's right end, 70 pixels wide.
    previousMonthButton->setGeometry(stripWidth - 70 + 8, 10, 25, 30);
    nextMonthButton->setGeometry(stripWidth - 70 + 36, 10, 25, 30);

    emit captionsOutdated();
}

int MonthView::CellOfDay(int day) const
{
    const QDate shown = session_.ShownDate();
    const QDate first(shown.year(), shown.month(), 1);
    return first.dayOfWeek() - 1 + day;
}

int MonthView::DayInCell(int cell) const
{
    const QDate shown = session_.ShownDate();
    const QDate first(shown.year(), shown.month(), 1);
    const int day = cell - (first.dayOfWeek() - 1);
    return day >= 1 && day <= first.daysInMonth() ? day : 0;
}

void MonthView::FillMonth()
{
    const QDate shown = session_.ShownDate();
    dateCaption->setText(platform::FromAnsi(session_.Locale().FormatDate("mmmm yyyy", platform::ToYmd(shown))));
    platform::FillWeekColumn(weekNumbers, shown, {large_ ? kLarge.RowPitch() : kNormal.RowPitch(), kWeekColumnLines - 1});

    const QDate first(shown.year(), shown.month(), 1);
    const QDate last(shown.year(), shown.month(), first.daysInMonth());
    // One pass over the store serves every day of the month. The month never lists to-dos,
    // whichever view the main window has chosen.
    const DayListingPass pass(session_.Store().Entries, session_.Rules(), platform::ToYmd(first), platform::ToYmd(last));
    ListContext context = session_.MakeListContext();
    context.View = ViewChoice::Month;
    MonthCellSink sink;
    const QColor offMonth = palette().color(QPalette::ToolTipBase);
    for (int cell = 1; cell <= kCells; ++cell) {
        EntryList *list = CellList(cell);
        QLabel *label = DayLabel(cell);
        list->Clear();
        const int day = DayInCell(cell);
        label->setText(day > 0 ? QString::number(day) : QString());
        const QColor colour = day > 0 ? QColor(Qt::white) : offMonth;
        SetColour(label, QPalette::Window, colour);
        SetColour(list, QPalette::Base, colour);
        list->setEnabled(day > 0);
        list->SetDay(day > 0 ? first.addDays(day - 1) : QDate());
        list->setAccessibleName(day > 0 ? platform::SpokenDate(session_.Locale(), first.addDays(day - 1)) : QString("Not in this month"));
        if (day > 0) {
            pass.List({TargetKind::MonthCell, cell}, platform::ToYmd(first.addDays(day - 1)), context, sink);
            sink.MoveInto(list);
        }
    }
    const int shownCell = CellOfDay(shown.day());
    PaintDayLabels(shownCell);
    CellList(shownCell)->setFocus();
}

void MonthView::PaintDayLabels(int redCell)
{
    const QColor highlight = palette().color(QPalette::Highlight);
    for (int cell = 1; cell <= kCells; ++cell)
        SetColour(DayLabel(cell), QPalette::WindowText, cell == redCell ? QColor(Qt::red) : highlight);
}

void MonthView::Focus() { CellList(CellOfDay(session_.ShownDate().day()))->setFocus(); }

void MonthView::MoveMonths(int months)
{
    // QDate keeps the day where the new month has it and takes the month's last day otherwise.
    session_.SetShownDate(session_.ShownDate().addMonths(months));
    FillMonth();
}

void MonthView::GoToToday()
{
    session_.SetShownDate(session_.Today());
    FillMonth();
}

void MonthView::SelectDay(int cell)
{
    const int day = DayInCell(cell);
    if (day == 0)
        return;
    const QDate shown = session_.ShownDate();
    session_.SetShownDate(QDate(shown.year(), shown.month(), day));
    PaintDayLabels(cell);
}

void MonthView::OpenLine(int cell)
{
    const EntryLineItem *line = CellList(cell)->SelectedLine();
    if (line == nullptr)
        return;
    emit entryOpened({line->Item.EntryIndex, line->Item.EntryType});
    // The editor has closed: the calendar stays on the day of the cell the line came from.
    SelectDay(cell);
}

bool MonthView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && isVisible()) {
        for (int cell = 1; cell <= kCells; ++cell)
            if (watched == CellList(cell)->viewport() && CellList(cell)->isEnabled()) {
                SelectDay(cell);
                break;
            }
    }
    return DiaryViewWindow::eventFilter(watched, event);
}

PrintAppearance MonthView::PrintLook()
{
    struct Remembered {
        int Height = 0;
        int TopHeight = 0;
        QFont CaptionFont;
        QRect CaptionGeometry;
        QString WeekSheet;
    };
    auto remembered = std::make_shared<Remembered>();
    auto colours = [this](const QColor &colour) { SetColour(this, QPalette::Window, colour); };
    auto put = [this, remembered, colours] {
        *remembered = {height(), topPanel->height(), dateCaption->font(), dateCaption->geometry(), weekNumbers->styleSheet()};
        colours(Qt::white);
        // The column's look is a style sheet on the button colour: white for the picture.
        QString sheet = remembered->WeekSheet;
        sheet.replace(QRegularExpression("background: [^;]*;"), "background: white;");
        weekNumbers->setStyleSheet(sheet);
        for (QWidget *w : std::initializer_list<QWidget *>{previousMonthButton, nextMonthButton, cancelButton, todayButton,
                                                           buttonStrip})
            w->hide();
        setFixedHeight(remembered->Height + 80);
        topPanel->setFixedHeight(80);
        QFont large = dateCaption->font();
        large.setPointSize(35);
        dateCaption->setFont(large);
        // As high as the large font with its descenders ("y" of "February"), within its panel.
        const int high = QFontMetrics(large).height();
        const QRect was = remembered->CaptionGeometry;
        dateCaption->setGeometry(was.left(), std::max(0, std::min(was.top(), titlePanel->height() - high)), 500, high);
    };
    auto takeOff = [this, remembered, colours] {
        topPanel->setFixedHeight(remembered->TopHeight);
        dateCaption->setFont(remembered->CaptionFont);
        dateCaption->setGeometry(remembered->CaptionGeometry);
        setFixedHeight(remembered->Height);
        colours(QApplication::palette().color(QPalette::Button));
        weekNumbers->setStyleSheet(remembered->WeekSheet);
        for (QWidget *w : std::initializer_list<QWidget *>{previousMonthButton, nextMonthButton, cancelButton, todayButton,
                                                           buttonStrip})
            w->show();
    };
    return {put, takeOff};
}

std::string MonthView::PrintName() const
{
    return session_.ShownDate().toString("'month' yyyy-MM").toStdString();
}

} // namespace tessaryn::views
