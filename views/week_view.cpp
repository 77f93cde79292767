#include "views/week_view.h"

#include "data/date_rules.h"
#include "engine/day_listing.h"
#include "engine/view_targets.h"
#include "platform/ansi_qstring.h"
#include "platform/accessible_names.h"
#include "platform/qt_dates.h"
#include "session/session.h"
#include "views/entry_actions.h"

#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace tessaryn::views {

namespace {

// The window's sizes are those of its outer frame on a desktop whose borders, caption and menu
// bar take 8 pixels of the width and 46 of the height; the main panel gets the rest, so that
// the layout's formulas see the same panel there and here.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 46;
constexpr int kInitialWidth = 650, kInitialHeight = 390;
constexpr int kMinimumWidth = 650, kMinimumHeight = 390;
constexpr int kMaximumWidth = 1000, kMaximumHeight = 720;

constexpr int kNameHeight = 30;
constexpr int kButtonPanelWidth = 209;
constexpr int kButtonPanelHeight = 39;
// The week number takes the title block's last 60 pixels; the centred title keeps as far from
// both edges, and 4 pixels more, so that it never runs into "Wk #".
constexpr int kWeekColumn = 64;

const QColor kTeal(0, 128, 128);
// The classic desktop's inactive-border grey: Qt's palette has no such role.
const QColor kInactiveBorder(192, 192, 192);


void SetTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QLabel *TealLabel(QWidget *parent, const QString &name, int points, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, kTeal);
    label->setPalette(palette);
    SetTextColour(label, colour);
    QFont font("Aerial");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(points);
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The largest point size up to `points` at which every text keeps its ink within `width` x
// `height` (from the top of the line when `fromTop`, else centred). The layout's formulas can
// ask for more than a box holds at the extremes of the window's size limits.
int FittingPointSize(QFont font, int points, const QStringList &texts, int width, int height, bool fromTop = false)
{
    for (; points > 4; --points) {
        font.setPointSize(points);
        const QFontMetrics metrics(font);
        bool fits = true;
        for (const QString &text : texts) {
            const QRect ink = metrics.tightBoundingRect(text);
            const int inkHeight = fromTop ? metrics.ascent() + ink.bottom() + 1 : ink.height();
            fits = fits && metrics.horizontalAdvance(text) <= width && inkHeight <= height;
        }
        if (fits)
            break;
    }
    return points;
}

// Keeps the listing's lines by day, to be sorted before they go into the lists.
class WeekViewSink : public ListedLinesSink {
public:
    void AddLine(const ListedLine &line) override
    {
        const int number = line.Number();
        if (line.List == LineList::WeekDay && number >= 1 && number <= WeekView::kDays)
            Keep(lines[static_cast<std::size_t>(number - 1)], line);
    }

    std::array<ListedLines, WeekView::kDays> lines;
};

} // namespace

WeekView::WeekView(session::Session &session, QWidget *parent) : DiaryViewWindow(session, "weekView", "Week View", parent)
{
    AddMenus();
    mainPanel = new QWidget(this);
    mainPanel->setObjectName("mainPanel");
    setCentralWidget(mainPanel);
    AddTitle();
    AddDays();

    // The panel is what the size limits leave once the menu bar has its height.
    const int menuHeight = menuBar()->sizeHint().height();
    resize(kInitialWidth - kFrameWidth, kInitialHeight - kFrameHeight + menuHeight);
    setMinimumSize(kMinimumWidth - kFrameWidth, kMinimumHeight - kFrameHeight + menuHeight);
    setMaximumSize(kMaximumWidth - kFrameWidth, kMaximumHeight - kFrameHeight + menuHeight);
    mainPanel->resize(kInitialWidth - kFrameWidth, kInitialHeight - kFrameHeight);
    LayoutWeek();
    FinishSetUp();
}

