#include "editor/entry_editor.h"

#include "session/diary_command.h"

#include "data/ansi_text.h"
#include "data/date_rules.h"
#include "data/diary_store.h"
#include "editor/code_page_input.h"
#include "editor/date_picker_dialog.h"
#include "editor/entry_operations.h"
#include "editor/memo_window.h"
#include "editor/occurrence_dialog.h"
#include "editor/repeat_erase_dialog.h"
#include "editor/repeat_save_dialog.h"
#include "editor/time_field.h"
#include "engine/occurrence_list.h"
#include "platform/ansi_qstring.h"
#include "platform/accessible_names.h"
#include "platform/arrow_icon.h"
#include "platform/busy_cursor.h"
#include "platform/qt_dates.h"
#include "session/session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>

namespace tessaryn::editor {

namespace {


template <typename T>
T *Named(T *widget, const char *name)
{
    widget->setObjectName(name);
    return widget;
}

QLabel *MakeLabel(const QString &text, const char *name, QWidget *parent, int x, int y, int w = 0)
{
    auto *label = Named(new QLabel(text, parent), name);
    label->adjustSize();
    label->move(x, y);
    if (w > 0)
        label->resize(w, label->height());
    return label;
}

QSpinBox *MakeSpin(const char *name, QWidget *parent, int min, int max, QRect geometry)
{
    auto *spin = Named(new QSpinBox(parent), name);
    spin->setRange(min, max);
    spin->setGeometry(geometry);
    return spin;
}

QLineEdit *MakeDateField(const char *name, QWidget *parent, QRect geometry)
{
    auto *field = Named(new QLineEdit(parent), name);
    field->setInputMask("99/99/9999");
    field->setGeometry(geometry);
    platform::KeepMaskedCaretAtStart(*field);
    return field;
}

QTimeEdit *MakeTime(const char *name, QWidget *parent, QRect geometry)
{
    auto *time = Named(new TimeField(parent), name);
    time->setGeometry(geometry);
    return time;
}

QComboBox *MakeCombo(const char *name, QWidget *parent, const QStringList &items, QRect geometry)
{
    auto *combo = Named(new QComboBox(parent), name);
    combo->addItems(items);
    combo->setGeometry(geometry);
    return combo;
}

int Minutes(const QTime &time) { return time.hour() * 60 + time.minute(); }
QTime TimeOf(int minutes) { return QTime((minutes / 60) % 24, minutes % 60); }

// The pictures of the cross-out and enable buttons and of the crossed-out mark.
QIcon ButtonPicture(bool cross)
{
    QPixmap pixmap = platform::Canvas(QSize(28, 28));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (cross) {
        p.setPen(QPen(QColor(200, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(6, 6, 22, 22);
        p.drawLine(22, 6, 6, 22);
    } else {
        p.setPen(QPen(QColor(0, 140, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygon({QPoint(5, 15), QPoint(11, 21), QPoint(23, 7)}));
    }
    return QIcon(pixmap);
}

} // namespace

EntryEditor::EntryEditor(session::Session &session, OccurrenceDialog &occurrences, RepeatSaveDialog &repeatSave,
                         RepeatEraseDialog &repeatErase, DatePickerDialog &datePicker, MemoWindow &memo,
                         QWidget *parent)
    : QDialog(parent), session_(session), occurrences_(occurrences), repeatSave_(repeatSave),
      repeatErase_(repeatErase), datePicker_(datePicker), memo_(memo)
{
    setObjectName("entryEditor");
    setWindowTitle("Edit Item");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(683, 264);
    setModal(true);
    // The window's documented font; its controls are placed for it.
    QFont dialogFont("MS Sans Serif");
    dialogFont.setPointSize(8);
    setFont(dialogFont);
    BuildTopLeft();
    BuildMiddle();
    BuildRight();
    BuildRepeatPanel();

    // Weekday captions and combos from the locale, index 0 always Monday.
    QStringList longNames;
    for (int weekday = 0; weekday < 7; ++weekday) {
        weekdayChecks[static_cast<std::size_t>(weekday)]->setText(platform::FromAnsi(session_.Locale().ShortDayName(weekday)));
        longNames << platform::FromAnsi(session_.Locale().DayName(weekday));
    }
    weekStart->addItems(longNames);
    occurrenceWeekday->addItems(longNames);
    anniversaryPanel->setVisible(false);
    for (QLineEdit *field : {startDate, dueDate, endDate})
        field->installEventFilter(this);
    ResetEditor();
    TypeChosen();
    SetTabOrder();
    platform::NameControlsFromCaptions(*this);
}

void EntryEditor::SetTabOrder()
{
    // The order of the layout: the left column (the type's own fields, the type, the style),
    // the text and what lies under it, the alarm, letter and memo on the right, the buttons,
    // then the repeat panel. Hidden fields are passed over by Tab of themselves.
    std::vector<QWidget *> order{startTime, alarmHalfHourButton, durationHours, durationMinutes, endTime,
                                 anniversaryDisplay, baseYearCheck, baseYear, elapsedYears,
                                 dueDate, warningDays, datedCheck, dueDateDisplay, priority};
    order.insert(order.end(), typeButtons.begin(), typeButtons.end());
    for (QWidget *w : std::initializer_list<QWidget *>{boldCheck, underlineCheck, italicCheck, entryText, slotTime,
                                                       repeatCheck, startDate, alarmCheck, sound, alarmTime, daysBefore,
                                                       symbolCheck, symbol, viewMemoButton, crossOutButton, enableButton,
                                                       eraseButton, addButton, saveButton, cancelButton, repeatKind,
                                                       interval, foreverCheck, endDate, occurrencesButton})
        order.push_back(w);
    order.insert(order.end(), weekdayChecks.begin(), weekdayChecks.end());
    for (QWidget *w : std::initializer_list<QWidget *>{weekStart, dayOfMonth, occurrence, occurrenceWeekday})
        order.push_back(w);
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void EntryEditor::BuildTopLeft()
{
    auto panel = [this](const char *name) {
        auto *w = Named(new QWidget(this), name);
        w->setGeometry(0, 8, 178, 90);
        w->setAutoFillBackground(true); // the panels hide the picture that lies under them
        return w;
    };
    // The picture under the four panels, seen for an untimed entry: a diary page of our own.
    pagePicture = Named(new QLabel(this), "pagePicture");
    pagePicture->setGeometry(0, 8, 178, 90);
    {
        QPixmap page = platform::Canvas(QSize(178, 90));
        QPainter p(&page);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 110, 110), 1));
        p.setBrush(QColor(235, 248, 248));
        p.drawRoundedRect(QRectF(40.5, 8.5, 96, 72), 4, 4);
        p.setBrush(QColor(0, 128, 128));
        p.drawRect(QRectF(40.5, 8.5, 96, 14));
        p.setPen(QPen(QColor(150, 190, 190), 1));
        for (int y = 32; y < 78; y += 9)
            p.drawLine(QPointF(48, y + 0.5), QPointF(128, y + 0.5));
        p.end();
        pagePicture->setPixmap(page);
    }

    timePanel = panel("timePanel");
    startTimeLabel = MakeLabel("Start Time", "startTimeLabel", timePanel, 4, 4);
    startTime = MakeTime("startTime", timePanel, QRect(70, 0, 64, 22));
    alarmHalfHourButton = Named(new QPushButton("Set Alarm - 30m", timePanel), "alarmHalfHourButton");
    QFont small = alarmHalfHourButton->font();
    small.setPointSize(7);
    alarmHalfHourButton->setFont(small);
    alarmHalfHourButton->setGeometry(70, 23, 100, 18);
    durationLabel = MakeLabel("Duration", "durationLabel", timePanel, 4, 48);
    // Each spin is followed by its unit, on the spins' row: the panel has no row above them.
    durationHours = MakeSpin("durationHours", timePanel, 0, 23, QRect(70, 44, 38, 22));
    durationHours->setAccessibleName("Duration hours");
    durationHoursLabel = MakeLabel("H", "durationHoursLabel", timePanel, 111, 48);
    durationMinutes = MakeSpin("durationMinutes", timePanel, 0, 60, QRect(122, 44, 38, 22));
    durationMinutes->setAccessibleName("Duration minutes");
    durationMinutesLabel = MakeLabel("M", "durationMinutesLabel", timePanel, 163, 48);
    endTimeLabel = MakeLabel("EndTime", "endTimeLabel", timePanel, 4, 72);
    endTime = MakeTime("endTime", timePanel, QRect(70, 68, 64, 22));
    endTime->setAccessibleName("End time");
    // A new start or end keeps the other and the duration follows.
    for (QTimeEdit *time : {startTime, endTime})
        connect(time, &QTimeEdit::timeChanged, this, [this] {
            if (!updating_)
                TimesChanged();
        });
    connect(durationHours, &QSpinBox::valueChanged, this, [this] {
        if (!updating_)
            DurationChanged();
    });
    connect(durationMinutes, &QSpinBox::valueChanged, this, [this] {
        if (!updating_)
            DurationChanged();
    });
    connect(alarmHalfHourButton, &QPushButton::clicked, this, &EntryEditor::SetAlarmHalfHourBefore);

    anniversaryPanel = panel("anniversaryPanel");
    // The chooser takes the panel's width, its caption above it, so its longest item shows whole.
    MakeLabel("Dislay as", "anniversaryDisplayLabel", anniversaryPanel, 4, 1);
    anniversaryDisplay = MakeCombo("anniversaryDisplay", anniversaryPanel, {"None", "Base Year", "Elapsed Years", "Base & Elapsed Years"},
                              QRect(4, 15, 170, 22));
    baseYearCheck = Named(new QCheckBox("Base  Year", anniversaryPanel), "baseYearCheck");
    baseYearCheck->setGeometry(4, 42, 80, 20);
    baseYear = MakeSpin("baseYear", anniversaryPanel, 1900, 2049, QRect(90, 41, 70, 22));
    baseYear->setAccessibleName("Base year");
    MakeLabel("Elapsed Years", "elapsedYearsLabel", anniversaryPanel, 4, 70);
    elapsedYears = Named(new QLineEdit(anniversaryPanel), "elapsedYears");
    elapsedYears->setReadOnly(true);
    elapsedYears->setGeometry(90, 66, 70, 22);
    connect(baseYearCheck, &QCheckBox::clicked, this, &EntryEditor::BaseYearToggled);
    connect(baseYear, &QSpinBox::valueChanged, this, &EntryEditor::ShowElapsedYears);

    todoPanel = panel("todoPanel");
    dueDateLabel = MakeLabel("Due Date", "dueDateLabel", todoPanel, 4, 4);
    dueDate = MakeDateField("dueDate", todoPanel, QRect(64, 0, 76, 22));
    datedCheck = Named(new QCheckBox("Dated", todoPanel), "datedCheck");
    datedCheck->setGeometry(120, 26, 58, 20);
    warningDaysLabel = MakeLabel("Days Warn.", "warningDaysLabel", todoPanel, 4, 30);
    warningDays = MakeSpin("warningDays", todoPanel, 0, 6933, QRect(64, 26, 54, 22));
    MakeLabel("Show Date as", "dueDateDisplayLabel", todoPanel, 4, 54);
    dueDateDisplay = MakeCombo("dueDateDisplay", todoPanel, {"Automatic", "Date", "# of Days", "None"}, QRect(80, 50, 96, 20));
    MakeLabel("Priority", "priorityLabel", todoPanel, 4, 74);
    priority = MakeSpin("priority", todoPanel, 1, 9, QRect(80, 71, 44, 19));
    connect(datedCheck, &QCheckBox::clicked, this, &EntryEditor::DatedToggled);
    connect(dueDate, &QLineEdit::textChanged, this, [this] { TodoDatesChanged(dueDate); });
    connect(warningDays, &QSpinBox::valueChanged, this, [this] { TodoDatesChanged(nullptr); });

    crossedOutPanel = panel("crossedOutPanel");
    crossedOutMark = Named(new QLabel(crossedOutPanel), "crossedOutMark");
    crossedOutMark->setGeometry(0, 0, 178, 90);
    crossedOutMark->setPixmap(ButtonPicture(true).pixmap(QSize(28, 28)));
    crossedOutMark->setAlignment(Qt::AlignCenter);
    crossedOutPanel->hide();

    typeGroup = Named(new QGroupBox("Type", this), "typeGroup");
    typeGroup->setGeometry(0, 96, 92, 90);
    const char *types[] = {"Timed", "Untimed", "Anniversary", "ToDo"};
    for (int i = 0; i < 4; ++i) {
        auto *button = new QRadioButton(types[i], typeGroup);
        button->setObjectName(QString("typeButton%1").arg(i));
        button->setGeometry(4, 18 + 17 * i, 85, 17);
        connect(button, &QRadioButton::clicked, this, &EntryEditor::TypeChosen);
        typeButtons[static_cast<std::size_t>(i)] = button;
    }
    typeButtons[0]->setChecked(true);

    styleGroup = Named(new QGroupBox("Style", this), "styleGroup");
    styleGroup->setGeometry(96, 96, 84, 90);
    boldCheck = Named(new QCheckBox("Bold", styleGroup), "boldCheck");
    boldCheck->setGeometry(6, 18, 74, 20);
    underlineCheck = Named(new QCheckBox("Underline", styleGroup), "underlineCheck");
    underlineCheck->setGeometry(6, 40, 74, 20);
    italicCheck = Named(new QCheckBox("Italic", styleGroup), "italicCheck");
    italicCheck->setGeometry(6, 62, 74, 20);
}

void EntryEditor::BuildMiddle()
{
    // The record keeps 255 characters, and a text that long is shown and kept whole; typing
    // stops at 254.
    auto *textBox = Named(new EntryTextBox(254, this), "entryText");
    textBox->setAccessibleName("Entry text");
    connect(textBox, &EntryTextBox::inputRejected, this, [this] { session_.Dialogs().Beep(); });
    entryText = textBox;
    entryText->setGeometry(184, 8, 242, 126);
    slotTimeLabel = MakeLabel("Slot Time", "slotTimeLabel", this, 184, 140);
    slotTime = MakeSpin("slotTime", this, 0, 24, QRect(184, 156, 42, 22));
    MakeLabel("24 =", "slotDefaultLabel", this, 228, 153);
    MakeLabel("Default", "slotDefaultLabel2", this, 228, 167);
    repeatCheck = Named(new QCheckBox(this), "repeatCheck");
    platform::Describe(*repeatCheck, "Repeat", "The entry repeats; the repeat panel sets how");
    repeatCheck->setGeometry(276, 158, 18, 18);
    repeatLabel = MakeLabel("Repeat", "repeatLabel", this, 296, 160);
    connect(repeatCheck, &QCheckBox::clicked, this, &EntryEditor::RepeatToggled);
    datedTodoMark = Named(new QCheckBox(this), "datedTodoMark");
    platform::Describe(*datedTodoMark, "Dated to-do", "Whether the to-do entry has a due date");
    datedTodoMark->setGeometry(288, 16, 16, 16);
    datedTodoMark->hide();
    startDateLabel = MakeLabel("        Date", "startDateLabel", this, 344, 140, 84);
    startDate = MakeDateField("startDate", this, QRect(344, 156, 82, 22));
    startDate->setToolTip("Double click fo calendar");
    connect(startDate, &QLineEdit::textChanged, this, [this] { TodoDatesChanged(startDate); });
}

void EntryEditor::BuildRight()
{
    alarmPanel = Named(new QWidget(this), "alarmPanel");
    alarmPanel->setGeometry(432, 8, 248, 66);
    alarmCheck = Named(new QCheckBox("Alarm", alarmPanel), "alarmCheck");
    alarmCheck->setGeometry(4, 2, 60, 20);
    connect(alarmCheck, &QCheckBox::clicked, this, &EntryEditor::UpdateEditorControls);
    soundLabel = MakeLabel("Sound", "soundLabel", alarmPanel, 70, 4);
    sound = MakeCombo("sound", alarmPanel, {"silent", "Rings", "Chimes", "Fanfare", "Soft Bells", "Church Bells"},
                           QRect(112, 0, 132, 22));
    sound->setEditable(true);
    sound->setInsertPolicy(QComboBox::NoInsert);
    // A typed name is stored in the record's eight characters.
    QStringList soundNames;
    for (int i = 0; i < sound->count(); ++i)
        soundNames << sound->itemText(i);
    sound->setValidator(new CodePageValidator(sound, 8, soundNames));
    connect(sound->lineEdit(), &QLineEdit::inputRejected, this, [this] { session_.Dialogs().Beep(); });
    sound->setCurrentIndex(static_cast<int>(SoundItem::Rings));
    alarmTimeLabel = MakeLabel("Alarm Time", "alarmTimeLabel", alarmPanel, 4, 30);
    alarmTime = MakeTime("alarmTime", alarmPanel, QRect(4, 44, 64, 22));
    daysBeforeLabel = MakeLabel("Days Prev.", "daysBeforeLabel", alarmPanel, 112, 30);
    daysBefore = MakeSpin("daysBefore", alarmPanel, 0, 30, QRect(112, 44, 50, 22));

    symbolPanel = Named(new QWidget(this), "symbolPanel");
    symbolPanel->setGeometry(432, 78, 94, 58);
    symbolLabel = MakeLabel("Display Letter", "symbolLabel", symbolPanel, 2, 2);
    symbolCheck = Named(new QCheckBox("on", symbolPanel), "symbolCheck");
    symbolCheck->setGeometry(2, 24, 40, 20);
    platform::Describe(*symbolCheck, "Display letter on", "The entry is marked with its display letter");
    connect(symbolCheck, &QCheckBox::clicked, this, &EntryEditor::UpdateEditorControls);
    symbol = Named(new QLineEdit(symbolPanel), "symbol");
    symbol->setAccessibleName("Display letter");
    symbolLabel->setBuddy(symbol); // the caption stands above the check box, not over the letter
    symbol->setInputMask(">A"); // one letter, required
    symbol->setValidator(new CodePageValidator(symbol));
    connect(symbol, &QLineEdit::inputRejected, this, [this] { session_.Dialogs().Beep(); });
    symbol->setGeometry(46, 22, 28, 24);
    QFont bold = symbol->font();
    bold.setBold(true);
    symbol->setFont(bold);

    memoPanel = Named(new QWidget(this), "memoPanel");
    memoPanel->setGeometry(528, 78, 152, 58);
    memoLabel = MakeLabel("Memo", "memoLabel", memoPanel, 4, 4);
    memoCheck = Named(new QCheckBox(memoPanel), "memoCheck");
    platform::Describe(*memoCheck, "Memo", "The entry has a memo");
    memoCheck->setGeometry(44, 4, 18, 18);
    memoCheck->setEnabled(false);
    connect(memoCheck, &QCheckBox::clicked, this, &EntryEditor::UpdateEditorControls);
    viewMemoButton = Named(new QPushButton("View Memo", memoPanel), "viewMemoButton");
    viewMemoButton->setGeometry(4, 28, 90, 24);
    connect(viewMemoButton, &QPushButton::clicked, this, &EntryEditor::ViewMemo);

    auto button = [this](const QString &text, const char *name, int x) {
        auto *b = Named(new QPushButton(text, this), name);
        b->setGeometry(x, 140, 48, 38);
        b->setAutoDefault(false);
        return b;
    };
    crossOutButton = button("", "crossOutButton", 431);
    crossOutButton->setIcon(ButtonPicture(true));
    crossOutButton->setIconSize(QSize(28, 28));
    crossOutButton->setToolTip("Disable Item");
    platform::Describe(*crossOutButton, "Disable Item", "Crosses the entry out, or disables this occurrence of a repeat");
    enableButton = button("", "enableButton", 431);
    enableButton->setIcon(ButtonPicture(false));
    enableButton->setIconSize(QSize(28, 28));
    enableButton->setToolTip("Enable Item");
    platform::Describe(*enableButton, "Enable Item", "Takes the cross-out off the entry, or enables this occurrence again");
    enableButton->hide();
    eraseButton = button("Erase", "eraseButton", 481);
    addButton = button("Add", "addButton", 531);
    saveButton = button("Save", "saveButton", 581);
    cancelButton = button("Cancel", "cancelButton", 631);
    connect(crossOutButton, &QPushButton::clicked, this, &EntryEditor::CrossOut);
    connect(enableButton, &QPushButton::clicked, this, &EntryEditor::EnableEntry);
    connect(eraseButton, &QPushButton::clicked, this, &EntryEditor::EraseEntry);
    connect(addButton, &QPushButton::clicked, this, &EntryEditor::AddEntry);
    connect(saveButton, &QPushButton::clicked, this, &EntryEditor::SaveEntry);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void EntryEditor::BuildRepeatPanel()
{
    repeatPanel = Named(new QWidget(this), "repeatPanel");
    repeatPanel->setGeometry(0, 186, 683, 78);
    repeatPanel->setAutoFillBackground(true);
    QPalette strip = repeatPanel->palette();
    strip.setColor(QPalette::Window, QColor(200, 225, 225));
    repeatPanel->setPalette(strip);

    MakeLabel("Repeat", "repeatKindLabel", repeatPanel, 6, 6);
    repeatKind = MakeCombo("repeatKind", repeatPanel, {"Daily", "Weekly", "Monthly by Date", "Monthly by Day", "Yearly"},
                            QRect(50, 2, 120, 22));
    connect(repeatKind, &QComboBox::currentIndexChanged, this, [this] { ShowRepeatGroup(); });
    MakeLabel("Interval", "intervalLabel", repeatPanel, 6, 32);
    interval = MakeSpin("interval", repeatPanel, 1, 254, QRect(50, 28, 56, 22));
    foreverCheck = Named(new QCheckBox("Forever", repeatPanel), "foreverCheck");
    foreverCheck->setGeometry(112, 30, 70, 20);
    connect(foreverCheck, &QCheckBox::clicked, this, &EntryEditor::ForeverToggled);
    MakeLabel("End Date", "endDateLabel", repeatPanel, 6, 58);
    endDate = MakeDateField("endDate", repeatPanel, QRect(62, 54, 82, 22));
    endDate->setToolTip("Double click for calendar");
    occurrencesButton = Named(new QPushButton("Occurrences", repeatPanel), "occurrencesButton");
    occurrencesButton->setGeometry(184, 28, 96, 26);
    connect(occurrencesButton, &QPushButton::clicked, this, &EntryEditor::ShowOccurrences);

    const QRect groupArea(290, 0, 390, 76);
    weeklyGroup = Named(new QGroupBox("Repeat Weekly", repeatPanel), "weeklyGroup");
    weeklyGroup->setGeometry(groupArea);
    for (int i = 0; i < 7; ++i) {
        auto *box = new QCheckBox(weeklyGroup);
        box->setObjectName(QString("weekdayCheck%1").arg(i));
        box->setGeometry(6 + 54 * i, 18, 52, 20);
        weekdayChecks[static_cast<std::size_t>(i)] = box;
    }
    MakeLabel("Week Starts on :", "weekStartLabel", weeklyGroup, 6, 48);
    weekStart = MakeCombo("weekStart", weeklyGroup, {}, QRect(104, 44, 120, 22));

    monthlyByDateGroup = Named(new QGroupBox("Monthly by Date", repeatPanel), "monthlyByDateGroup");
    monthlyByDateGroup->setGeometry(groupArea);
    MakeLabel("Day Of Month", "dayOfMonthLabel", monthlyByDateGroup, 8, 30);
    dayOfMonth = MakeSpin("dayOfMonth", monthlyByDateGroup, 1, 31, QRect(96, 26, 56, 22));

    monthlyByDayGroup = Named(new QGroupBox("Month by Days", repeatPanel), "monthlyByDayGroup");
    monthlyByDayGroup->setGeometry(groupArea);
    MakeLabel("Occurrence", "occurrenceLabel", monthlyByDayGroup, 8, 20);
    occurrence = MakeCombo("occurrence", monthlyByDayGroup,
                           {"1st occurrence", "2nd occurrence", "3rd occurrence", "4th occurrence", "Last occurrence"},
                           QRect(8, 36, 140, 22));
    MakeLabel("Day Of Week", "occurrenceWeekdayLabel", monthlyByDayGroup, 170, 20);
    occurrenceWeekday = MakeCombo("occurrenceWeekday", monthlyByDayGroup, {}, QRect(170, 36, 140, 22));
}

std::uint16_t EntryEditor::CalendarDay() const
{
    return platform::DayNumberOf(session_.ShownDate());
}

int EntryEditor::TodoListChoice() const
{
    return session_.TodoListChoice();
}

EditorValues EntryEditor::ReadControls() const
{
    EditorValues v = lastValues_;
    for (std::size_t i = 0; i < typeButtons.size(); ++i)
        if (typeButtons[i]->isChecked())
            v.Type = static_cast<EntryKind>(i);
    v.Text = platform::ToAnsi(entryText->toPlainText());
    v.DateStart = platform::ToAnsi(startDate->displayText());
    v.DueDateEdit = platform::ToAnsi(dueDate->displayText());
    v.DateEnd = platform::ToAnsi(endDate->displayText());
    v.StartMinutes = Minutes(startTime->time());
    v.DurationHours = durationHours->value();
    v.DurationMinutes = durationMinutes->value();
    v.SlotHours = slotTime->value();
    v.Active = !crossOutButton->isHidden();
    v.Alarm = alarmCheck->isChecked();
    v.AlarmMinutes = Minutes(alarmTime->time());
    v.DaysBefore = daysBefore->value();
    const int item = sound->findText(sound->currentText());
    v.Sound = item >= 0 ? static_cast<SoundItem>(item) : SoundItem::Typed;
    v.SoundText = item >= 0 ? std::string() : platform::ToAnsi(sound->currentText());
    v.SymbolShown = symbolCheck->isChecked();
    v.Symbol = platform::ToAnsi(symbol->text());
    v.Bold = boldCheck->isChecked();
    v.Underline = underlineCheck->isChecked();
    v.Italic = italicCheck->isChecked();
    v.HasMemo = memoCheck->isChecked();
    v.Repeat = repeatCheck->isChecked();
    v.RepeatKind = qMax(0, repeatKind->currentIndex());
    v.Interval = interval->value();
    v.Forever = foreverCheck->isChecked();
    for (std::size_t i = 0; i < 7; ++i)
        v.Weekdays[i] = weekdayChecks[i]->isChecked();
    v.WeekStart = qMax(0, weekStart->currentIndex());
    v.DayOfMonth = dayOfMonth->value();
    v.Occurrence = qMax(0, occurrence->currentIndex());
    v.OccurrenceWeekday = qMax(0, occurrenceWeekday->currentIndex());
    v.Exceptions = occurrences_.Exceptions().Dates();
    v.BaseYear = baseYearCheck->isChecked();
    v.AnniYear = baseYear->value();
    v.AnniDisplay = qMax(0, anniversaryDisplay->currentIndex());
    v.Dated = datedCheck->isChecked();
    v.WarningDays = warningDays->value();
    v.Priority = priority->value();
    v.DueDisplay = qMax(0, dueDateDisplay->currentIndex());
    return v;
}

void EntryEditor::WriteControls(const EditorValues &v)
{
    updating_ = true;
    typeButtons[static_cast<std::size_t>(v.Type)]->setChecked(true);
    entryText->setPlainText(platform::FromAnsi(v.Text));
    startDate->setText(platform::FromAnsi(v.DateStart));
    dueDate->setText(platform::FromAnsi(v.DueDateEdit));
    endDate->setText(platform::FromAnsi(v.DateEnd));
    startTime->setTime(TimeOf(v.StartMinutes));
    durationHours->setValue(v.DurationHours);
    durationMinutes->setValue(v.DurationMinutes);
    endTime->setTime(TimeOf(v.StartMinutes + v.DurationHours * 60 + v.DurationMinutes));
    slotTime->setValue(v.SlotHours);
    crossOutButton->setVisible(v.Active);
    enableButton->setVisible(!v.Active);
    alarmCheck->setChecked(v.Alarm);
    alarmTime->setTime(TimeOf(v.AlarmMinutes));
    daysBefore->setValue(v.DaysBefore);
    if (v.Sound != SoundItem::Typed)
        sound->setCurrentIndex(static_cast<int>(v.Sound));
    else
        sound->setEditText(platform::FromAnsi(v.SoundText));
    symbolCheck->setChecked(v.SymbolShown);
    symbol->setText(platform::FromAnsi(v.Symbol));
    boldCheck->setChecked(v.Bold);
    underlineCheck->setChecked(v.Underline);
    italicCheck->setChecked(v.Italic);
    memoCheck->setChecked(v.HasMemo);
    // The memo window shows this entry's memo or none, never the one of the entry before.
    memo_.ShowMemoText(v.HasMemo ? v.Memo : std::string());
    repeatCheck->setChecked(v.Repeat);
    repeatKind->setCurrentIndex(qBound(0, v.RepeatKind, 4));
    interval->setValue(v.Interval);
    foreverCheck->setChecked(v.Forever);
    endDate->setEnabled(!v.Forever);
    for (std::size_t i = 0; i < 7; ++i)
        weekdayChecks[i]->setChecked(v.Weekdays[i]);
    weekStart->setCurrentIndex(qBound(0, v.WeekStart, 6));
    dayOfMonth->setValue(v.DayOfMonth);
    occurrence->setCurrentIndex(qBound(0, v.Occurrence, 4));
    occurrenceWeekday->setCurrentIndex(qBound(0, v.OccurrenceWeekday, 6));
    occurrences_.SetExceptions(v.Exceptions);
    baseYearCheck->setChecked(v.BaseYear);
    baseYear->setValue(v.AnniYear);
    baseYear->setEnabled(v.BaseYear);
    anniversaryDisplay->setCurrentIndex(qBound(0, v.AnniDisplay, 3));
    datedCheck->setChecked(v.Dated);
    datedTodoMark->setChecked(v.Dated);
    warningDays->setValue(v.WarningDays);
    priority->setValue(v.Priority);
    dueDateDisplay->setCurrentIndex(qBound(0, v.DueDisplay, 3));
    lastValues_ = v;
    updating_ = false;
    ShowElapsedYears();
}

void EntryEditor::ResetEditor()
{
    const EditorValues previous = ReadControls();
    WriteControls(NewEntryValues(previous, session_.Store().Defaults, CalendarDay(), session_.Locale()));
    saveButton->setEnabled(false);
    ShowRepeatPanel(repeatCheck->isChecked());
}

void EntryEditor::EditEntry(const session::OpenedEntry &entry)
{
    ResetEditor();
    openedIndex_ = -1;
    const EntryTable &entries = session_.Store().Entries;
    if (entry.ItemType < kTimed || entry.ItemType > kTodo || entry.Record < 0 ||
        static_cast<std::size_t>(entry.Record) >= entries.size())
        return;
    editRecord_ = OwnedCopy(entries[static_cast<std::size_t>(entry.Record)]);
    openedIndex_ = entry.Record;
    saveButton->setEnabled(true);
    eraseButton->setEnabled(true);
    LoadEditor();
}

void EntryEditor::StartNewEntry(EntryKind kind)
{
    typeButtons[static_cast<std::size_t>(kind)]->setChecked(true);
    slotTime->setValue(24);
    ResetEditor();
    openedIndex_ = -1;
    eraseButton->setEnabled(false); // a new entry has nothing to erase
    TypeChosen();
    // Typing goes into the text, not to a button a space would press.
    entryText->setFocus();
    session_.Dialogs().RunModal(*this);
}

void EntryEditor::LoadEditor()
{
    const EditorValues reset = ReadControls();
    WriteControls(RecordValues(editRecord_, reset, CalendarDay(), session_.ShownDate().year(), session_.Locale()));
    TypeChosen();
    entryText->setFocus();
    session_.Dialogs().RunModal(*this);
    UpdateEditorControls();
}

void EntryEditor::SetDateControlsEnabled(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{warningDaysLabel, startDate, dueDate, dueDateLabel, warningDays, startDateLabel})
        w->setEnabled(on);
}

void EntryEditor::SetEntryControlsEnabled(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{symbolCheck, alarmCheck, alarmTime, daysBefore, alarmTimeLabel, daysBeforeLabel,
                                                       symbol, symbolLabel, memoLabel, repeatLabel, repeatCheck, entryText,
                                                       slotTime, slotTimeLabel})
        w->setEnabled(on);
    memoCheck->setEnabled(false); // shown, never changed by hand
    crossedOutPanel->setVisible(!on);
    styleGroup->setVisible(on);
}

void EntryEditor::UpdateEditorControls()
{
    const EntryKind type = ReadControls().Type;
    // A crossed-out entry's memo can still be read; an entry without one has nothing to show.
    viewMemoButton->setEnabled(memoCheck->isChecked());
    if (!crossOutButton->isHidden()) {
        SetEntryControlsEnabled(true);
        ShowRepeatPanel(repeatCheck->isChecked());
        const bool timed = type == EntryKind::Timed;
        for (QWidget *w : std::initializer_list<QWidget *>{startTime, durationHours, durationMinutes, endTime, startTimeLabel,
                                                           durationLabel, durationHoursLabel, durationMinutesLabel, endTimeLabel})
            w->setEnabled(timed);
        for (QWidget *w : std::initializer_list<QWidget *>{alarmTime, daysBefore, alarmTimeLabel, daysBeforeLabel, soundLabel, sound})
            w->setEnabled(alarmCheck->isChecked());
        symbol->setEnabled(symbolCheck->isChecked());
        symbolLabel->setEnabled(symbolCheck->isChecked());
        entryText->setEnabled(true);
        SetStartDateCaption(type == EntryKind::Todo ? "Warning from " : "        Date");
        SetDateControlsEnabled(type != EntryKind::Todo || datedTodoMark->isChecked());
        slotTime->setEnabled(!timed);
        slotTimeLabel->setEnabled(!timed);
        setWindowTitle("Edit Item");
        typeGroup->setEnabled(true);
    } else {
        setWindowTitle("This Item is Disabled !!!");
        SetDateControlsEnabled(false);
        SetEntryControlsEnabled(false);
        typeGroup->setEnabled(false);
        ShowRepeatPanel(false);
        if (type == EntryKind::Todo)
            SetStartDateCaption("Date Disabled");
    }
}

void EntryEditor::SetStartDateCaption(const QString &caption)
{
    // The field is read by what its caption says now: a to-do's date is where its warning starts.
    startDateLabel->setText(caption);
    platform::NameByLabel(*startDateLabel, *startDate);
}

void EntryEditor::ShowRepeatPanel(bool show)
{
    if (!show) {
        repeatPanel->hide();
        return;
    }
    ShowRepeatGroup();
    repeatPanel->show();
    if (startDate->displayText().startsWith(' '))
        startDate->setText(platform::FromAnsi(DateFieldText(CalendarDay(), session_.Locale())));
    if (interval->value() < 1)
        interval->setValue(1);
    if (weekStart->currentIndex() < 0)
        weekStart->setCurrentIndex(0);
}

void EntryEditor::ShowRepeatGroup()
{
    weeklyGroup->hide();
    monthlyByDayGroup->hide();
    monthlyByDateGroup->hide();
    switch (repeatKind->currentIndex()) {
    case 1: weeklyGroup->show(); break;
    case 2: monthlyByDateGroup->show(); break;
    case 3: monthlyByDayGroup->show(); break;
    default: break;
    }
}

void EntryEditor::TypeChosen()
{
    UpdateEditorControls();
    const EntryKind type = ReadControls().Type;
    timePanel->setVisible(type == EntryKind::Timed);
    anniversaryPanel->setVisible(type == EntryKind::Anniversary);
    todoPanel->setVisible(type == EntryKind::Todo);
}

void EntryEditor::TimesChanged()
{
    updating_ = true;
    if (endTime->time() < startTime->time())
        endTime->setTime(startTime->time());
    const int minutes = Minutes(endTime->time()) - Minutes(startTime->time());
    durationHours->setValue(minutes / 60);
    durationMinutes->setValue(minutes % 60);
    updating_ = false;
}

void EntryEditor::DurationChanged()
{
    if (durationMinutes->value() >= 60) {
        updating_ = true;
        durationMinutes->setValue(0);
        updating_ = false;
        session_.Dialogs().Beep();
    }
    updating_ = true;
    // The end wraps at midnight, so it may come before the start; TimesChanged then clamps it.
    endTime->setTime(TimeOf(Minutes(startTime->time()) + durationHours->value() * 60 + durationMinutes->value()));
    updating_ = false;
    TimesChanged();
}

void EntryEditor::SetAlarmHalfHourBefore()
{
    // Only a start at least half an hour after midnight has an alarm time half an hour before.
    const int t = Minutes(startTime->time());
    if (t >= 30)
        alarmTime->setTime(TimeOf(t - 30));
}

void EntryEditor::RepeatToggled()
{
    if (repeatCheck->isChecked() && ReadControls().Type == EntryKind::Todo && !datedCheck->isChecked()) {
        session_.Dialogs().Message(platform::MessageKind::Warning, "Cannot have undated Repeating ToDo");
        repeatCheck->setChecked(false);
        return;
    }
    ShowRepeatPanel(repeatCheck->isChecked());
}

void EntryEditor::ForeverToggled()
{
    if (foreverCheck->isChecked()) {
        endDate->setEnabled(false);
        endDate->setText(platform::FromAnsi(DateFieldText(kNoDate, session_.Locale())));
    } else {
        endDate->setEnabled(true);
    }
}

void EntryEditor::DatedToggled()
{
    datedTodoMark->setChecked(datedCheck->isChecked());
    warningDays->setEnabled(datedCheck->isChecked());
    warningDaysLabel->setEnabled(datedCheck->isChecked());
    if (!datedCheck->isChecked())
        repeatCheck->setChecked(false);
    UpdateEditorControls();
}

void EntryEditor::TodoDatesChanged(QLineEdit *changed)
{
    if (updating_ || !isActiveWindow() || ReadControls().Type != EntryKind::Todo)
        return;
    const auto warning = ParseDateField(platform::ToAnsi(startDate->displayText()), session_.Locale());
    const auto due = ParseDateField(platform::ToAnsi(dueDate->displayText()), session_.Locale());
    if (!warning || !due)
        return;
    updating_ = true;
    if (changed == nullptr) { // the warning days changed: the warning date follows
        const int day = *due - warningDays->value();
        if (day >= 0)
            startDate->setText(platform::FromAnsi(DateFieldText(static_cast<std::uint16_t>(day), session_.Locale())));
    } else {
        const int n = *due - *warning;
        if (n >= 0) {
            warningDays->setValue(n);
        } else {
            session_.Dialogs().Message(
                platform::MessageKind::Warning,
                "Cannot have Warning Date before Due Date. (" + std::to_string(n) + " ) days\nDue Date  : " +
                    dueDate->displayText().toStdString() + "\nStart Date : " + startDate->displayText().toStdString(),
                true);
            if (changed == dueDate)
                dueDate->setText(startDate->displayText());
            else
                startDate->setText(dueDate->displayText());
            warningDays->setValue(0);
        }
    }
    updating_ = false;
}

void EntryEditor::PickDate(QLineEdit *field, bool fromCalendar)
{
    QDate start = session_.ShownDate();
    if (!fromCalendar) {
        if (const auto day = ParseDateField(platform::ToAnsi(field->displayText()), session_.Locale()))
            start = platform::FromDayNumber(*day);
    }
    datePicker_.SetDate(start);
    if (session_.Dialogs().RunModal(datePicker_) == QDialog::Accepted)
        field->setText(platform::FromAnsi(DateFieldText(platform::DayNumberOf(datePicker_.Date()), session_.Locale())));
}

void EntryEditor::PickStartDate() { PickDate(startDate, false); }
void EntryEditor::PickDueDate() { PickDate(dueDate, false); }
void EntryEditor::PickEndDate() { PickDate(endDate, true); }

bool EntryEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == startDate)
            PickStartDate();
        else if (watched == dueDate)
            PickDueDate();
        else if (watched == endDate && endDate->isEnabled())
            PickEndDate();
        else
            return false;
        return true;
    }
    return false;
}

