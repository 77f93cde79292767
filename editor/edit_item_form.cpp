#include "editor/edit_item_form.h"

#include "app/main_window.h"
#include "app/view_window.h"
#include "data/ansi_text.h"
#include "data/date_rules.h"
#include "data/diary_store.h"
#include "editor/date_picker_form.h"
#include "editor/memo_form.h"
#include "editor/repeat_erase_form.h"
#include "editor/repeat_save_form.h"
#include "engine/occurrence_dialog.h"
#include "engine/occurrence_list.h"
#include "platform/arrow_icon.h"
#include "platform/busy_cursor.h"
#include "platform/qt_dates.h"
#include "platform/services.h"
#include "views/day_form.h"
#include "views/view_context.h"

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

QString Text(const std::string &ansi) { return QString::fromStdString(AnsiToUtf8(ansi)); }
std::string Ansi(const QString &text) { return Utf8ToAnsi(text.toStdString()); }

const LocaleFormat &Locale() { return *platform::Platform().locale; }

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
    return field;
}

QTimeEdit *MakeTime(const char *name, QWidget *parent, QRect geometry)
{
    auto *time = Named(new QTimeEdit(parent), name);
    time->setDisplayFormat("HH:mm");
    time->setWrapping(true);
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

TEditItemForm *&EditItemForm()
{
    static TEditItemForm *form = nullptr;
    return form;
}

TEditItemForm::TEditItemForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("EditItemForm");
    setWindowTitle("Edit Item");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(683, 264);
    setModal(true);
    // The window's controls are laid out for a small dialog font.
    QFont dialogFont = font();
    dialogFont.setPixelSize(11);
    setFont(dialogFont);
    boxNum = Named(new QLabel("1", this), "boxNum");
    boxNum->hide();
    BuildTopLeft();
    BuildMiddle();
    BuildRight();
    BuildRepeatPanel();

    // Weekday captions and combos from the locale, index 0 always Monday.
    QStringList longNames;
    for (int weekday = 0; weekday < 7; ++weekday) {
        WeekdayChecks[static_cast<std::size_t>(weekday)]->setText(Text(Locale().ShortDayName(weekday)));
        longNames << Text(Locale().DayName(weekday));
    }
    StartOfWeekCombo->addItems(longNames);
    DOWcombo->addItems(longNames);
    AnniPanel->setVisible(false);
    for (QLineEdit *field : {DateStart, DueDateEdit, DateEnd})
        field->installEventFilter(this);
    ResetEditor();
    RadioTypeClick();
}

