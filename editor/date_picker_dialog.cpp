#include "editor/date_picker_dialog.h"

#include "data/date_rules.h"
#include "data/diary_types.h"
#include "platform/ansi_qstring.h"
#include "platform/accessible_names.h"
#include "platform/month_grid.h"
#include "platform/qt_dates.h"
#include "platform/arrow_icon.h"
#include "platform/spin_button.h"
#include "session/session.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace tessaryn::editor {

namespace {

constexpr int kClientWidth = 332;
constexpr int kClientHeight = 148;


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

DatePickerDialog::DatePickerDialog(session::Session &session, QWidget *parent) : QDialog(parent), session_(session)
{
    setObjectName("datePicker");
    setWindowTitle("SetDateForm");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kClientWidth, kClientHeight);

    // Made first so that every other control lies above it.
    bevel = new QFrame(this);
    bevel->setObjectName("bevel");
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    platform::MarkAsDecoration(*bevel);
    bevel->setGeometry(2, 2, kClientWidth - 4, kClientHeight - 4);

    todayButton = new QPushButton("Today", this);
    todayButton->setObjectName("todayButton");
    todayButton->setGeometry(8, 7, 62, 23);
    todayButton->setIcon(platform::TodayGlyph());
    todayButton->setLayoutDirection(Qt::RightToLeft); // the glyph on the right, as in the main window
    todayButton->setAutoDefault(false);
    connect(todayButton, &QPushButton::clicked, this, [this] { GoToToday(); });

    yearStepper = new platform::SpinButton(this);
    yearStepper->setObjectName("yearStepper");
    yearStepper->setGeometry(102, 7, 20, 23);
    platform::Describe(*yearStepper, "Year", "Shows the next or the previous year");
    connect(yearStepper, &platform::SpinButton::upClicked, this, [this] { NextYear(); });
    connect(yearStepper, &platform::SpinButton::downClicked, this, [this] { PreviousYear(); });
    yearLabel = MakeLabel("Year", "yearLabel", this, 126, 10);

    monthStepper = new platform::SpinButton(this);
    monthStepper->setObjectName("monthStepper");
    monthStepper->setGeometry(176, 7, 20, 23);
    platform::Describe(*monthStepper, "Month", "Shows the next or the previous month");
    connect(monthStepper, &platform::SpinButton::upClicked, this, [this] { NextMonth(); });
    connect(monthStepper, &platform::SpinButton::downClicked, this, [this] { PreviousMonth(); });
    monthLabel = MakeLabel("Month", "monthLabel", this, 200, 10);

    calendar = new platform::MonthGrid(session_.Today(), this);
    calendar->setObjectName("calendar");
    calendar->setGeometry(18, 41, 225, 89);
    platform::Describe(*calendar, "Calendar", "The month of the chosen date; choose a day");
    calendar->ApplyDiaryLook(session_.Locale());
    connect(calendar, &platform::MonthGrid::dateChanged, this, [this] { DateChanged(); });

    // The same look as the main window's week column, so the two calendars read alike.
    weekNumbers = new QListWidget(this);
    weekNumbers->setObjectName("weekNumbers");
    weekNumbers->setGeometry(3, 57, 14, 6 * 12);
    platform::Describe(*weekNumbers, "Week numbers", "The week of the year of each row of the calendar");
    platform::StyleWeekColumn(weekNumbers);

    setDateButton = new QPushButton("Set Date", this);
    setDateButton->setObjectName("setDateButton");
    setDateButton->setGeometry(250, 40, 75, 25);
    // Enter sets the date wherever the focus is; Escape cancels (QDialog's own key).
    setDateButton->setDefault(true);
    connect(setDateButton, &QPushButton::clicked, this, [this] { Confirm(); });
    cancelButton = new QPushButton("Cancel", this);
    cancelButton->setObjectName("cancelButton");
    cancelButton->setGeometry(250, 80, 75, 25);
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, [this] { Cancel(); });

    // The caption keeps its design text until the first change; the column is filled now.
    FillWeekNumbers();
    platform::NameControlsFromCaptions(*this);
}

namespace {

// `date` held to the days the diary can hold, 1 January 1970 to 5 June 2149: the field the
// picked date goes into takes no other, and the day after is the diary's "no date".
QDate HeldByDiary(const QDate &date)
{
    return std::clamp(date, platform::FromDayNumber(0), platform::FromDayNumber(kNoDate - 1));
}

} // namespace

void DatePickerDialog::SetDate(const QDate &unheld)
{
    if (!unheld.isValid())
        return;
    const QDate date = HeldByDiary(unheld);
    if (date == calendar->SelectedDate())
        DateChanged(); // the grid reports only real changes
    else
        calendar->SetSelectedDate(date);
}

QDate DatePickerDialog::Date() const { return calendar->SelectedDate(); }

void DatePickerDialog::FillWeekNumbers() { platform::FillWeekColumn(weekNumbers, Date()); }

void DatePickerDialog::DateChanged()
{
    // The steppers, the keys and the days of the next month shown in the grid can all step
    // past the diary's first or last day; the date comes back to it.
    if (const QDate held = HeldByDiary(Date()); held != Date()) {
        calendar->SetSelectedDate(held);
        return;
    }
    setWindowTitle(platform::FromAnsi(session_.Locale().FormatDate("mmmm d, yyyy", platform::ToYmd(Date()))));
    FillWeekNumbers();
}

void DatePickerDialog::GoToToday() { calendar->SetSelectedDate(session_.Today()); }
// QDate holds the day to the length of the new month, so 29 February becomes 28 February in a
// common year and the 31st the last day of a shorter month; the year carries over by itself.
void DatePickerDialog::NextYear() { calendar->SetSelectedDate(Date().addYears(1)); }
void DatePickerDialog::PreviousYear() { calendar->SetSelectedDate(Date().addYears(-1)); }
void DatePickerDialog::NextMonth() { calendar->SetSelectedDate(Date().addMonths(1)); }
void DatePickerDialog::PreviousMonth() { calendar->SetSelectedDate(Date().addMonths(-1)); }

void DatePickerDialog::showEvent(QShowEvent *event)
{
    // Centred on the screen, not over the window that opens it.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    // The arrow keys move the date from the first moment; Enter then takes it.
    calendar->setFocus();
}

} // namespace tessaryn::editor
