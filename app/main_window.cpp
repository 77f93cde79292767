#include "app/main_window.h"

#include "app/captions.h"
#include "app/configuration.h"
#include "app/external_programs.h"
#include "app/find_dialog.h"
#include "app/info_texts.h"
#include "app/toolbar_images.h"
#include "app/view_window.h"
#include "data/ansi_text.h"
#include "data/date_rules.h"
#include "data/diary_store.h"
#include "platform/ini_file.h"
#include "platform/month_grid.h"
#include "platform/qt_dates.h"
#include "platform/services.h"
#include "platform/spin_button.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace tessaryn::app {

namespace {

constexpr int kClientWidth = 321;
constexpr int kClientHeight = 169;
constexpr int kToolBarHeight = 33;
constexpr int kMainPanelHeight = 137;

QString Text(const std::string &ansi) { return QString::fromStdString(AnsiToUtf8(ansi)); }

using platform::FromDayNumber;
using platform::ToYmd;

QDate Today() { return platform::TodayDate(); }

QLabel *MakeLabel(const QString &text, const char *name, QWidget *parent, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->adjustSize();
    label->move(x, y);
    return label;
}

} // namespace

TForm1 *&Form1()
{
    static TForm1 *window = nullptr;
    return window;
}

std::array<ViewWindow *, 5> &ViewWindows()
{
    static std::array<ViewWindow *, 5> windows{};
    return windows;
}