void TEditItemForm::BuildTopLeft()
{
    auto panel = [this](const char *name) {
        auto *w = Named(new QWidget(this), name);
        w->setGeometry(0, 8, 178, 90);
        w->setAutoFillBackground(true); // the panels hide the picture that lies under them
        return w;
    };
    // The picture under the four panels, seen for an untimed entry: a diary page of our own.
    Image1 = Named(new QLabel(this), "Image1");
    Image1->setGeometry(0, 8, 178, 90);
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
        Image1->setPixmap(page);
    }

    TimePanel = panel("TimePanel");
    tlab = MakeLabel("Start Time", "tlab", TimePanel, 4, 4);
    Time = MakeTime("Time", TimePanel, QRect(70, 0, 64, 22));
    Subt30But = Named(new QPushButton("Set Alarm - 30m", TimePanel), "Subt30But");
    QFont small = Subt30But->font();
    small.setPointSize(7);
    Subt30But->setFont(small);
    Subt30But->setGeometry(70, 23, 100, 18);
    dlab = MakeLabel("Duration", "dlab", TimePanel, 4, 48);
    DureHSpin = MakeSpin("DureHSpin", TimePanel, 0, 23, QRect(70, 44, 46, 22));
    DureMSpin = MakeSpin("DureMSpin", TimePanel, 0, 60, QRect(120, 44, 46, 22));
    MakeLabel("H           M", "DurationUnits", TimePanel, 104, 30)->hide();
    elab = MakeLabel("EndTime", "elab", TimePanel, 4, 72);
    EndTime = MakeTime("EndTime", TimePanel, QRect(70, 68, 64, 22));
    connect(Time, &QTimeEdit::timeChanged, this, [this] {
        if (!updating_)
            DurationChange(); // a new start keeps the duration and moves the end
    });
    connect(EndTime, &QTimeEdit::timeChanged, this, [this] {
        if (!updating_)
            TimeChange();
    });
    connect(DureHSpin, &QSpinBox::valueChanged, this, [this] {
        if (!updating_)
            DurationChange();
    });
    connect(DureMSpin, &QSpinBox::valueChanged, this, [this] {
        if (!updating_)
            DurationChange();
    });
    connect(Subt30But, &QPushButton::clicked, this, &TEditItemForm::Subt30ButClick);

    AnniPanel = panel("AnniPanel");
    MakeLabel("Dislay as", "AnniDisplayLab", AnniPanel, 4, 4);
    AnniDisplayAs = MakeCombo("AnniDisplayAs", AnniPanel, {"None", "Base Year", "Elapsed Years", "Base & Elapsed Years"},
                              QRect(60, 0, 116, 22));
    BaseYearYes = Named(new QCheckBox("Base  Year", AnniPanel), "BaseYearYes");
    BaseYearYes->setGeometry(4, 30, 80, 20);
    AnniYearSpin = MakeSpin("AnniYearSpin", AnniPanel, 1900, 2049, QRect(90, 28, 70, 22));
    MakeLabel("Elapsed Years", "ElapsedLab", AnniPanel, 4, 62);
    AniDisplayYears = Named(new QLineEdit(AnniPanel), "AniDisplayYears");
    AniDisplayYears->setReadOnly(true);
    AniDisplayYears->setGeometry(90, 58, 70, 22);
    connect(BaseYearYes, &QCheckBox::clicked, this, &TEditItemForm::BaseYearYesClick);
    connect(AnniYearSpin, &QSpinBox::valueChanged, this, &TEditItemForm::AnniYearSpinChange);

    TodoPanel = panel("TodoPanel");
    warningLab = MakeLabel("Due Date", "warningLab", TodoPanel, 4, 4);
    DueDateEdit = MakeDateField("DueDateEdit", TodoPanel, QRect(64, 0, 76, 22));
    TodoDated = Named(new QCheckBox("Dated", TodoPanel), "TodoDated");
    TodoDated->setGeometry(120, 26, 58, 20);
    DayWarnLab = MakeLabel("Days Warn.", "DayWarnLab", TodoPanel, 4, 30);
    TodoDaysPrev = MakeSpin("TodoDaysPrev", TodoPanel, 0, 6933, QRect(64, 26, 54, 22));
    MakeLabel("Show Date as", "ShowDateLab", TodoPanel, 4, 54);
    DueDateCombo = MakeCombo("DueDateCombo", TodoPanel, {"Automatic", "Date", "# of Days", "None"}, QRect(80, 50, 96, 20));
    MakeLabel("Priority", "PriorityLab", TodoPanel, 4, 74);
    SpinPri = MakeSpin("SpinPri", TodoPanel, 1, 9, QRect(80, 71, 44, 19));
    connect(TodoDated, &QCheckBox::clicked, this, &TEditItemForm::TodoDatedClick);
    connect(DueDateEdit, &QLineEdit::textChanged, this, [this] { DueDateEditChange(DueDateEdit); });
    connect(TodoDaysPrev, &QSpinBox::valueChanged, this, [this] { DueDateEditChange(nullptr); });

    DisPanel = panel("DisPanel");
    CrossedImage = Named(new QLabel(DisPanel), "CrossedImage");
    CrossedImage->setGeometry(0, 0, 178, 90);
    CrossedImage->setPixmap(ButtonPicture(true).pixmap(QSize(28, 28)));
    CrossedImage->setAlignment(Qt::AlignCenter);
    DisPanel->hide();

    RadioType = Named(new QGroupBox("Type", this), "RadioType");
    RadioType->setGeometry(0, 96, 92, 90);
    const char *types[] = {"Timed", "Untimed", "Anniversary", "ToDo"};
    for (int i = 0; i < 4; ++i) {
        auto *button = new QRadioButton(types[i], RadioType);
        button->setObjectName(QString("RadioType%1").arg(i));
        button->setGeometry(8, 16 + 18 * i, 82, 18);
        connect(button, &QRadioButton::clicked, this, &TEditItemForm::RadioTypeClick);
        TypeButtons[static_cast<std::size_t>(i)] = button;
    }
    TypeButtons[0]->setChecked(true);

    StyleGroup = Named(new QGroupBox("Style", this), "StyleGroup");
    StyleGroup->setGeometry(96, 96, 84, 90);
    BoldCheck = Named(new QCheckBox("Bold", StyleGroup), "BoldCheck");
    BoldCheck->setGeometry(8, 18, 74, 20);
    UnderlineCheck = Named(new QCheckBox("Underline", StyleGroup), "UnderlineCheck");
    UnderlineCheck->setGeometry(8, 40, 74, 20);
    ItalicCheck = Named(new QCheckBox("Italic", StyleGroup), "ItalicCheck");
    ItalicCheck->setGeometry(8, 62, 74, 20);
}

