#include "editor/date_picker_form.h"

#include "app/toolbar_images.h"
#include "data/ansi_text.h"
#include "data/date_rules.h"
#include "platform/month_grid.h"
#include "platform/qt_dates.h"
#include "platform/services.h"
#include "platform/spin_button.h"
#include "views/view_context.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace tessaryn::editor {

namespace {

constexpr int kClientWidth = 332;
constexpr int kClientHeight = 148;

QString Text(const std::string &ansi) { return QString::fromStdString(AnsiToUtf8(ansi)); }

QLabel *MakeLabel(const QString &text, const char *name, QWidget *parent, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->adjustSize();
    label->move(x, y);
    return label;
}

} // namespace

TSetDateForm *&SetDateForm()
{
    static TSetDateForm *form = nullptr;
    return form;
}

TSetDateForm::TSetDateForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("SetDateForm");
    setWindowTitle("SetDateForm");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kClientWidth, kClientHeight);

    // Made first so that every other control lies above it.
    Bevel2 = new QFrame(this);
    Bevel2->setObjectName("Bevel2");
    Bevel2->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel2->setGeometry(2, 2, kClientWidth - 4, kClientHeight - 4);

    BitBtn5 = new QPushButton("Today", this);
    BitBtn5->setObjectName("BitBtn5");
    BitBtn5->setGeometry(8, 7, 62, 23);
    BitBtn5->setIcon(app::TodayGlyph());
    BitBtn5->setLayoutDirection(Qt::RightToLeft); // the glyph on the right, as in the main window
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });

    SpinYear = new platform::SpinButton(this);
    SpinYear->setObjectName("SpinYear");
    SpinYear->setGeometry(102, 7, 20, 23);
    connect(SpinYear, &platform::SpinButton::upClicked, this, [this] { SpinYearUpClick(); });
    connect(SpinYear, &platform::SpinButton::downClicked, this, [this] { SpinYearDownClick(); });
    Label1 = MakeLabel("Year", "Label1", this, 126, 10);

    SpinMonth = new platform::SpinButton(this);
    SpinMonth->setObjectName("SpinMonth");
    SpinMonth->setGeometry(176, 7, 20, 23);
    connect(SpinMonth, &platform::SpinButton::upClicked, this, [this] { SpinMonthUpClick(); });
    connect(SpinMonth, &platform::SpinButton::downClicked, this, [this] { SpinMonthDownClick(); });
    Label2 = MakeLabel("Month", "Label2", this, 200, 10);

    Calendar1 = new platform::MonthGrid(this);
    Calendar1->setObjectName("Calendar1");
    Calendar1->setGeometry(18, 41, 225, 89);
    Calendar1->ApplyDiaryLook();
    // Not the system's date: today comes from the platform clock like everywhere else.
    Calendar1->SetSelectedDate(platform::TodayDate());
    connect(Calendar1, &platform::MonthGrid::dateChanged, this, [this] { Calendar1Change(); });

    // The same look as the main window's week column, so the two calendars read alike.
    ListWeek = new QListWidget(this);
    ListWeek->setObjectName("ListWeek");
    ListWeek->setGeometry(3, 57, 14, 6 * 12);
    platform::StyleWeekColumn(ListWeek);

    OkBut = new QPushButton("Set Date", this);
    OkBut->setObjectName("OkBut");
    OkBut->setGeometry(250, 40, 75, 25);
    connect(OkBut, &QPushButton::clicked, this, [this] { OkButClick(); });
    CancelBut = new QPushButton("Cancel", this);
    CancelBut->setObjectName("CancelBut");
    CancelBut->setGeometry(250, 80, 75, 25);
    connect(CancelBut, &QPushButton::clicked, this, [this] { CancelButClick(); });

    // The caption keeps its design text until the first change; the column is filled now.
    FillWeekNumbers();
}

TSetDateForm::~TSetDateForm()
{
    if (SetDateForm() == this)
        SetDateForm() = nullptr;
}

void TSetDateForm::SetDate(const QDate &date)
{
    if (!date.isValid())
        return;
    if (date == Calendar1->SelectedDate())
        Calendar1Change(); // the grid reports only real changes
    else
        Calendar1->SetSelectedDate(date);
}

QDate TSetDateForm::Date() const { return Calendar1->SelectedDate(); }

void TSetDateForm::FillWeekNumbers() { platform::FillWeekColumn(ListWeek, Date()); }

void TSetDateForm::Calendar1Change()
{
    setWindowTitle(Text(platform::Platform().locale->FormatDate("mmmm d, yyyy", platform::ToYmd(Date()))));
    FillWeekNumbers();
}

void TSetDateForm::BitBtn5Click() { Calendar1->SetSelectedDate(platform::TodayDate()); }
// QDate holds the day to the length of the new month, so 29 February becomes 28 February in a
// common year and the 31st the last day of a shorter month; the year carries over by itself.
void TSetDateForm::SpinYearUpClick() { Calendar1->SetSelectedDate(Date().addYears(1)); }
void TSetDateForm::SpinYearDownClick() { Calendar1->SetSelectedDate(Date().addYears(-1)); }
void TSetDateForm::SpinMonthUpClick() { Calendar1->SetSelectedDate(Date().addMonths(1)); }
void TSetDateForm::SpinMonthDownClick() { Calendar1->SetSelectedDate(Date().addMonths(-1)); }

void TSetDateForm::showEvent(QShowEvent *event)
{
    // Centred on the screen, not over the window that opens it.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

} // namespace tessaryn::editor