void WeekView::AddMenus()
{
    AddCancelMenu();
    AddAddMenu({"&Add Items", "Add &Timed Item", "Add &Untimed Item"});
    showTodosAction = AddShowTodosAction(AddMenu("&Options", "optionsMenu"), [this] { ToggleShowTodos(); });
    showTodosAction->setChecked(session_.WeekShowTodos());
    AddFindAndEditMenus();
    FillOnDiaryChanges();
    const PrintActions print = AddPrintMenu(*this, {"&Print Week", "printWeekAction", "Pint &Dialog", "Print &Set up"});
    printWeekAction = print.Print;
    printDialogAction = print.Dialog;
    printSetupAction = print.Setup;
}

// The month and year, the week number and the buttons: the block over Monday.
void WeekView::AddTitle()
{
    topPanel = new QWidget(mainPanel);
    topPanel->setObjectName("topPanel");
    dateCaption = new QLabel(topPanel);
    dateCaption->setObjectName("dateCaption");
    dateCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont times("Times New Roman");
    times.setStyleHint(QFont::Serif);
    dateCaption->setFont(times);
    SetTextColour(dateCaption, Qt::black);
    QFont small("MS Sans Serif");
    small.setPixelSize(13);
    weekLabel = new QLabel("Wk #", topPanel);
    weekLabel->setObjectName("weekLabel");
    weekLabel->setFont(small);
    weekLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    SetTextColour(weekLabel, Qt::red);
    weekNumber = new QLabel(topPanel);
    weekNumber->setObjectName("weekNumber");
    small.setBold(true);
    weekNumber->setFont(small);
    weekNumber->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextColour(weekNumber, Qt::red);
    AddButtons();
}

void WeekView::AddButtons()
{
    buttonPanel = new QWidget(topPanel);
    buttonPanel->setObjectName("buttonPanel");
    buttonPanel->setAutoFillBackground(true);
    QPalette teal = buttonPanel->palette();
    teal.setColor(QPalette::Window, kTeal);
    buttonPanel->setPalette(teal);
    buttonPanel->resize(kButtonPanelWidth, kButtonPanelHeight);
    cancelButton = AddCancelButton(buttonPanel);
    cancelButton->setGeometry(8, 9, 64, 25);
    todayButton = AddTodayButton(buttonPanel);
    todayButton->setGeometry(78, 9, 64, 25);
    previousWeekButton = AddStepButton(buttonPanel, -1, "previousWeekButton", "Prev. Week [key <- ]", "Previous week",
                                       "Shows the week before (key Left)");
    previousWeekButton->setGeometry(147, 9, 25, 25);
    nextWeekButton = AddStepButton(buttonPanel, 1, "nextWeekButton", "Next Week  [key ->]", "Next week",
                                   "Shows the week after (key Right)");
    nextWeekButton->setGeometry(177, 9, 25, 25);
    blankPanel = new QWidget(buttonPanel);
    blankPanel->setObjectName("blankPanel");
    blankPanel->setAutoFillBackground(true);
    blankPanel->setGeometry(0, 0, kButtonPanelWidth, kButtonPanelHeight);
    blankPanel->hide();
}

// Each day's list with its name and number beside it.
void WeekView::AddDays()
{
    const QColor highlight = palette().color(QPalette::Highlight);
    for (int i = 0; i < kDays; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const QString n = QString::number(i + 1);
        auto *list = new EntryList(EntryList::Layout::Week, mainPanel);
        list->setObjectName("dayList" + n);
        // Named by its date at every fill.
        list->setAccessibleDescription("The entries of that day; double-click one to edit it");
        list->setFrameShape(QFrame::NoFrame);
        QFont listFont("MS Sans Serif");
        listFont.setPointSize(8);
        list->setFont(listFont);
        connect(list, &EntryList::lineDoubleClicked, this, [this, i] { OpenLine(i); });
        connect(list, &EntryList::tabbedInto, this, [this, i] { SelectDay(i); });
        list->AllowEntryDrags();
        ConnectEntryActions(*list, *this, session_);
        dayLists[at] = list;
        dayNameLabels[at] = TealLabel(mainPanel, "dayNameLabel" + n, 16, Qt::black);
        dayNameLabels[at]->setText(platform::FromAnsi(session_.Locale().ShortDayName(i)));
        dayNumberLabels[at] = TealLabel(mainPanel, "dayNumberLabel" + n, 30, highlight);
        dayNumberLabels[at]->setText("10");
        dayNameLabels[at]->setBuddy(list);
        dayNumberLabels[at]->setBuddy(list);
    }
}