void EntryEditor::BaseYearToggled() { baseYear->setEnabled(baseYearCheck->isChecked()); }

void EntryEditor::ShowElapsedYears()
{
    const int years = session_.ShownDate().year() - baseYear->value();
    elapsedYears->setText(QString::number(qMax(0, years)));
}

void EntryEditor::CrossOut()
{
    crossedOutMark->show();
    enableButton->show();
    crossOutButton->hide();
    timePanel->hide();
    UpdateEditorControls();
}

void EntryEditor::EnableEntry()
{
    crossedOutMark->hide();
    enableButton->hide();
    crossOutButton->show();
    timePanel->setVisible(ReadControls().Type == EntryKind::Timed);
    UpdateEditorControls();
}

void EntryEditor::ViewMemo()
{
    session_.Dialogs().RunModal(memo_);
}

DiaryEntry EntryEditor::WorkingCopy() const
{
    DiaryEntry record = editRecord_;
    if (openedIndex_ < 0) {
        // A new entry starts from nothing: no rule bytes, no end, nothing of the entry before.
        record = DiaryEntry{};
        record.ItemDate = CalendarDay();
        record.RepeatInfo.RepeatEnd = kNoDate;
    }
    StoreValues(ReadControls(), record, record.RecordIndex, CalendarDay(), TodoListChoice(), session_.Locale());
    return record;
}