TForm1::TForm1(std::vector<std::string> arguments, std::string iniPath, QWidget *parent)
    : QMainWindow(parent), arguments_(std::move(arguments)), iniPath_(std::move(iniPath))
{
    setObjectName("Form1");
    setWindowTitle("No File");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    DiaryStore &store = Diary();
    files_ = std::make_unique<FileCommands>(
        store, *platform::Platform().dialogs,
        FileCommands::Hooks{[this](const std::string &path) { UpdateCaptions(path); }, [this] { ShowChosenView(); },
                            [this] {
                                if (DiaryReplaced)
                                    DiaryReplaced();
                            }});

    auto *client = new QWidget(this);
    client->setObjectName("ClientArea");
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    BuildMenus();
    BuildToolBar();
    BuildPanel();

    MinuteTimer = new QTimer(this);
    MinuteTimer->setObjectName("MinuteTimer");
    MinuteTimer->setInterval(30000);
    connect(MinuteTimer, &QTimer::timeout, this, &TForm1::MinuteTimerTimer);
    MinuteTimer->start();
    BeepTimer = new QTimer(this);
    BeepTimer->setObjectName("BeepTimer");
    BeepTimer->setInterval(1000);
    connect(BeepTimer, &QTimer::timeout, this, &TForm1::BeepTimerTimer);

    FindDialog1 = new TFindDialog(this);
    FindDialog1->setObjectName("FindDialog1");
    connect(FindDialog1, &TFindDialog::findNext, this, &TForm1::FindDialog1Find);

    // The window sees these keys first, wherever the focus is.
    auto *space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    connect(space, &QShortcut::activated, this, &TForm1::BitBtn5Click);
    auto *findNext = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(findNext, &QShortcut::activated, this, &TForm1::FindDialog1Find);

    // Form creation: week numbers, built-in defaults, large fonts on a wide screen, the folder
    // the program started in.
    Calendar1->SetSelectedDate(Today());
    FillWeekNumbers();
    store.SetBuiltInDefaults();
    const QScreen *screen = QGuiApplication::primaryScreen();
    LargeFonts1->setChecked(screen != nullptr && screen->geometry().width() > 800);
    store.StartDirectory = QDir::currentPath().toStdString();

    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

TForm1::~TForm1()
{
    if (Form1() == this)
        Form1() = nullptr;
}

void TForm1::BuildMenus()
{
    auto action = [this](QMenu *menu, const QString &text, const char *name, void (TForm1::*handler)()) {
        QAction *a = menu->addAction(text);
        a->setObjectName(name);
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu *file = menuBar()->addMenu("&File");
    openFile = action(file, "&Open", "openFile", nullptr);
    connect(openFile, &QAction::triggered, this, [this] { files_->Open(); });
    Save1 = action(file, "&Save", "Save1", nullptr);
    connect(Save1, &QAction::triggered, this, [this] { files_->Save(); });
    SaveAs1 = action(file, "Save &As", "SaveAs1", nullptr);
    connect(SaveAs1, &QAction::triggered, this, [this] { files_->SaveAs(); });
    Quit1 = action(file, "&Quit", "Quit1", nullptr);
    connect(Quit1, &QAction::triggered, this, &QWidget::close);

    QMenu *view = menuBar()->addMenu("&View");
    auto *radio = new QActionGroup(this);
    const char *names[] = {"None1", "Day1", "Week1", "Month1", "Year1"};
    const char *texts[] = {"&None", "&Day", "&Week", "&Month", "&Year"};
    QAction **items[] = {&None1, &Day1, &Week1, &Month1, &Year1};
    for (int i = 0; i < 5; ++i) {
        *items[i] = action(view, texts[i], names[i], nullptr);
        connect(*items[i], &QAction::triggered, this, [this, i] { SelectView(i); });
        if (i < 4) { // the year item is a plain command
            (*items[i])->setCheckable(true);
            radio->addAction(*items[i]);
        }
    }
    None1->setChecked(true);

    QMenu *programs = menuBar()->addMenu("External &Programs");
    RunlinkMen = action(programs, "Run &Link Program", "RunlinkMen", &TForm1::RunLinkClick);
    RunDataMen = action(programs, "Run &Data Program", "RunDataMen", &TForm1::RunDataClick);
    ChangeLinkProgMenu = action(programs, "&Change Link Program", "ChangeLinkProgMenu", &TForm1::ChangeLinkProgClick);
    ChangeDataProgMenu = action(programs, "C&hange Data Program", "ChangeDataProgMenu", &TForm1::ChangeDataProgClick);

    QMenu *options = menuBar()->addMenu("&Options");
    Find1 = action(options, "&Find", "Find1", &TForm1::Find1Click);
    // The checks toggle in their handlers, so the actions are not checkable by a click.
    auto check = [&](const QString &text, const char *name, void (TForm1::*handler)(), bool on) {
        QAction *a = options->addAction(text);
        a->setObjectName(name);
        a->setCheckable(true);
        a->setChecked(on);
        connect(a, &QAction::triggered, this, [this, a, handler] {
            a->setChecked(!a->isChecked()); // undo Qt's own toggle: the handler toggles
            (this->*handler)();
        });
        return a;
    };
    Stayontop1 = check("&Stay on top", "Stayontop1", &TForm1::Stayontop1Click, false);
    Alarm1 = check("&Alarm", "Alarm1", &TForm1::Alarm1Click, true);
    LargeFonts1 = check("&Large Fonts (Month View)", "LargeFonts1", &TForm1::LargeFonts1Click, true);
    ToolBarMenu = check("&Tool Bar", "ToolBarMenu", &TForm1::ToolBarMenuClick, true);
    SaveConfigMenu = check("Save &Configuration on Exit", "SaveConfigMenu", &TForm1::SaveConfigMenuClick, true);
    Info1 = action(options, "&Info", "Info1", &TForm1::Info1Click);
    Stats1 = action(options, "S&tatistics", "Stats1", &TForm1::Stats1Click);
}

void TForm1::BuildToolBar()
{
    ToolBar1 = new QToolBar(centralWidget());
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(50, 20));
    ToolBar1->setGeometry(0, 0, kClientWidth, kToolBarHeight);
    // The buttons are placed by hand, edge to edge, so all five fit the window's width.
    int left = 0;
    struct Button {
        QToolButton **member;
        const char *name;
        const char *hint;
        ToolImage image;
        std::function<void()> run;
    };
    const Button buttons[] = {
        {&OpenToolButton, "OpenToolButton", "Open File", ToolImage::Open, [this] { files_->Open(); }},
        {&SaveToolButton, "SaveToolButton", "Save File", ToolImage::Save, [this] { files_->Save(); }},
        {&ToolButton1, "ToolButton1", "Save As", ToolImage::SaveAs, [this] { files_->SaveAs(); }},
        {&ToolButton2, "ToolButton2", "Run Link Program", ToolImage::LinkProgram, [this] { RunLinkClick(); }},
        {&ToolButton3, "ToolButton3", "Run Dabase Program", ToolImage::DataProgram, [this] { RunDataClick(); }},
    };
    for (const Button &b : buttons) {
        auto *button = new QToolButton(ToolBar1);
        button->setObjectName(b.name);
        button->setToolTip(b.hint);
        button->setIcon(ToolBarIcon(b.image));
        button->setIconSize(QSize(50, 20));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setFixedSize(64, 26);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, b.run);
        button->move(left, 3);
        left += 64;
        *b.member = button;
    }
}

