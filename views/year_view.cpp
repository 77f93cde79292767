#include "views/year_view.h"

#include <memory>

#include "data/diary_store.h"
#include "platform/ansi_qstring.h"
#include "platform/accessible_names.h"
#include "platform/arrow_icon.h"
#include "platform/busy_cursor.h"
#include "platform/qt_dates.h"
#include "session/session.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace tessaryn::views {

namespace {

constexpr int kClientWidth = 784;
constexpr int kClientHeight = 510;
constexpr int kButtonPanelHeight = 30;
constexpr int kPlannerPanelHeight = kClientHeight - kButtonPanelHeight;
// The planner panel's frame: a one-pixel border, a raised bevel of two and two pixels of space.
constexpr int kPanelInset = 5;
constexpr int kHeaderHeight = 38;
constexpr int kMonthColumnWidth = 35;

const QColor kTeal(0, 128, 128);


// The panel that holds the three grids, with its border and raised bevel.
class BevelPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect outer = rect();
        p.fillRect(outer, palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(outer.adjusted(0, 0, -1, -1));
        for (int i = 1; i <= 2; ++i) {
            const QRect r = outer.adjusted(i, i, -i - 1, -i - 1);
            p.setPen(palette().color(QPalette::Light));
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(palette().color(QPalette::Dark));
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        }
    }
};

// The glyphs of the two add buttons: a clock and a sheet, each with a green plus.
QIcon AddGlyph(bool timed)
{
    QPixmap pixmap = platform::Canvas(QSize(16, 16));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    if (timed) {
        p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
        p.drawLine(QPointF(7, 7), QPointF(7, 3.5));
        p.drawLine(QPointF(7, 7), QPointF(9.5, 8));
    } else {
        p.drawRect(QRectF(2.5, 1.5, 9, 12));
        for (qreal y : {4.5, 7.0, 9.5})
            p.drawLine(QPointF(4.5, y), QPointF(9.5, y));
    }
    p.setPen(QPen(QColor(0, 140, 0), 2.2));
    p.drawLine(QPointF(12, 9), QPointF(12, 15));
    p.drawLine(QPointF(9, 12), QPointF(15, 12));
    p.end();
    return QIcon(pixmap);
}

} // namespace

YearView::YearView(session::Session &session, QWidget *parent) : DiaryViewWindow(session, "yearView", "Year View", parent)
{
    AddMenus();
    clientArea = new QWidget(this);
    clientArea->setObjectName("clientArea");
    clientArea->setFixedSize(kClientWidth, kClientHeight);
    clientArea->setFont(CaptionFont(13));
    setCentralWidget(clientArea);
    AddPlanner();
    AddButtonRow();
    AddTitleBand();
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());

    // A new diary, a loaded one and every stored or erased entry ask for a rebuild: the marks
    // name records by their index, so a planner built before would open the wrong one.
    connect(&session_, &session::Session::storeReplaced, this, &YearView::RequestRebuild);
    connect(&session_, &session::Session::entriesChanged, this, &YearView::RequestRebuild);
    // The current cell and the red number band follow the calendar's date, wherever it was
    // moved; moved into another year while the planner is up, the planner follows it there, so
    // that it always shows the year its caption names.
    connect(&session_, &session::Session::shownDateChanged, this, [this](const QDate &date) {
        if (isVisible() && date.year() != cells_.YearShown())
            FillYear();
        else
            FollowShownDate();
    });
    FinishSetUp();
}

void YearView::AddMenus()
{
    AddCancelMenu();
    AddAddMenu({"&Add Item", "&Timed Item", "&Untimed Item"});
    const PrintActions print = AddPrintMenu(*this, {"&Print Year", "printYearAction", "Print &Dialog", "Print &Setup"});
    printYearAction = print.Print;
    printDialogAction = print.Dialog;
    printSetupAction = print.Setup;
    AddFindAndEditMenus();
}