void TEditItemForm::BuildMiddle()
{
    Edit1 = Named(new QPlainTextEdit(this), "Edit1");
    Edit1->setGeometry(184, 8, 242, 126);
    // The text holds at most 254 characters: longer input is cut as it is typed.
    connect(Edit1, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = Edit1->toPlainText();
        if (text.size() > 254) {
            Edit1->setPlainText(text.left(254));
            Edit1->moveCursor(QTextCursor::End);
        }
    });
    SlotNumLab = MakeLabel("Slot Time", "SlotNumLab", this, 184, 140);
    SlotNumSpin = MakeSpin("SlotNumSpin", this, 0, 24, QRect(184, 156, 42, 22));
    MakeLabel("24 =", "SlotLab24", this, 228, 154);
    MakeLabel("Default", "SlotLabDefault", this, 228, 166);
    repeatCheck = Named(new QCheckBox(this), "repeatCheck");
    repeatCheck->setGeometry(276, 158, 18, 18);
    Label8 = MakeLabel("Repeat", "Label8", this, 296, 160);
    connect(repeatCheck, &QCheckBox::clicked, this, &TEditItemForm::repeatCheckClick);
    IsDatedToDo = Named(new QCheckBox(this), "IsDatedToDo");
    IsDatedToDo->setGeometry(288, 16, 16, 16);
    IsDatedToDo->hide();
    Datelab = MakeLabel("        Date", "Datelab", this, 344, 140, 84);
    DateStart = MakeDateField("DateStart", this, QRect(344, 156, 82, 22));
    DateStart->setToolTip("Double click fo calendar");
    connect(DateStart, &QLineEdit::textChanged, this, [this] { DueDateEditChange(DateStart); });
}

