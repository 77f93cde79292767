#include "editor/occurrence_dialog.h"

#include "data/date_rules.h"
#include "data/locale_format.h"
#include "platform/accessible_names.h"
#include "session/session.h"
#include "platform/ansi_qstring.h"
#include "platform/qt_dates.h"

#include <QFont>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <chrono>
#include <string>

namespace tessaryn::editor {

namespace {

QString ShortDateText(const LocaleFormat &locale, std::uint16_t day)
{
    return platform::FromAnsi(locale.ShortDate(DayNumberToDate(day)));
}

QLabel *MakeLabel(const QString &text, const char *name, QWidget *parent, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->adjustSize();
    label->move(x, y);
    return label;
}

QPushButton *MakeButton(const QString &text, const char *name, QWidget *parent, QRect geometry)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // No button answers Enter: a number typed into the spin and confirmed with Enter must not
    // enable or disable a date.
    button->setAutoDefault(false);
    return button;
}

} // namespace

OccurrenceDialog::OccurrenceDialog(session::Session &session, QWidget *parent) : QDialog(parent), session_(session)
{
    setObjectName("occurrenceDialog");
    setWindowTitle("List of Occurrences ");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(332, 178);
    // The positions and sizes below are made for this font. Where it is missing, Liberation
    // Sans comes next: fontconfig's own choice would be much wider and cut the date texts.
    QFont font;
    font.setFamilies({"MS Sans Serif", "Liberation Sans"});
    font.setPointSize(8);
    setFont(font);
    setModal(true);

    occurrencesGroup = new QGroupBox("Occurrences", this);
    occurrencesGroup->setObjectName("occurrencesGroup");
    occurrencesGroup->setGeometry(0, 4, 233, 133);
    occurrenceNumberLabel = MakeLabel("Occurrence #", "occurrenceNumberLabel", occurrencesGroup, 22, 22);
    occurrenceDateLabel = MakeLabel("Occurrence Date", "occurrenceDateLabel", occurrencesGroup, 128, 22);

    occurrenceNumber = new QSpinBox(occurrencesGroup);
    occurrenceNumber->setObjectName("occurrenceNumber");
    occurrenceNumber->setAccessibleName("Occurrence #");
    occurrenceNumber->setGeometry(32, 40, 49, 22);
    occurrenceNumber->setRange(1, kMaxListedOccurrences);
    occurrenceNumber->setValue(1);
    connect(occurrenceNumber, &QSpinBox::valueChanged, this, [this] { ShowChosenOccurrence(); });

    occurrenceDate = new QLineEdit(occurrencesGroup);
    occurrenceDate->setObjectName("occurrenceDate");
    occurrenceDate->setAccessibleName("Occurrence Date");
    occurrenceDate->setGeometry(136, 40, 65, 22);
    occurrenceDate->setInputMask("99/99/9999");
    ColourShownDate(false);

    disabledCountLabel = MakeLabel("Dissabled Occurrances :", "disabledCountLabel", occurrencesGroup, 32, 74);
    disabledCount = MakeLabel("0", "disabledCount", occurrencesGroup, disabledCountLabel->geometry().right() + 6, 74);
    disabledCount->resize(40, disabledCount->height());

    enableButton = MakeButton("Enable", "enableButton", occurrencesGroup, QRect(12, 98, 65, 25));
    connect(enableButton, &QPushButton::clicked, this, [this] { EnableShownDate(); });
    disableButton = MakeButton("Disable", "disableButton", occurrencesGroup, QRect(84, 98, 65, 25));
    connect(disableButton, &QPushButton::clicked, this, [this] { DisableShownDate(); });
    exitButton = MakeButton("Exit", "exitButton", occurrencesGroup, QRect(156, 98, 65, 25));
    connect(exitButton, &QPushButton::clicked, this, [this] { ExitDialog(); });

    disabledDayNumbers = new QListWidget(this);
    disabledDayNumbers->setObjectName("disabledDayNumbers");
    platform::Describe(*disabledDayNumbers, "Disabled day numbers", "The day numbers of the disabled dates; never shown");
    disabledDayNumbers->hide();

    disabledLabel = MakeLabel("Disabled", "disabledLabel", this, 240, 8);
    disabledDates = new QListWidget(this);
    disabledDates->setObjectName("disabledDates");
    platform::Describe(*disabledDates, "Disabled", "The disabled dates of the repeat; choose one to show it");
    disabledDates->setGeometry(240, 24, 89, 113);
    connect(disabledDates, &QListWidget::itemClicked, this, [this] { ShowDisabledDate(); });

    saveAdvice = MakeLabel("To save chenges select 'Exit' then 'Save' on Edit window", "saveAdvice", this, 8, 142);
    repeatModeAdvice = MakeLabel("On the 'Select Repeat Mode' window select 'All'", "repeatModeAdvice", this, 8, 158);
    platform::NameControlsFromCaptions(*this);
}