// The weekday header over the planner, the month names left of it, in their bevelled panel.
void YearView::AddPlanner()
{
    plannerPanel = new BevelPanel(clientArea);
    plannerPanel->setObjectName("plannerPanel");
    plannerPanel->setGeometry(0, 0, kClientWidth, kPlannerPanelHeight);
    const int innerWidth = kClientWidth - 2 * kPanelInset;
    const int innerHeight = kPlannerPanelHeight - 2 * kPanelInset;
    weekdayHeader = new WeekdayHeader(session_.Locale(), plannerPanel);
    weekdayHeader->setObjectName("weekdayHeader");
    weekdayHeader->setGeometry(kPanelInset, kPanelInset, innerWidth, kHeaderHeight);
    monthColumn = new MonthColumn(session_.Locale(), plannerPanel);
    monthColumn->setObjectName("monthColumn");
    monthColumn->setGeometry(kPanelInset, kPanelInset + kHeaderHeight, kMonthColumnWidth, innerHeight - kHeaderHeight);
    planner = new PlannerGrid(session_, cells_, plannerPanel);
    planner->setObjectName("planner");
    platform::Describe(*planner, "Year planner", "Every day of the year, month by month; entries are marked in colour; double-click a day to show it");
    planner->setGeometry(kPanelInset + kMonthColumnWidth, kPanelInset + kHeaderHeight, innerWidth - kMonthColumnWidth,
                         innerHeight - kHeaderHeight);
    connect(planner, &PlannerGrid::cellClicked, this, &YearView::ShowClickedCell);
    connect(planner, &PlannerGrid::dayRequested, this, [this](const QDate &date) {
        session_.SetShownDate(date);
        ShowCurrentDay();
    });
    connect(planner, &PlannerGrid::cellDoubleClicked, this, &YearView::OpenClickedCell);
    connect(planner, &PlannerGrid::entryDropped, this,
            [this](const session::EntryMove &move) { emit entryMoveRequested(move); });
}

// The row below the planner: the clicked cell's date and entry, and the buttons.
void YearView::AddButtonRow()
{
    buttonPanel = new QWidget(clientArea);
    buttonPanel->setObjectName("buttonPanel");
    buttonPanel->setGeometry(0, kPlannerPanelHeight, kClientWidth, kButtonPanelHeight);
    buttonPanel->setAutoFillBackground(true);
    QPalette teal = buttonPanel->palette();
    teal.setColor(QPalette::Window, kTeal);
    buttonPanel->setPalette(teal);
    auto label = [this](const QString &text, const char *name, int x) {
        auto *l = new QLabel(text, buttonPanel);
        l->setObjectName(name);
        l->adjustSize();
        l->move(x, 8);
        return l;
    };
    auto field = [this](const char *name, QRect geometry) {
        auto *f = new QLineEdit(buttonPanel);
        f->setObjectName(name);
        f->setReadOnly(true);
        f->setGeometry(geometry);
        return f;
    };
    dateLabel = label("Date", "dateLabel", 8);
    dateField = field("dateField", QRect(36, 5, 81, 23));
    entryLabel = label("Entry", "entryLabel", 128);
    entryField = field("entryField", QRect(160, 5, 257, 23));
    auto addButton = [this](const QString &text, const char *name, QRect geometry, bool timed) {
        auto *b = new QPushButton(text, buttonPanel);
        b->setObjectName(name);
        b->setGeometry(geometry);
        b->setIcon(AddGlyph(timed));
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, timed ? &YearView::AddTimedEntry : &YearView::AddUntimedEntry);
        return b;
    };
    addUntimedButton = addButton("Add Untimed", "addUntimedButton", QRect(424, 6, 105, 22), false);
    addTimedButton = addButton("Add Timed", "addTimedButton", QRect(536, 6, 105, 22), true);
    cancelButton = AddCancelButton(buttonPanel);
    cancelButton->setGeometry(648, 6, 64, 22);
    previousYearButton = AddStepButton(buttonPanel, -1, "previousYearButton", "Pev. Year [key <- ]", "Previous year",
                                       "Pev. Year [key <- ]");
    previousYearButton->setGeometry(723, 6, 25, 22);
    nextYearButton = AddStepButton(buttonPanel, 1, "nextYearButton", "Next Year [key ->]", "Next year",
                                   "Next Year [key ->]");
    nextYearButton->setGeometry(755, 6, 25, 22);
}

// The band over the row below the planner that a printed picture shows in its place.
void YearView::AddTitleBand()
{
    titleBand = new QLabel(buttonPanel);
    titleBand->setObjectName("titleBand");
    titleBand->setGeometry(0, 0, kClientWidth, kButtonPanelHeight);
    titleBand->setAlignment(Qt::AlignCenter);
    titleBand->setAutoFillBackground(true);
    QPalette band = titleBand->palette();
    band.setColor(QPalette::Window, kTeal);
    band.setColor(QPalette::WindowText, Qt::white);
    titleBand->setPalette(band);
    titleBand->setFont(CaptionFont(37));
    titleBand->hide();
}