void TEditItemForm::BuildRight()
{
    Panel1 = Named(new QWidget(this), "Panel1");
    Panel1->setGeometry(432, 8, 248, 66);
    Alarm = Named(new QCheckBox("Alarm", Panel1), "Alarm");
    Alarm->setGeometry(4, 2, 60, 20);
    connect(Alarm, &QCheckBox::clicked, this, &TEditItemForm::UpdateEditorControls);
    SoundLab = MakeLabel("Sound", "SoundLab", Panel1, 70, 4);
    SoundCombo = MakeCombo("SoundCombo", Panel1, {"silent", "Rings", "Chimes", "Fanfare", "Soft Bells", "Church Bells"},
                           QRect(112, 0, 132, 22));
    SoundCombo->setEditable(true);
    SoundCombo->setInsertPolicy(QComboBox::NoInsert);
    SoundCombo->lineEdit()->setMaxLength(12);
    SoundCombo->setCurrentIndex(kSoundRings);
    atlab = MakeLabel("Alarm Time", "atlab", Panel1, 4, 30);
    AlarmTime = MakeTime("AlarmTime", Panel1, QRect(4, 44, 64, 22));
    daysprev = MakeLabel("Days Prev.", "daysprev", Panel1, 112, 30);
    SpinDaysPrev = MakeSpin("SpinDaysPrev", Panel1, 0, 30, QRect(112, 44, 50, 22));

    Panel3 = Named(new QWidget(this), "Panel3");
    Panel3->setGeometry(432, 78, 94, 58);
    displetter = MakeLabel("Display Letter", "displetter", Panel3, 2, 2);
    SymbolCheck = Named(new QCheckBox("on", Panel3), "SymbolCheck");
    SymbolCheck->setGeometry(2, 24, 40, 20);
    connect(SymbolCheck, &QCheckBox::clicked, this, &TEditItemForm::UpdateEditorControls);
    AnniSymbol = Named(new QLineEdit(Panel3), "AnniSymbol");
    AnniSymbol->setInputMask(">A"); // one letter, required
    AnniSymbol->setGeometry(46, 22, 28, 24);
    QFont bold = AnniSymbol->font();
    bold.setBold(true);
    AnniSymbol->setFont(bold);

    Panel2 = Named(new QWidget(this), "Panel2");
    Panel2->setGeometry(528, 78, 152, 58);
    Label2 = MakeLabel("Memo", "Label2", Panel2, 4, 4);
    MemoCheckBox = Named(new QCheckBox(Panel2), "MemoCheckBox");
    MemoCheckBox->setGeometry(44, 4, 18, 18);
    MemoCheckBox->setEnabled(false);
    connect(MemoCheckBox, &QCheckBox::clicked, this, &TEditItemForm::UpdateEditorControls);
    MemoBut = Named(new QPushButton("View Memo", Panel2), "MemoBut");
    MemoBut->setGeometry(4, 28, 90, 24);
    connect(MemoBut, &QPushButton::clicked, this, &TEditItemForm::MemoButClick);

    auto button = [this](const QString &text, const char *name, int x) {
        auto *b = Named(new QPushButton(text, this), name);
        b->setGeometry(x, 140, 48, 38);
        b->setAutoDefault(false);
        return b;
    };
    CrossOutBut = button("", "CrossOutBut", 431);
    CrossOutBut->setIcon(ButtonPicture(true));
    CrossOutBut->setIconSize(QSize(28, 28));
    CrossOutBut->setToolTip("Disable Item");
    TickBut = button("", "TickBut", 431);
    TickBut->setIcon(ButtonPicture(false));
    TickBut->setIconSize(QSize(28, 28));
    TickBut->setToolTip("Enable Item");
    TickBut->hide();
    erase = button("Erase", "erase", 481);
    AddItemBut = button("Add", "AddItemBut", 531);
    SaveItem = button("Save", "SaveItem", 581);
    Cancel = button("Cancel", "Cancel", 631);
    connect(CrossOutBut, &QPushButton::clicked, this, &TEditItemForm::CrossOutButClick);
    connect(TickBut, &QPushButton::clicked, this, &TEditItemForm::TickButClick);
    connect(erase, &QPushButton::clicked, this, &TEditItemForm::eraseClick);
    connect(AddItemBut, &QPushButton::clicked, this, &TEditItemForm::AddItemButClick);
    connect(SaveItem, &QPushButton::clicked, this, &TEditItemForm::save);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TEditItemForm::BuildRepeatPanel()
{
    RepeatPanel = Named(new QWidget(this), "RepeatPanel");
    RepeatPanel->setGeometry(0, 186, 683, 78);
    RepeatPanel->setAutoFillBackground(true);
    QPalette strip = RepeatPanel->palette();
    strip.setColor(QPalette::Window, QColor(200, 225, 225));
    RepeatPanel->setPalette(strip);

    MakeLabel("Repeat", "RepeatLab", RepeatPanel, 6, 6);
    RepeatCombo = MakeCombo("RepeatCombo", RepeatPanel, {"Daily", "Weekly", "Monthly by Date", "Monthly by Day", "Yearly"},
                            QRect(50, 2, 120, 22));
    connect(RepeatCombo, &QComboBox::currentIndexChanged, this, [this] { ShowRepeatGroup(); });
    MakeLabel("Interval", "IntervalLab", RepeatPanel, 6, 32);
    SpinInterval = MakeSpin("SpinInterval", RepeatPanel, 1, 254, QRect(50, 28, 56, 22));
    Forever = Named(new QCheckBox("Forever", RepeatPanel), "Forever");
    Forever->setGeometry(112, 30, 70, 20);
    connect(Forever, &QCheckBox::clicked, this, &TEditItemForm::ForeverClick);
    MakeLabel("End Date", "EndDateLab", RepeatPanel, 6, 58);
    DateEnd = MakeDateField("DateEnd", RepeatPanel, QRect(62, 54, 82, 22));
    DateEnd->setToolTip("Double click for calendar");
    OccutBut = Named(new QPushButton("Occurrences", RepeatPanel), "OccutBut");
    OccutBut->setGeometry(184, 28, 96, 26);
    connect(OccutBut, &QPushButton::clicked, this, &TEditItemForm::OccutButClick);

    const QRect groupArea(290, 0, 390, 76);
    RepeatWeekGroup = Named(new QGroupBox("Repeat Weekly", RepeatPanel), "RepeatWeekGroup");
    RepeatWeekGroup->setGeometry(groupArea);
    for (int i = 0; i < 7; ++i) {
        auto *box = new QCheckBox(RepeatWeekGroup);
        box->setObjectName(QString("CheckBox%1").arg(i + 1));
        box->setGeometry(6 + 54 * i, 18, 52, 20);
        WeekdayChecks[static_cast<std::size_t>(i)] = box;
    }
    MakeLabel("Week Starts on :", "WeekStartLab", RepeatWeekGroup, 6, 48);
    StartOfWeekCombo = MakeCombo("StartOfWeekCombo", RepeatWeekGroup, {}, QRect(104, 44, 120, 22));

    monthDATEgroup = Named(new QGroupBox("Monthly by Date", RepeatPanel), "monthDATEgroup");
    monthDATEgroup->setGeometry(groupArea);
    MakeLabel("Day Of Month", "DayOfMonthLab", monthDATEgroup, 8, 30);
    SpinDays = MakeSpin("SpinDays", monthDATEgroup, 1, 31, QRect(96, 26, 56, 22));

    monthDaysGroup = Named(new QGroupBox("Month by Days", RepeatPanel), "monthDaysGroup");
    monthDaysGroup->setGeometry(groupArea);
    MakeLabel("Occurrence", "OccurrenceLab", monthDaysGroup, 8, 20);
    Occurcombo = MakeCombo("Occurcombo", monthDaysGroup,
                           {"1st occurrence", "2nd occurrence", "3rd occurrence", "4th occurrence", "Last occurrence"},
                           QRect(8, 36, 140, 22));
    MakeLabel("Day Of Week", "DayOfWeekLab", monthDaysGroup, 170, 20);
    DOWcombo = MakeCombo("DOWcombo", monthDaysGroup, {}, QRect(170, 36, 140, 22));
}

std::uint16_t TEditItemForm::CalendarDay() const
{
    return platform::DayNumberOf(app::Form1()->CalendarDate());
}

int TEditItemForm::TodoListChoice() const
{
    return views::DayForm() ? views::DayForm()->TodoListChoice() : 0;
}

EditorValues TEditItemForm::ReadControls() const
{
    EditorValues v = lastValues_;
    for (int i = 0; i < 4; ++i)
        if (TypeButtons[static_cast<std::size_t>(i)]->isChecked())
            v.Type = i;
    v.Text = Ansi(Edit1->toPlainText());
    v.DateStart = Ansi(DateStart->displayText());
    v.DueDateEdit = Ansi(DueDateEdit->displayText());
    v.DateEnd = Ansi(DateEnd->displayText());
    v.StartMinutes = Minutes(Time->time());
    v.DurationHours = DureHSpin->value();
    v.DurationMinutes = DureMSpin->value();
    v.SlotHours = SlotNumSpin->value();
    v.Active = !CrossOutBut->isHidden();
    v.Alarm = Alarm->isChecked();
    v.AlarmMinutes = Minutes(AlarmTime->time());
    v.DaysBefore = SpinDaysPrev->value();
    const int item = SoundCombo->findText(SoundCombo->currentText());
    v.Sound = item >= 0 ? item : kSoundTyped;
    v.SoundText = item >= 0 ? std::string() : Ansi(SoundCombo->currentText());
    v.SymbolShown = SymbolCheck->isChecked();
    v.Symbol = Ansi(AnniSymbol->text());
    v.Bold = BoldCheck->isChecked();
    v.Underline = UnderlineCheck->isChecked();
    v.Italic = ItalicCheck->isChecked();
    v.HasMemo = MemoCheckBox->isChecked();
    v.Repeat = repeatCheck->isChecked();
    v.RepeatKind = qMax(0, RepeatCombo->currentIndex());
    v.Interval = SpinInterval->value();
    v.Forever = Forever->isChecked();
    for (std::size_t i = 0; i < 7; ++i)
        v.Weekdays[i] = WeekdayChecks[i]->isChecked();
    v.WeekStart = qMax(0, StartOfWeekCombo->currentIndex());
    v.DayOfMonth = SpinDays->value();
    v.Occurrence = qMax(0, Occurcombo->currentIndex());
    v.OccurrenceWeekday = qMax(0, DOWcombo->currentIndex());
    if (TOccurForm *occur = OccurForm())
        v.Exceptions = occur->Exceptions().Dates();
    v.BaseYear = BaseYearYes->isChecked();
    v.AnniYear = AnniYearSpin->value();
    v.AnniDisplay = qMax(0, AnniDisplayAs->currentIndex());
    v.Dated = TodoDated->isChecked();
    v.WarningDays = TodoDaysPrev->value();
    v.Priority = SpinPri->value();
    v.DueDisplay = qMax(0, DueDateCombo->currentIndex());
    return v;
}

void TEditItemForm::WriteControls(const EditorValues &v)
{
    updating_ = true;
    TypeButtons[static_cast<std::size_t>(qBound(0, v.Type, 3))]->setChecked(true);
    Edit1->setPlainText(Text(v.Text));
    DateStart->setText(Text(v.DateStart));
    DueDateEdit->setText(Text(v.DueDateEdit));
    DateEnd->setText(Text(v.DateEnd));
    Time->setTime(TimeOf(v.StartMinutes));
    DureHSpin->setValue(v.DurationHours);
    DureMSpin->setValue(v.DurationMinutes);
    EndTime->setTime(TimeOf(v.StartMinutes + v.DurationHours * 60 + v.DurationMinutes));
    SlotNumSpin->setValue(v.SlotHours);
    CrossOutBut->setVisible(v.Active);
    TickBut->setVisible(!v.Active);
    Alarm->setChecked(v.Alarm);
    AlarmTime->setTime(TimeOf(v.AlarmMinutes));
    SpinDaysPrev->setValue(v.DaysBefore);
    if (v.Sound >= 0)
        SoundCombo->setCurrentIndex(v.Sound);
    else
        SoundCombo->setEditText(Text(v.SoundText));
    SymbolCheck->setChecked(v.SymbolShown);
    AnniSymbol->setText(Text(v.Symbol));
    BoldCheck->setChecked(v.Bold);
    UnderlineCheck->setChecked(v.Underline);
    ItalicCheck->setChecked(v.Italic);
    MemoCheckBox->setChecked(v.HasMemo);
    repeatCheck->setChecked(v.Repeat);
    RepeatCombo->setCurrentIndex(qBound(0, v.RepeatKind, 4));
    SpinInterval->setValue(v.Interval);
    Forever->setChecked(v.Forever);
    DateEnd->setEnabled(!v.Forever);
    for (std::size_t i = 0; i < 7; ++i)
        WeekdayChecks[i]->setChecked(v.Weekdays[i]);
    StartOfWeekCombo->setCurrentIndex(qBound(0, v.WeekStart, 6));
    SpinDays->setValue(v.DayOfMonth);
    Occurcombo->setCurrentIndex(qBound(0, v.Occurrence, 4));
    DOWcombo->setCurrentIndex(qBound(0, v.OccurrenceWeekday, 6));
    if (TOccurForm *occur = OccurForm())
        occur->SetExceptions(v.Exceptions);
    BaseYearYes->setChecked(v.BaseYear);
    AnniYearSpin->setValue(v.AnniYear);
    AnniYearSpin->setEnabled(v.BaseYear);
    AnniDisplayAs->setCurrentIndex(qBound(0, v.AnniDisplay, 3));
    TodoDated->setChecked(v.Dated);
    IsDatedToDo->setChecked(v.Dated);
    TodoDaysPrev->setValue(v.WarningDays);
    SpinPri->setValue(v.Priority);
    DueDateCombo->setCurrentIndex(qBound(0, v.DueDisplay, 3));
    lastValues_ = v;
    updating_ = false;
    AnniYearSpinChange();
}

void TEditItemForm::ResetEditor()
{
    const EditorValues previous = ReadControls();
    WriteControls(NewEntryValues(previous, Diary().Defaults, CalendarDay(), Locale()));
    SaveItem->setEnabled(false);
    ShowRepeatPanel(repeatCheck->isChecked());
}

void TEditItemForm::EditListLine(int recordIndex, int, int lineType, const std::string &box)
{
    boxNum->setText(QString::fromStdString(box));
    ResetEditor();
    openedIndex_ = -1;
    const std::vector<DiaryEntry> &entries = Diary().Entries;
    if (lineType < 1 || lineType > 4 || recordIndex < 0 || static_cast<std::size_t>(recordIndex) >= entries.size())
        return;
    editRecord_ = entries[static_cast<std::size_t>(recordIndex)];
    openedIndex_ = recordIndex;
    SaveItem->setEnabled(true);
    erase->setEnabled(true);
    LoadEditor();
}

void TEditItemForm::StartNewEntry(int type)
{
    TypeButtons[static_cast<std::size_t>(qBound(0, type, 3))]->setChecked(true);
    SlotNumSpin->setValue(24);
    ResetEditor();
    openedIndex_ = -1;
    erase->setEnabled(false); // a new entry has nothing to erase
    RadioTypeClick();
    exec();
}

void TEditItemForm::LoadEditor()
{
    const EditorValues reset = ReadControls();
    WriteControls(RecordValues(editRecord_, reset, CalendarDay(), app::Form1()->CalendarDate().year(), Locale()));
    if (TOccurForm *occur = OccurForm()) {
        occur->SetEditRecord(editRecord_);
        occur->ShowExceptionCount(editRecord_.RepeatInfo.Exceptions.size());
    }
    if (editRecord_.HasMemo() && MemoForm())
        MemoForm()->ShowMemoText(editRecord_.MemoText);
    RadioTypeClick();
    exec();
    UpdateEditorControls();
}

void TEditItemForm::SetDateControlsEnabled(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{DayWarnLab, DateStart, DueDateEdit, warningLab, TodoDaysPrev, Datelab})
        w->setEnabled(on);
}