void EntryEditor::ShowOccurrences()
{
    {
        platform::BusyCursor busy;
        occurrences_.SetEditRecord(WorkingCopy());
        occurrences_.FillOccurrenceList(CalendarDay());
    }
    session_.Dialogs().RunModal(occurrences_);
}

bool EntryEditor::Refuse(const std::optional<StoreRefusal> &refusal)
{
    if (!refusal)
        return false;
    // The editor stays open with everything typed, so the user can put the field right. A
    // date that is no date is reported in the platform's error box, as a failed date
    // conversion is; every other refusal is a warning.
    session_.Dialogs().Message(refusal->BadDate ? platform::MessageKind::Error : platform::MessageKind::Warning,
                               AnsiToUtf8(refusal->Text), false,
                               refusal->Empty ? platform::MessageButtons::Cancel : platform::MessageButtons::Ok);
    return true;
}

void EntryEditor::AddEntry()
{
    const EditorValues values = ReadControls();
    if (Refuse(CheckValues(values, session_.Locale())))
        return;
    DiaryEntry record;
    const auto index = static_cast<std::uint32_t>(session_.Store().Entries.size());
    StoreValues(values, record, index, CalendarDay(), TodoListChoice(), session_.Locale());
    session_.AddEntry(std::move(record));
    lastValues_ = values;
    reject();
}