void OccurrenceDialog::SetEditRecord(const DiaryEntry &record) { editRecord_ = record; }

void OccurrenceDialog::SetExceptions(std::vector<std::uint16_t> dates)
{
    exceptions_ = ExceptionList(std::move(dates));
    ShowDisabledChange();
}

void OccurrenceDialog::FillOccurrenceList(std::uint16_t selectedDay)
{
    {
        const QSignalBlocker quiet(occurrenceNumber);
        occurrenceNumber->setRange(1, kMaxListedOccurrences);
    }
    setWindowTitle("List of Occurrences ");
    occurrences_ = tessaryn::FillOccurrenceList(editRecord_, selectedDay);

    // The spin shows only 1..count, so a day before the first occurrence puts it on the first.
    // The handler is run here rather than by the spin's signal, so it runs even when the
    // number is the one the spin already showed.
    {
        const QSignalBlocker quiet(occurrenceNumber);
        occurrenceNumber->setValue(std::max(occurrences_.Selected, 1));
    }
    ShowChosenOccurrence();
    occurrenceDate->setText(ShortDateText(session_.Locale(), selectedDay));
    setWindowTitle(QString("Occurrences shown  %1").arg(occurrences_.Count()));
    const QSignalBlocker quiet(occurrenceNumber);
    occurrenceNumber->setMaximum(std::max(occurrences_.Count(), 1));
}

void OccurrenceDialog::ShowExceptionCount(std::size_t n) { disabledCount->setText(QString::number(n)); }

void OccurrenceDialog::ShowDisabledDates()
{
    disabledDayNumbers->clear();
    disabledDates->clear();
    for (std::uint16_t day : exceptions_.Dates()) {
        disabledDayNumbers->addItem(QString::number(day));
        auto *item = new QListWidgetItem(ShortDateText(session_.Locale(), day));
        item->setData(Qt::UserRole, day);
        disabledDates->addItem(item);
    }
}

void OccurrenceDialog::ShowChosenOccurrence()
{
    bool disabled = false;
    if (!occurrenceNumber->cleanText().isEmpty()) {
        if (const auto day = occurrences_.DateOf(occurrenceNumber->value())) {
            occurrenceDate->setText(ShortDateText(session_.Locale(), *day));
            disabled = exceptions_.Contains(*day);
        }
    }
    ColourShownDate(disabled);
}

void OccurrenceDialog::DisableShownDate()
{
    const auto day = SelectedDate();
    if (!day)
        return;
    if (!exceptions_.Disable(*day)) {
        session_.Dialogs().Message(platform::MessageKind::Warning, kTooManyDisabledDates);
        return;
    }
    ColourShownDate(true);
    ShowDisabledChange();
}

void OccurrenceDialog::EnableShownDate()
{
    const auto day = SelectedDate();
    if (!day)
        return;
    exceptions_.Enable(*day);
    ShowChosenOccurrence();
    ShowDisabledChange();
}

void OccurrenceDialog::ShowDisabledDate()
{
    const QListWidgetItem *item = disabledDates->currentItem();
    if (item == nullptr)
        return;
    FillOccurrenceList(static_cast<std::uint16_t>(item->data(Qt::UserRole).toUInt()));
}

void OccurrenceDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ShowDisabledChange();
}

// Every way out of the dialog (Exit, Escape, the window manager) ends in a hide.
void OccurrenceDialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    emit closed();
}

std::optional<std::uint16_t> OccurrenceDialog::SelectedDate()
{
    const QString shown = occurrenceDate->displayText();
    const auto day = platform::ParseShortDate(session_.Locale(), shown);
    if (!day) // reported as a failed date conversion is: in the platform's error box
        session_.Dialogs().Message(platform::MessageKind::Error, ("\"" + shown + "\" is not a valid date.").toStdString());
    return day;
}

void OccurrenceDialog::ColourShownDate(bool disabled)
{
    QPalette palette = occurrenceDate->palette();
    palette.setColor(QPalette::Base, disabled ? QColor(Qt::red) : QColor(Qt::white));
    occurrenceDate->setPalette(palette);
}

void OccurrenceDialog::ShowDisabledChange()
{
    ShowExceptionCount(exceptions_.Size());
    ShowDisabledDates();
}

} // namespace tessaryn::editor