void TEditItemForm::SetEntryControlsEnabled(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{SymbolCheck, Alarm, AlarmTime, SpinDaysPrev, atlab, daysprev,
                                                       AnniSymbol, displetter, Label2, Label8, repeatCheck, Edit1,
                                                       SlotNumSpin, SlotNumLab})
        w->setEnabled(on);
    MemoCheckBox->setEnabled(false); // shown, never changed by hand
    DisPanel->setVisible(!on);
    StyleGroup->setVisible(on);
}

void TEditItemForm::UpdateEditorControls()
{
    const int type = ReadControls().Type;
    if (!CrossOutBut->isHidden()) {
        SetEntryControlsEnabled(true);
        ShowRepeatPanel(repeatCheck->isChecked());
        const bool timed = type == 0;
        for (QWidget *w : std::initializer_list<QWidget *>{Time, DureHSpin, DureMSpin, EndTime, tlab, dlab, elab})
            w->setEnabled(timed);
        for (QWidget *w : std::initializer_list<QWidget *>{AlarmTime, SpinDaysPrev, atlab, daysprev, SoundLab, SoundCombo})
            w->setEnabled(Alarm->isChecked());
        AnniSymbol->setEnabled(SymbolCheck->isChecked());
        displetter->setEnabled(SymbolCheck->isChecked());
        MemoBut->setEnabled(MemoCheckBox->isChecked());
        Edit1->setEnabled(true);
        Datelab->setText("        Date");
        if (type == 3) {
            SetDateControlsEnabled(IsDatedToDo->isChecked());
            Datelab->setText("Warning from ");
        } else {
            SetDateControlsEnabled(true);
        }
        SlotNumSpin->setEnabled(!timed);
        SlotNumLab->setEnabled(!timed);
        setWindowTitle("Edit Item");
        RadioType->setEnabled(true);
    } else {
        setWindowTitle("This Item is Disabled !!!");
        SetDateControlsEnabled(false);
        SetEntryControlsEnabled(false);
        RadioType->setEnabled(false);
        ShowRepeatPanel(false);
        if (type == 3)
            Datelab->setText("Date Disabled");
    }
}