void EntryEditor::SaveEntry()
{
    const EditorValues values = ReadControls();
    if (Refuse(CheckValues(values, session_.Locale())))
        return;
    const EntryTable &entries = session_.Store().Entries;
    // The record the editor was opened on: the list line it came from may have lost its
    // selection while the editor was open.
    if (openedIndex_ < 0 || static_cast<std::size_t>(openedIndex_) >= entries.size())
        return;
    const auto index = static_cast<std::uint32_t>(openedIndex_);
    DiaryEntry record = OwnedCopy(entries[index]);
    if (!record.Repeats()) {
        StoreValues(values, record, index, CalendarDay(), TodoListChoice(), session_.Locale());
        session_.ReplaceEntry(index, std::move(record));
    } else if (session_.Dialogs().RunModal(repeatSave_) == QDialog::Accepted) {
        // Read again after the dialog: the store is the session's, whatever happened meanwhile.
        const RepeatSaveChoice choice = repeatSave_.Choice();
        std::optional<RecordWrites> writes = RepeatSaveWrites(choice, session_.Store().Entries, index, CalendarDay(),
                                                              values, TodoListChoice(), session_.Locale());
        if (!writes) {
            Refuse(StoreRefusal{kTooManyDisabledDates});
            return;
        }
        const char *verb = choice == RepeatSaveChoice::All           ? "Change"
                           : choice == RepeatSaveChoice::JustThisOne ? "Change one of"
                                                                     : "Split";
        session_.Apply({session::OperationName(verb, record), std::move(*writes), std::nullopt});
    }
    lastValues_ = values;
    accept();
}

void EntryEditor::EraseEntry()
{
    const EntryTable &entries = session_.Store().Entries;
    if (openedIndex_ < 0 || static_cast<std::size_t>(openedIndex_) >= entries.size())
        return;
    // A refusal leaves the editor open; once erased, or cancelled with nothing changed, it closes.
    if (EraseWithChoice(session_, repeatErase_, static_cast<std::uint32_t>(openedIndex_), CalendarDay()))
        reject();
}

void EntryEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The views are hidden while the editor is open; the main window shows them again after.
    emit opened();
}

void EntryEditor::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    lastValues_ = ReadControls();
    emit closed();
}

} // namespace tessaryn::editor