void TForm1::BuildPanel()
{
    MainPanel = new QWidget(centralWidget());
    MainPanel->setObjectName("MainPanel");
    MainPanel->setGeometry(0, kClientHeight - kMainPanelHeight, kClientWidth, kMainPanelHeight);

    Panel1 = new QWidget(MainPanel);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(18, 7, 225, 33);
    Panel1->setAutoFillBackground(true);
    QPalette teal = Panel1->palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    teal.setColor(QPalette::WindowText, Qt::white);
    Panel1->setPalette(teal);

    BitBtn5 = new QPushButton("Today", Panel1);
    BitBtn5->setObjectName("BitBtn5");
    BitBtn5->setGeometry(10, 6, 62, 23);
    BitBtn5->setIcon(TodayGlyph());
    BitBtn5->setLayoutDirection(Qt::RightToLeft); // the glyph on the right
    BitBtn5->setFocusPolicy(Qt::TabFocus);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);

    QFont labelFont = font();
    labelFont.setBold(true);
    SpinMonth = new platform::SpinButton(Panel1);
    SpinMonth->setObjectName("SpinMonth");
    SpinMonth->setGeometry(81, 6, 18, 23);
    connect(SpinMonth, &platform::SpinButton::upClicked, this, &TForm1::SpinMonthUpClick);
    connect(SpinMonth, &platform::SpinButton::downClicked, this, &TForm1::SpinMonthDownClick);
    Label2 = MakeLabel("Month", "Label2", Panel1, 107, 8);
    Label2->setFont(labelFont);
    Label2->adjustSize();
    SpinYear = new platform::SpinButton(Panel1);
    SpinYear->setObjectName("SpinYear");
    SpinYear->setGeometry(160, 6, 20, 23);
    connect(SpinYear, &platform::SpinButton::upClicked, this, &TForm1::SpinYearUpClick);
    connect(SpinYear, &platform::SpinButton::downClicked, this, &TForm1::SpinYearDownClick);
    Label1 = MakeLabel("Year", "Label1", Panel1, 185, 8);
    Label1->setFont(labelFont);
    Label1->adjustSize();

    Calendar1 = new platform::MonthGrid(MainPanel);
    Calendar1->setObjectName("Calendar1");
    Calendar1->setGeometry(18, 41, 225, 89);
    Calendar1->ApplyDiaryLook();
    connect(Calendar1, &platform::MonthGrid::dateChanged, this, &TForm1::Calendar1Change);
    connect(Calendar1, &platform::MonthGrid::dateActivated, this, &TForm1::showday);

    QFont courier("Courier New");
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPixelSize(11);
    Label3 = MakeLabel("Wk", "Label3", MainPanel, 2, 42);
    Label3->setFont(courier);
    Label3->setStyleSheet("color: red;");
    Label3->adjustSize();

    ListWeek = new QListWidget(MainPanel);
    ListWeek->setObjectName("ListWeek");
    ListWeek->setGeometry(3, 55, 14, 80);
    platform::StyleWeekColumn(ListWeek);

    ViewRadioGroup = new QGroupBox("View by..", MainPanel);
    ViewRadioGroup->setObjectName("ViewRadioGroup");
    ViewRadioGroup->setGeometry(249, 1, 65, 130);
    const char *items[] = {"none", "Day", "Week", "Month", "Year"};
    for (int i = 0; i < 5; ++i) {
        auto *button = new QRadioButton(items[i], ViewRadioGroup);
        button->setObjectName(QString("ViewRadioButton%1").arg(i));
        button->setGeometry(6, 20 + 21 * i, 56, 19);
        connect(button, &QRadioButton::clicked, this, [this, i] { SelectView(i); });
        ViewButtons.push_back(button);
    }
    ViewButtons[0]->setChecked(true);
}