void WeekView::Focus()
{
    const int column = session_.ShownDate().dayOfWeek() - 1;
    if (column >= 0 && column < kDays)
        dayLists[static_cast<std::size_t>(column)]->setFocus();
}

void WeekView::FillWeek()
{
    const QDate shown = session_.ShownDate();
    const QDate monday = shown.addDays(1 - shown.dayOfWeek());
    const QDate sunday = monday.addDays(kDays - 1);
    for (EntryList *list : dayLists)
        list->Clear();

    // One pass over the store for the seven days: it decodes each rule once and leaves out the
    // records that cannot fall in this week.
    const ListContext context = session_.MakeListContext();
    const DayListingPass pass(session_.Store().Entries, session_.Rules(), platform::ToYmd(monday),
                              platform::ToYmd(sunday));
    WeekViewSink sink;
    for (int i = 0; i < kDays; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const QDate date = monday.addDays(i);
        columnDates_[at] = date;
        dayLists[at]->SetDay(date);
        dayNumberLabels[at]->setText(QString::number(date.day()));
        dayLists[at]->setAccessibleName(platform::SpokenDate(session_.Locale(), date));
        // Days the diary cannot hold (before 1970, after 5 June 2149) have nothing to list.
        const std::chrono::year_month_day day = platform::ToYmd(date);
        if (DateToDayNumber(day) != kNoDate)
            pass.List(WeekTarget(day), day, context, sink);
        // Lines in text order, those of equal text in store order. The extent follows the lines
        // as they are drawn.
        dayLists[at]->SetLines(std::move(sink.lines[at]));
    }
    ShowDayColours(shown);
    Focus();

    weekNumber->setText(QString::number(WeekOfYear(platform::ToYmd(monday))));
    // A week within one month is titled "December 2026"; one that spans two "Dec/Jan 2027".
    const LocaleFormat &locale = session_.Locale();
    const std::string first = locale.FormatDate("mmmm yyyy", platform::ToYmd(monday));
    const std::string last = locale.FormatDate("mmmm yyyy", platform::ToYmd(sunday));
    dateCaption->setText(platform::FromAnsi(last == first ? first
                                            : first.substr(0, 3) + "/" +
                                                  locale.FormatDate("mmm yyyy", platform::ToYmd(sunday))));
    PlaceTitle();
}

void WeekView::ShowDayColours(const QDate &selected)
{
    for (int i = 0; i < kDays; ++i) {
        const auto at = static_cast<std::size_t>(i);
        SetTextColour(dayNumberLabels[at], columnDates_[at] == selected ? QColor(Qt::white) : kInactiveBorder);
    }
}

void WeekView::MoveDays(int days)
{
    session_.SetShownDate(session_.ShownDate().addDays(days));
    FillWeek();
}

void WeekView::ToggleShowTodos()
{
    showTodosAction->setChecked(!showTodosAction->isChecked());
    session_.SetWeekShowTodos(showTodosAction->isChecked());
    FillWeek();
}

void WeekView::SelectDay(int column)
{
    if (column < 0 || column >= kDays)
        return;
    const QDate date = columnDates_[static_cast<std::size_t>(column)];
    if (!date.isValid())
        return;
    // The new date is what the add commands use; the week stays as it is.
    session_.SetShownDate(date);
    ShowDayColours(date);
}

void WeekView::OpenLine(int column)
{
    if (column < 0 || column >= kDays)
        return;
    if (const EntryLineItem *line = dayLists[static_cast<std::size_t>(column)]->SelectedLine())
        emit entryOpened({line->Item.EntryIndex, line->Item.EntryType});
}