void YearView::Focus() { planner->setFocus(); }

std::string YearView::CaptionTitle() const
{
    return " Year View for " + std::to_string(session_.ShownDate().year());
}

void YearView::FillYear()
{
    const QDate shown = session_.ShownDate();
    if (cells_.YearShown() != shown.year()) {
        platform::BusyCursor busy;
        if (cells_.Fill(shown.year(), session_.Store().Entries, session_.Rules(), session_.MakeListContext()))
            planner->CellsRebuilt();
    }
    FollowShownDate();
    emit captionsOutdated();
}

void YearView::FollowShownDate()
{
    planner->ShowDay(session_.ShownDate());
    planner->update();
    // Once a day was chosen here, the row below says the calendar's day, wherever it went.
    if (!dateField->text().isEmpty())
        ShowCurrentDay();
}

void YearView::RequestRebuild()
{
    cells_.Invalidate();
    if (isVisible())
        FillYear();
}

void YearView::MoveYears(int years)
{
    // QDate keeps month and day, and makes 29 February the 28th in a year without it.
    session_.SetShownDate(session_.ShownDate().addYears(years));
    FillYear();
}

void YearView::ShowClickedCell()
{
    const QPoint cell = planner->CurrentCell();
    const QDate date = cells_.Date(cell.x(), cell.y());
    if (!date.isValid())
        return;
    session_.SetShownDate(date);
    ShowCurrentDay();
}

void YearView::ShowCurrentDay()
{
    const QPoint cell = planner->CurrentCell();
    const QDate date = cells_.Date(cell.x(), cell.y());
    if (!date.isValid())
        return;
    dateField->setText(platform::FromAnsi(session_.Locale().FormatDate("mmm dd yyyy", platform::ToYmd(date))));
    // The mark less its symbol and duration characters: the entry's text.
    const std::string &text = cells_.Text(cell.x(), cell.y());
    entryField->setText(text.size() > 2 ? platform::FromAnsi(text.substr(2)) : QString());
}

void YearView::OpenClickedCell()
{
    const QPoint cell = planner->CurrentCell();
    if (!cells_.Date(cell.x(), cell.y()).isValid())
        return;
    if (cells_.Text(cell.x(), cell.y()) == "#") {
        // The click before has moved the calendar to this day; its day view lists them all,
        // and closing it comes back here.
        session_.SetReturnToYearView(true);
        CloseView();
        session_.SetView(ViewChoice::Day);
        return;
    }
    session_.SetReturnToYearView(false);
    const std::int64_t record = cells_.Entry(cell.x(), cell.y());
    if (record < 0) {
        AddTimedEntry();
        return;
    }
    const EntryTable &entries = session_.Store().Entries;
    const std::uint8_t type =
        static_cast<std::size_t>(record) < entries.size() ? entries[static_cast<std::size_t>(record)].ItemType : 0;
    emit entryOpened({static_cast<int>(record), type});
}

void YearView::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Coming back to the window repaints the planner: today may have moved on meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        planner->update();
}

PrintAppearance YearView::PrintLook()
{
    auto clientHeight = std::make_shared<int>(0);
    auto colour = [this](const QColor &c) {
        QPalette palette = clientArea->palette();
        palette.setColor(QPalette::Window, c);
        clientArea->setPalette(palette);
        clientArea->setAutoFillBackground(true);
    };
    auto put = [this, clientHeight, colour] {
        *clientHeight = clientArea->height();
        colour(Qt::white);
        setFixedHeight(height() + 20);
        clientArea->setFixedHeight(*clientHeight + 20);
        titleBand->setText(QString("Year Planner for  %1").arg(session_.ShownDate().year()));
        titleBand->show();
        titleBand->raise();
    };
    auto takeOff = [this, clientHeight, colour] {
        colour(QApplication::palette().color(QPalette::Button));
        titleBand->hide();
        clientArea->setFixedHeight(*clientHeight);
        setFixedHeight(height() - 20);
    };
    return {put, takeOff};
}

std::string YearView::PrintName() const { return "year " + std::to_string(session_.ShownDate().year()); }

} // namespace tessaryn::views