void TEditItemForm::ShowRepeatPanel(bool show)
{
    if (!show) {
        RepeatPanel->hide();
        return;
    }
    ShowRepeatGroup();
    RepeatPanel->show();
    if (DateStart->displayText().startsWith(' '))
        DateStart->setText(Text(DateFieldText(CalendarDay(), Locale())));
    if (SpinInterval->value() < 1)
        SpinInterval->setValue(1);
    if (StartOfWeekCombo->currentIndex() < 0)
        StartOfWeekCombo->setCurrentIndex(0);
}

void TEditItemForm::ShowRepeatGroup()
{
    RepeatWeekGroup->hide();
    monthDaysGroup->hide();
    monthDATEgroup->hide();
    switch (RepeatCombo->currentIndex()) {
    case 1: RepeatWeekGroup->show(); break;
    case 2: monthDATEgroup->show(); break;
    case 3: monthDaysGroup->show(); break;
    default: break;
    }
}

void TEditItemForm::RadioTypeClick()
{
    UpdateEditorControls();
    const int type = ReadControls().Type;
    TimePanel->setVisible(type == 0);
    AnniPanel->setVisible(type == 2);
    TodoPanel->setVisible(type == 3);
}

void TEditItemForm::TimeChange()
{
    updating_ = true;
    if (EndTime->time() < Time->time())
        EndTime->setTime(Time->time());
    const int minutes = Minutes(EndTime->time()) - Minutes(Time->time());
    DureHSpin->setValue(minutes / 60);
    DureMSpin->setValue(minutes % 60);
    updating_ = false;
}