QDate TForm1::CalendarDate() const { return Calendar1->SelectedDate(); }

void TForm1::SetCalendarDate(const QDate &date) { Calendar1->SetSelectedDate(date); }

int TForm1::ViewIndex() const { return viewIndex_; }

void TForm1::SelectView(int index)
{
    if (index < 0 || index > 4)
        return;
    // Until a view window exists, choosing it shows nothing and changes nothing.
    const bool exists = index == 0 || ViewWindows()[static_cast<std::size_t>(index)] != nullptr;
    const bool changed = exists && index != viewIndex_;
    if (exists)
        viewIndex_ = index;
    ViewButtons[static_cast<std::size_t>(viewIndex_)]->setChecked(true);
    QAction *items[] = {None1, Day1, Week1, Month1, Year1};
    for (int i = 0; i < 4; ++i)
        items[i]->setChecked(i == viewIndex_);
    if (changed)
        ShowChosenView();
}

void TForm1::ShowChosenView()
{
    for (std::size_t i = 1; i < 5; ++i)
        if (ViewWindow *view = ViewWindows()[i]; view && view->Window()->isVisible())
            view->Window()->hide();
    const int index = ViewIndex();
    if (index == 0)
        return;
    if (ViewWindow *view = ViewWindows()[static_cast<std::size_t>(index)]) {
        view->Window()->setWindowState(Qt::WindowNoState);
        view->Window()->show();
        view->Fill();
        view->Focus();
    }
}

void TForm1::ShowSelectedView()
{
    const int index = ViewIndex();
    if (index == 0)
        return;
    if (ViewWindow *view = ViewWindows()[static_cast<std::size_t>(index)])
        view->Fill();
}

void TForm1::UpdateCaptions(const std::string &path)
{
    for (std::size_t i = 1; i < 5; ++i)
        if (ViewWindow *view = ViewWindows()[i])
            view->Window()->setWindowTitle(
                Text(ViewCaption(view->CaptionTitle(), view->Window()->width(), Utf8ToAnsi(path))));
    const std::string date = platform::Platform().locale->FormatDate("mmmm d, yyyy", ToYmd(CalendarDate()));
    setWindowTitle(Text(date) + "    " + QString::fromStdString(FileNamePart(path)));
}

void TForm1::FillWeekNumbers() { platform::FillWeekColumn(ListWeek, CalendarDate()); }

void TForm1::Calendar1Change()
{
    UpdateCaptions(Diary().CurrentFileName);
    FillWeekNumbers();
}

void TForm1::showday()
{
    if (ViewIndex() != 0)
        ShowSelectedView();
    else
        SelectView(1);
}

void TForm1::MoveCalendar(const QDate &date)
{
    SetCalendarDate(date);
    ShowSelectedView();
}

void TForm1::BitBtn5Click() { MoveCalendar(Today()); }
// QDate keeps the day where the new month has it and takes the month's last day otherwise, so
// 29 February becomes 28 February and the 31st the last day of a shorter month.
void TForm1::SpinYearUpClick() { MoveCalendar(CalendarDate().addYears(1)); }
void TForm1::SpinYearDownClick() { MoveCalendar(CalendarDate().addYears(-1)); }
void TForm1::SpinMonthUpClick() { MoveCalendar(CalendarDate().addMonths(1)); }
void TForm1::SpinMonthDownClick() { MoveCalendar(CalendarDate().addMonths(-1)); }