bool WeekView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == mainPanel) {
        LayoutWeek();
        emit captionsOutdated();
    } else if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < kDays; ++i)
            if (watched == dayLists[static_cast<std::size_t>(i)]->viewport())
                SelectDay(i);
    }
    return DiaryViewWindow::eventFilter(watched, event);
}

void WeekView::LayoutWeek()
{
    const int W = mainPanel->width() - 15;
    const int H = mainPanel->height() - 10;
    const int q = H / 4; // the row height
    const int half = W / 2;
    const int nameWidth = W / 14;
    const int listWidth = half - nameWidth;
    const int listHeight = q - 2;

    QStringList names;
    for (QLabel *label : dayNameLabels)
        names << label->text();
    const int namePoints = FittingPointSize(dayNameLabels[0]->font(), W / 70 + H / 70, names, nameWidth, kNameHeight);
    const int numberPoints =
        FittingPointSize(dayNumberLabels[0]->font(), W / 30 + H / 50, {"30"}, nameWidth, listHeight - kNameHeight);
    for (int i = 0; i < kDays; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const int column = i + 1;
        // Monday to Wednesday take rows 1..3 of the left page, under the title block; Thursday
        // to Sunday rows 0..3 of the right page.
        const bool left = column <= 3;
        const int listLeft = left ? nameWidth + 4 : half + 8 + nameWidth;
        const int listTop = left ? q * column + 6 : q * (column - 4) + 7;
        const int nameLeft = left ? 2 : half + 6;
        dayLists[at]->setGeometry(listLeft, listTop, listWidth, listHeight);
        dayNameLabels[at]->setGeometry(nameLeft, listTop, nameWidth, kNameHeight);
        QFont nameFont = dayNameLabels[at]->font();
        nameFont.setPointSize(namePoints);
        dayNameLabels[at]->setFont(nameFont);
        dayNumberLabels[at]->setGeometry(nameLeft, listTop + kNameHeight, nameWidth, listHeight - kNameHeight);
        QFont numberFont = dayNumberLabels[at]->font();
        numberFont.setPointSize(numberPoints);
        dayNumberLabels[at]->setFont(numberFont);
    }

    // The title block takes row 0 of the left page, as wide and high as a day block.
    topPanel->setGeometry(0, 0, nameWidth + listWidth, listHeight + 4);
    buttonPanel->move(topPanel->width() - buttonPanel->width() - 20, listHeight - 40);
    PlaceTitle();
}

void WeekView::PlaceTitle()
{
    const int listWidth = dayLists[0]->width();
    const int listHeight = dayLists[0]->height();
    const int width = topPanel->width();
    const int top = listHeight / 4 - 14;
    // The title reaches down to the buttons at most, and keeps clear of the week number.
    const int height = qMax(1, buttonPanel->y() - top);
    QFont font = dateCaption->font();
    font.setPointSize(FittingPointSize(font, listWidth / 25 + listHeight / 8 + 1, {dateCaption->text()},
                                       width - 2 * kWeekColumn, height, true));
    dateCaption->setFont(font);
    dateCaption->setGeometry(0, top, width, height);

    // "Wk #" and the number stand on the title's baseline, right of it.
    const int baseline = top + QFontMetrics(font).ascent();
    const QFontMetrics small(weekLabel->font());
    const int labelTop = baseline - small.ascent();
    weekLabel->setGeometry(width - 60, labelTop, 38, small.height());
    weekNumber->setGeometry(width - 20, labelTop, 20, QFontMetrics(weekNumber->font()).height());
}

PrintAppearance WeekView::PrintLook()
{
    return {[this] { blankPanel->show(); }, [this] { blankPanel->hide(); }};
}

std::string WeekView::PrintName() const
{
    int isoYear = 0;
    const int week = session_.ShownDate().weekNumber(&isoYear);
    return QString("week %1-%2").arg(isoYear).arg(week, 2, 10, QChar('0')).toStdString();
}

} // namespace tessaryn::views