void TEditItemForm::DurationChange()
{
    if (DureMSpin->value() >= 60) {
        updating_ = true;
        DureMSpin->setValue(0);
        updating_ = false;
        platform::Platform().dialogs->Beep();
    }
    updating_ = true;
    // The end wraps at midnight, so it may come before the start; TimeChange then clamps it.
    EndTime->setTime(TimeOf(Minutes(Time->time()) + DureHSpin->value() * 60 + DureMSpin->value()));
    updating_ = false;
    TimeChange();
}

void TEditItemForm::Subt30ButClick()
{
    // Only a start at least half an hour after midnight has an alarm time half an hour before.
    const int t = Minutes(Time->time());
    if (t >= 30)
        AlarmTime->setTime(TimeOf(t - 30));
}

void TEditItemForm::repeatCheckClick()
{
    if (repeatCheck->isChecked() && ReadControls().Type == 3 && !TodoDated->isChecked()) {
        platform::Platform().dialogs->Message(platform::MessageKind::Warning, "Cannot have undated Repeating ToDo");
        repeatCheck->setChecked(false);
        return;
    }
    ShowRepeatPanel(repeatCheck->isChecked());
}

void TEditItemForm::ForeverClick()
{
    if (Forever->isChecked()) {
        DateEnd->setEnabled(false);
        DateEnd->setText(Text(DateFieldText(kNoDate, Locale())));
    } else {
        DateEnd->setEnabled(true);
    }
}

void TEditItemForm::TodoDatedClick()
{
    IsDatedToDo->setChecked(TodoDated->isChecked());
    TodoDaysPrev->setEnabled(TodoDated->isChecked());
    DayWarnLab->setEnabled(TodoDated->isChecked());
    if (!TodoDated->isChecked())
        repeatCheck->setChecked(false);
    UpdateEditorControls();
}

void TEditItemForm::DueDateEditChange(QLineEdit *changed)
{
    if (updating_ || !isActiveWindow() || ReadControls().Type != 3)
        return;
    const auto warning = ParseDateField(Ansi(DateStart->displayText()), Locale());
    const auto due = ParseDateField(Ansi(DueDateEdit->displayText()), Locale());
    if (!warning || !due)
        return;
    updating_ = true;
    if (changed == nullptr) { // the warning days changed: the warning date follows
        const int day = *due - TodoDaysPrev->value();
        if (day >= 0)
            DateStart->setText(Text(DateFieldText(static_cast<std::uint16_t>(day), Locale())));
    } else {
        const int n = *due - *warning;
        if (n >= 0) {
            TodoDaysPrev->setValue(n);
        } else {
            platform::Platform().dialogs->Message(
                platform::MessageKind::Warning,
                "Cannot have Warning Date before Due Date. (" + std::to_string(n) + " ) days\nDue Date  : " +
                    DueDateEdit->displayText().toStdString() + "\nStart Date : " + DateStart->displayText().toStdString(),
                true);
            if (changed == DueDateEdit)
                DueDateEdit->setText(DateStart->displayText());
            else
                DateStart->setText(DueDateEdit->displayText());
            TodoDaysPrev->setValue(0);
        }
    }
    updating_ = false;
}

void TEditItemForm::PickDate(QLineEdit *field, bool fromCalendar)
{
    TSetDateForm *picker = SetDateForm();
    if (picker == nullptr)
        return;
    QDate start = app::Form1()->CalendarDate();
    if (!fromCalendar) {
        if (const auto day = ParseDateField(Ansi(field->displayText()), Locale()))
            start = platform::FromDayNumber(*day);
    }
    picker->SetDate(start);
    if (picker->exec() == QDialog::Accepted)
        field->setText(Text(DateFieldText(platform::DayNumberOf(picker->Date()), Locale())));
}