void TForm1::Stayontop1Click()
{
    Stayontop1->setChecked(!Stayontop1->isChecked());
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, Stayontop1->isChecked());
    if (visible)
        show();
}

void TForm1::LargeFonts1Click()
{
    LargeFonts1->setChecked(!LargeFonts1->isChecked());
    if (LargeFontsChanged)
        LargeFontsChanged();
    ShowChosenView();
}

void TForm1::PlaceToolBar()
{
    const bool on = ToolBarMenu->isChecked();
    ToolBar1->setVisible(on);
    const int clientHeight = on ? kClientHeight : kClientHeight - kToolBarHeight;
    centralWidget()->setFixedSize(kClientWidth, clientHeight);
    MainPanel->move(0, clientHeight - kMainPanelHeight);
    setFixedSize(kClientWidth, clientHeight + menuBar()->sizeHint().height());
}

void TForm1::ToolBarMenuClick()
{
    ToolBarMenu->setChecked(!ToolBarMenu->isChecked());
    PlaceToolBar();
}

void TForm1::SaveConfigMenuClick() { SaveConfigMenu->setChecked(!SaveConfigMenu->isChecked()); }

void TForm1::Alarm1Click()
{
    Alarm1->setChecked(!Alarm1->isChecked());
    if (Alarm1->isChecked()) {
        MinuteTimer->start();
    } else {
        MinuteTimer->stop();
        BeepTimer->stop();
    }
}

void TForm1::MinuteTimerTimer()
{
    if (AlarmScan)
        AlarmScan();
}

void TForm1::BeepTimerTimer()
{
    if (BellTick)
        BellTick();
    platform::Platform().dialogs->Beep();
}

void TForm1::Find1Click()
{
    findPosition_ = FindStartPosition(Diary().Entries, FindDialog1->Options().Down);
    FindDialog1->show();
    FindDialog1->raise();
    FindDialog1->activateWindow();
}

void TForm1::FindDialog1Find()
{
    const std::vector<DiaryEntry> &entries = Diary().Entries;
    const std::optional<std::size_t> match = FindNext(entries, findPosition_, FindDialog1->Options());
    if (!match) {
        platform::Platform().dialogs->Message(platform::MessageKind::Information, "Text not found", true);
        return;
    }
    SetCalendarDate(FromDayNumber(entries[*match].ItemDate));
    ShowSelectedView();
}

void TForm1::Stats1Click()
{
    platform::Platform().dialogs->Message(platform::MessageKind::Information, StatisticsText(Diary()));
}

void TForm1::Info1Click()
{
    platform::Platform().dialogs->Message(platform::MessageKind::Information, InfoText());
}

void TForm1::RunLinkClick()
{
    RunExternalProgram(ProgramKind::Link, Diary().LinkProgram, false, *platform::Platform().dialogs,
                       *platform::Platform().launcher);
}

void TForm1::RunDataClick()
{
    RunExternalProgram(ProgramKind::Data, Diary().DataProgram, false, *platform::Platform().dialogs,
                       *platform::Platform().launcher);
}

void TForm1::ChangeLinkProgClick()
{
    RunExternalProgram(ProgramKind::Link, Diary().LinkProgram, true, *platform::Platform().dialogs,
                       *platform::Platform().launcher);
}

void TForm1::ChangeDataProgClick()
{
    RunExternalProgram(ProgramKind::Data, Diary().DataProgram, true, *platform::Platform().dialogs,
                       *platform::Platform().launcher);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FirstShow();
    }
}

void TForm1::FirstShow()
{
    DiaryStore &store = Diary();
    store.Reset();
    const std::string path = arguments_.empty() ? std::string() : arguments_.front();
    bool refused = false;
    if (!path.empty() && QFileInfo::exists(QString::fromStdString(path)))
        refused = !files_->LoadFile(path, false);
    // A missing file becomes the diary's name, so Save makes it; a file that was refused keeps
    // no name, so that a Save can never write the empty diary over it.
    store.CurrentFileName = refused ? std::string() : path;
    ReadConfigurationFile();
}

