#include "engine/occurrence_dialog.h"

#include "data/ansi_text.h"
#include "data/date_rules.h"
#include "data/locale_format.h"
#include "editor/repeat_save_form.h"
#include "platform/services.h"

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
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <string>

namespace tessaryn {

namespace {

const LocaleFormat &Locale() { return *platform::Platform().locale; }

QString ShortDateText(std::uint16_t day)
{
    return QString::fromStdString(AnsiToUtf8(Locale().ShortDate(DayNumberToDate(day))));
}

// Day and month of one or two digits (the mask lets a leading blank stand), a four-digit year,
// in the locale's order; nothing for a blank, incomplete or impossible date, or one the diary
// cannot hold.
std::optional<std::uint16_t> ParseShortDate(const QString &text)
{
    const QStringList parts = text.split('/');
    if (parts.size() != 3)
        return std::nullopt;
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString part = parts[i].trimmed();
        const int digits = i == 2 ? 4 : 2;
        if (part.isEmpty() || part.size() > digits || (i == 2 && part.size() != digits))
            return std::nullopt;
        if (!std::all_of(part.begin(), part.end(), [](QChar c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        numbers[i] = part.toInt();
    }
    const bool dayFirst = Locale().DayBeforeMonth();
    const int day = dayFirst ? numbers[0] : numbers[1];
    const int month = dayFirst ? numbers[1] : numbers[0];
    const int year = numbers[2];
    if (!IsValidDate(year, month, day))
        return std::nullopt;
    const std::uint16_t number = DateToDayNumber(std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                                                 std::chrono::day{static_cast<unsigned>(day)});
    if (number == kNoDate)
        return std::nullopt;
    return number;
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

TOccurForm *&OccurForm()
{
    static TOccurForm *form = nullptr;
    return form;
}

TOccurForm::TOccurForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("OccurForm");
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

    OccurrGroupBox = new QGroupBox("Occurrences", this);
    OccurrGroupBox->setObjectName("OccurrGroupBox");
    OccurrGroupBox->setGeometry(0, 4, 233, 133);
    Label15 = MakeLabel("Occurrence #", "Label15", OccurrGroupBox, 22, 22);
    Label16 = MakeLabel("Occurrence Date", "Label16", OccurrGroupBox, 128, 22);

    OccurSpin = new QSpinBox(OccurrGroupBox);
    OccurSpin->setObjectName("OccurSpin");
    OccurSpin->setGeometry(32, 40, 49, 22);
    OccurSpin->setRange(1, kMaxListedOccurrences);
    OccurSpin->setValue(1);
    connect(OccurSpin, &QSpinBox::valueChanged, this, [this] { OccurSpinChange(); });

    SelDate = new QLineEdit(OccurrGroupBox);
    SelDate->setObjectName("SelDate");
    SelDate->setGeometry(136, 40, 65, 22);
    SelDate->setInputMask("99/99/9999");
    SetSelDateColour(false);

    Label1 = MakeLabel("Dissabled Occurrances :", "Label1", OccurrGroupBox, 32, 74);
    OccCount = MakeLabel("0", "OccCount", OccurrGroupBox, Label1->geometry().right() + 6, 74);
    OccCount->resize(40, OccCount->height());

    EnableBut = MakeButton("Enable", "EnableBut", OccurrGroupBox, QRect(12, 98, 65, 25));
    connect(EnableBut, &QPushButton::clicked, this, [this] { EnableButClick(); });
    DisableBut = MakeButton("Disable", "DisableBut", OccurrGroupBox, QRect(84, 98, 65, 25));
    connect(DisableBut, &QPushButton::clicked, this, [this] { DisableButClick(); });
    ExitBut = MakeButton("Exit", "ExitBut", OccurrGroupBox, QRect(156, 98, 65, 25));
    connect(ExitBut, &QPushButton::clicked, this, [this] { ExitButClick(); });

    ExeceptionList = new QListWidget(this);
    ExeceptionList->setObjectName("ExeceptionList");
    ExeceptionList->hide();

    Label2 = MakeLabel("Disabled", "Label2", this, 240, 8);
    DisabledListbox = new QListWidget(this);
    DisabledListbox->setObjectName("DisabledListbox");
    DisabledListbox->setGeometry(240, 24, 89, 113);
    connect(DisabledListbox, &QListWidget::itemClicked, this, [this] { DisabledListboxClick(); });

    Label4 = MakeLabel("To save chenges select 'Exit' then 'Save' on Edit window", "Label4", this, 8, 142);
    Label5 = MakeLabel("On the 'Select Repeat Mode' window select 'All'", "Label5", this, 8, 158);
}

void TOccurForm::SetEditRecord(const DiaryEntry &record) { editRecord_ = record; }

void TOccurForm::SetExceptions(std::vector<std::uint16_t> dates)
{
    exceptions_ = ExceptionList(std::move(dates));
    ExeceptionList->clear();
    for (std::uint16_t day : exceptions_.Dates())
        ExeceptionList->addItem(QString::number(day));
}

void TOccurForm::FillOccurrenceList(std::uint16_t selectedDay)
{
    {
        const QSignalBlocker quiet(OccurSpin);
        OccurSpin->setRange(1, kMaxListedOccurrences);
    }
    setWindowTitle("List of Occurrences ");
    occurrences_ = tessaryn::FillOccurrenceList(editRecord_, selectedDay);

    // The spin shows only 1..count, so a day before the first occurrence puts it on the first.
    // The handler is run here rather than by the spin's signal, so it runs even when the
    // number is the one the spin already showed.
    {
        const QSignalBlocker quiet(OccurSpin);
        OccurSpin->setValue(std::max(occurrences_.Selected, 1));
    }
    OccurSpinChange();
    SelDate->setText(ShortDateText(selectedDay));
    setWindowTitle(QString("Occurrences shown  %1").arg(occurrences_.Count()));
    const QSignalBlocker quiet(OccurSpin);
    OccurSpin->setMaximum(std::max(occurrences_.Count(), 1));
}

void TOccurForm::ShowExceptionCount(std::size_t n) { OccCount->setText(QString::number(n)); }

void TOccurForm::ShowDisabledDates()
{
    ExeceptionList->clear();
    DisabledListbox->clear();
    for (std::uint16_t day : exceptions_.Dates()) {
        ExeceptionList->addItem(QString::number(day));
        auto *item = new QListWidgetItem(ShortDateText(day));
        item->setData(Qt::UserRole, day);
        DisabledListbox->addItem(item);
    }
}

void TOccurForm::OccurSpinChange()
{
    bool disabled = false;
    if (!OccurSpin->cleanText().isEmpty()) {
        if (const auto day = occurrences_.DateOf(OccurSpin->value())) {
            SelDate->setText(ShortDateText(*day));
            disabled = exceptions_.Contains(*day);
        }
    }
    SetSelDateColour(disabled);
}

void TOccurForm::DisableButClick()
{
    const auto day = SelectedDate();
    if (!day)
        return;
    if (!exceptions_.Disable(*day)) {
        platform::Platform().dialogs->Message(platform::MessageKind::Warning, kTooManyDisabledDates);
        return;
    }
    SetSelDateColour(true);
    ShowDisabledChange();
}

void TOccurForm::EnableButClick()
{
    const auto day = SelectedDate();
    if (!day)
        return;
    exceptions_.Enable(*day);
    OccurSpinChange();
    ShowDisabledChange();
}

void TOccurForm::DisabledListboxClick()
{
    const QListWidgetItem *item = DisabledListbox->currentItem();
    if (item == nullptr)
        return;
    FillOccurrenceList(static_cast<std::uint16_t>(item->data(Qt::UserRole).toUInt()));
}

void TOccurForm::FormClose()
{
    if (editor::TRepeatSaveForm *save = editor::RepeatSaveForm())
        save->SetChoice(editor::RepeatSaveChoice::All);
}

void TOccurForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Every way out of the dialog (Exit, Escape, the window manager) ends in a hide.
void TOccurForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    FormClose();
}

std::optional<std::uint16_t> TOccurForm::SelectedDate()
{
    const QString shown = SelDate->displayText();
    const auto day = ParseShortDate(shown);
    if (!day)
        platform::Platform().dialogs->Message(platform::MessageKind::Warning,
                                              ("\"" + shown + "\" is not a valid date.").toStdString());
    return day;
}

void TOccurForm::SetSelDateColour(bool disabled)
{
    QPalette palette = SelDate->palette();
    palette.setColor(QPalette::Base, disabled ? QColor(Qt::red) : QColor(Qt::white));
    SelDate->setPalette(palette);
}

void TOccurForm::ShowDisabledChange()
{
    ShowExceptionCount(exceptions_.Size());
    ShowDisabledDates();
}

} // namespace tessaryn