void TEditItemForm::DateStartDblClick() { PickDate(DateStart, false); }
void TEditItemForm::DueDateEditDblClick() { PickDate(DueDateEdit, false); }
void TEditItemForm::DateEndDblClick() { PickDate(DateEnd, true); }

bool TEditItemForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == DateStart)
            DateStartDblClick();
        else if (watched == DueDateEdit)
            DueDateEditDblClick();
        else if (watched == DateEnd && DateEnd->isEnabled())
            DateEndDblClick();
        else
            return false;
        return true;
    }
    return false;
}

void TEditItemForm::BaseYearYesClick() { AnniYearSpin->setEnabled(BaseYearYes->isChecked()); }

void TEditItemForm::AnniYearSpinChange()
{
    const int years = app::Form1() ? app::Form1()->CalendarDate().year() - AnniYearSpin->value() : 0;
    AniDisplayYears->setText(QString::number(qMax(0, years)));
}

void TEditItemForm::CrossOutButClick()
{
    CrossedImage->show();
    TickBut->show();
    CrossOutBut->hide();
    TimePanel->hide();
    UpdateEditorControls();
}

void TEditItemForm::TickButClick()
{
    CrossedImage->hide();
    TickBut->hide();
    CrossOutBut->show();
    TimePanel->setVisible(ReadControls().Type == 0);
    UpdateEditorControls();
}

void TEditItemForm::MemoButClick()
{
    if (MemoForm() != nullptr)
        MemoForm()->exec();
}

void TEditItemForm::OccutButClick()
{
    TOccurForm *occur = OccurForm();
    if (occur == nullptr)
        return;
    {
        platform::BusyCursor busy;
        occur->SetEditRecord(editRecord_);
        occur->FillOccurrenceList(CalendarDay());
    }
    occur->exec();
}

bool TEditItemForm::Refuse(const std::optional<std::string> &problem)
{
    if (!problem)
        return false;
    // The editor stays open with everything typed, so the user can put the field right.
    platform::Platform().dialogs->Message(platform::MessageKind::Warning, AnsiToUtf8(*problem));
    return true;
}

void TEditItemForm::Changed()
{
    Diary().FileChanged = true;
    if (StoreChanged)
        StoreChanged();
}

void TEditItemForm::AddItemButClick()
{
    const EditorValues values = ReadControls();
    if (Refuse(CheckValues(values, Locale())))
        return;
    DiaryStore &store = Diary();
    DiaryEntry &record = store.AppendEmptyRecord();
    const auto index = static_cast<std::uint32_t>(store.Entries.size() - 1);
    StoreValues(values, record, index, CalendarDay(), TodoListChoice(), Locale());
    Changed();
    lastValues_ = values;
    reject();
}

void TEditItemForm::save()
{
    const EditorValues values = ReadControls();
    if (Refuse(CheckValues(values, Locale())))
        return;
    DiaryStore &store = Diary();
    // The record the editor was opened on: the list line it came from may have lost its
    // selection while the editor was open.
    if (openedIndex_ < 0 || static_cast<std::size_t>(openedIndex_) >= store.Entries.size())
        return;
    const auto index = static_cast<std::uint32_t>(openedIndex_);
    DiaryEntry &record = store.Entries[index];
    if (!record.Repeats()) {
        StoreValues(values, record, index, CalendarDay(), TodoListChoice(), Locale());
        Changed();
    } else if (TRepeatSaveForm *choice = RepeatSaveForm(); choice && choice->exec() == QDialog::Accepted) {
        if (!ApplyRepeatSave(choice->Choice(), store, index, CalendarDay(), values, TodoListChoice(), Locale())) {
            Refuse(std::string(kTooManyDisabledDates));
            return;
        }
        Changed();
    }
    lastValues_ = values;
    accept();
}

void TEditItemForm::eraseClick()
{
    DiaryStore &store = Diary();
    if (openedIndex_ < 0 || static_cast<std::size_t>(openedIndex_) >= store.Entries.size())
        return;
    const auto index = static_cast<std::uint32_t>(openedIndex_);
    DiaryEntry &record = store.Entries[index];
    if (!record.Repeats()) {
        record.ItemType = kEmptySlot;
    } else if (TRepeatEraseForm *choice = RepeatEraseForm(); choice && choice->exec() == QDialog::Accepted) {
        if (!ApplyRepeatErase(choice->Choice(), store, index, CalendarDay())) {
            Refuse(std::string(kTooManyDisabledDates));
            return;
        }
    }
    Changed();
    reject();
}

void TEditItemForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The views are hidden while the editor is open; the main window shows them again after.
    for (std::size_t i = 1; i < 5; ++i)
        if (app::ViewWindow *view = app::ViewWindows()[i])
            view->Window()->hide();
}

void TEditItemForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    lastValues_ = ReadControls();
    if (app::Form1() != nullptr) {
        app::Form1()->show();
        app::Form1()->ShowChosenView();
    }
}

} // namespace tessaryn::editor