namespace {

WindowBounds BoundsOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    return {frame.top(), frame.left(), window->width(), window->height()};
}

void Apply(QWidget *window, const WindowBounds &bounds)
{
    // No window is meant to be empty: a size of 0 is a file written before that window existed.
    if (bounds.Width <= 0 || bounds.Height <= 0)
        return;
    window->move(bounds.Left, bounds.Top);
    window->resize(bounds.Width, bounds.Height);
}

} // namespace

void TForm1::ReadConfigurationFile()
{
    DiaryStore &store = Diary();
    store.FileChanged = false;
    platform::IniFile ini(iniPath_);
    ConfigurationValues current;
    current.LinkProgram = store.LinkProgram;
    current.DiaryDirectory = store.DiaryDirectory;
    current.DataProgram = store.DataProgram;
    current.MainTop = frameGeometry().top();
    current.MainLeft = frameGeometry().left();
    current.ToolBar = ToolBarMenu->isChecked();
    current.Alarm = Alarm1->isChecked();
    current.LargeFontsMonth = LargeFonts1->isChecked();
    WindowBounds *views[] = {nullptr, &current.Day, &current.Week, &current.Month, &current.Year};
    for (std::size_t i = 1; i < 5; ++i)
        if (ViewWindow *view = ViewWindows()[i])
            *views[i] = BoundsOf(view->Window());
    const ConfigurationValues values = ReadConfiguration(ini, current, store.StartDirectory);

    store.LinkProgram = values.LinkProgram;
    store.DiaryDirectory = values.DiaryDirectory;
    store.DataProgram = values.DataProgram;
    heightWithToolBar_ = height();
    move(values.MainLeft, values.MainTop);
    // Each option is set to the opposite and clicked, so its handler applies the value.
    ToolBarMenu->setChecked(!values.ToolBar);
    ToolBarMenuClick();
    Alarm1->setChecked(!values.Alarm);
    Alarm1Click();
    LargeFonts1->setChecked(!values.LargeFontsMonth);
    LargeFonts1Click();
    const WindowBounds *read[] = {nullptr, &values.Day, &values.Week, &values.Month, &values.Year};
    for (std::size_t i : {2u, 1u, 3u, 4u}) // week, day, month, year
        if (ViewWindow *view = ViewWindows()[i])
            Apply(view->Window(), *read[i]);
    pendingViews_ = {values.Day, values.Week, values.Month, values.Year};
}

void TForm1::WriteConfigurationFile()
{
    if (!SaveConfigMenu->isChecked())
        return;
    const DiaryStore &store = Diary();
    platform::IniFile ini(iniPath_);
    ConfigurationValues values;
    values.LinkProgram = store.LinkProgram;
    values.DiaryDirectory = store.DiaryDirectory;
    values.DataProgram = store.DataProgram;
    values.MainTop = frameGeometry().top();
    values.MainLeft = frameGeometry().left();
    values.ToolBar = ToolBarMenu->isChecked();
    values.Alarm = Alarm1->isChecked();
    values.LargeFontsMonth = LargeFonts1->isChecked();
    // Windows not built yet keep the bounds the file gave them.
    values.Day = pendingViews_[0];
    values.Week = pendingViews_[1];
    values.Month = pendingViews_[2];
    values.Year = pendingViews_[3];
    WindowBounds *views[] = {nullptr, &values.Day, &values.Week, &values.Month, &values.Year};
    for (std::size_t i = 1; i < 5; ++i)
        if (ViewWindow *view = ViewWindows()[i])
            *views[i] = BoundsOf(view->Window());
    if (!WriteConfiguration(ini, values))
        platform::Platform().dialogs->Message(platform::MessageKind::Warning,
                                              "The configuration could not be written to \"" + iniPath_ + "\".");
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (!files_->GuardUnsavedChanges()) {
        event->ignore();
        return;
    }
    WriteConfigurationFile();
    FindDialog1->hide();
    event->accept();
}

} // namespace tessaryn::app
