#include "app/main_window.h"

#include "views/edit_menu.h"
#include "views/go_to_date.h"

#include "app/captions.h"
#include "app/configuration.h"
#include "app/external_programs.h"
#include "app/find_all_window.h"
#include "app/find_dialog.h"
#include "app/info_texts.h"
#include "app/recent_diaries.h"
#include "app/toolbar_images.h"
#include "data/ansi_text.h"
#include "data/date_rules.h"
#include "data/diary_store.h"
#include "editor/memo_window.h"
#include "exchange/ical_calendar.h"
#include "exchange/ical_export.h"
#include "exchange/ical_import.h"
#include "platform/ansi_qstring.h"
#include "platform/accessible_names.h"
#include "platform/arrow_icon.h"
#include "platform/ini_file.h"
#include "platform/month_grid.h"
#include "platform/qt_dates.h"
#include "platform/screen_placement.h"
#include "platform/spin_button.h"
#include "platform/window_title.h"
#include "session/session.h"
#include "views/view_window.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>


namespace tessaryn::app {

namespace {

constexpr int kClientWidth = 321;
constexpr int kClientHeight = 169;
constexpr int kToolBarHeight = 33;
constexpr int kMainPanelHeight = 137;


using platform::FromDayNumber;
using platform::ToYmd;

QLabel *MakeLabel(const QString &text, const char *name, QWidget *parent, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->adjustSize();
    label->move(x, y);
    return label;
}

} // namespace

MainWindow::MainWindow(session::Session &session, std::vector<std::string> arguments, std::string iniPath,
                       QWidget *parent)
    : QMainWindow(parent), session_(session), arguments_(std::move(arguments)), iniPath_(std::move(iniPath))
{
    setObjectName("mainWindow");
    setWindowTitle(platform::TitleWithModifiedMark("No File"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    files_ = std::make_unique<FileCommands>(
        session_, FileCommands::Hooks{[this](const std::string &path) { UpdateCaptions(path); },
                                      [this] { ShowChosenView(); },
                                      [this](const std::string &path) { RememberDiary(path); },
                                      [this](const std::string &path) { sync_->DiaryLoaded(path); },
                                      [this](const std::string &path) { sync_->DiarySaved(path); }});
    sync_ = std::make_unique<SyncCommands>(session_, *files_, iniPath_, this);

    auto *client = new QWidget(this);
    client->setObjectName("clientArea");
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    BuildMenus();
    BuildToolBar();
    BuildPanel();
    // Read now, before the first showing opens the command-line diary and puts it on top.
    recentDiaries_ = ReadRecentDiaries(platform::IniFile(iniPath_));
    FillRecentMenu();

    findDialog = new FindDialog(this);
    findDialog->setObjectName("findDialog");
    connect(findDialog, &FindDialog::findNext, this, &MainWindow::FindNext);
    connect(findDialog, &FindDialog::findAll, this, &MainWindow::FindAll);
    findAllWindow = new FindAllWindow(session_, this);
    connect(findAllWindow, &FindAllWindow::matchChosen, this, &MainWindow::GoToMatch);

    // The calendar shows the session's date; the view choice and refills come from the session.
    connect(&session_, &session::Session::shownDateChanged, this,
            [this](const QDate &date) { calendar->SetSelectedDate(date); });
    connect(&session_, &session::Session::viewChanged, this, [this] {
        ShowViewChoice();
        ShowChosenView();
    });
    connect(&session_, &session::Session::refillRequested, this, &MainWindow::ShowSelectedView);
    // Unsaved changes follow the undo stack; the title bar marks them after the caption.
    connect(&session_, &session::Session::unsavedChanged, this, &QWidget::setWindowModified);
    setWindowModified(session_.HasUnsavedChanges());

    // The window sees these keys first, wherever the focus is.
    auto *space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    connect(space, &QShortcut::activated, this, &MainWindow::GoToToday);
    auto *findNext = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(findNext, &QShortcut::activated, this, &MainWindow::FindNext);

    // Form creation: week numbers, built-in defaults, large fonts on a wide screen, the folder
    // the program started in.
    calendar->SetSelectedDate(session_.ShownDate());
    FillWeekNumbers();
    session_.UseBuiltInDefaults();
    const QScreen *screen = QGuiApplication::primaryScreen();
    largeFontsAction->setChecked(screen != nullptr && screen->geometry().width() > 800);
    session_.SetLargeFonts(largeFontsAction->isChecked());
    session_.Places().StartDirectory = QDir::currentPath().toStdString();

    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    platform::NameControlsFromCaptions(*this);
}

MainWindow::~MainWindow() = default;

void MainWindow::SetViewWindow(ViewChoice choice, views::ViewWindow *view)
{
    const auto index = static_cast<std::size_t>(choice);
    if (index >= 1 && index < views_.size())
        views_[index] = view;
}

views::ViewWindow *MainWindow::ViewOf(int index) const
{
    return index >= 1 && index < static_cast<int>(views_.size()) ? views_[static_cast<std::size_t>(index)] : nullptr;
}

void MainWindow::BuildMenus()
{
    auto action = [this](QMenu *menu, const QString &text, const char *name, void (MainWindow::*handler)()) {
        QAction *a = menu->addAction(text);
        a->setObjectName(name);
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu *file = menuBar()->addMenu("&File");
    openAction = action(file, "&Open", "openAction", nullptr);
    openAction->setShortcut(QKeySequence::Open);
    connect(openAction, &QAction::triggered, this, [this] { files_->Open(); });
    recentMenu = file->addMenu("Open &Recent");
    recentMenu->setObjectName("recentMenu");
    recentMenu->menuAction()->setObjectName("openRecentAction");
    recentMenu->setToolTipsVisible(true);
    saveAction = action(file, "&Save", "saveAction", nullptr);
    saveAction->setShortcut(QKeySequence::Save);
    connect(saveAction, &QAction::triggered, this, [this] { files_->Save(); });
    saveAsAction = action(file, "Save &As", "saveAsAction", nullptr);
    connect(saveAsAction, &QAction::triggered, this, [this] { files_->SaveAs(); });
    restoreBackupAction = action(file, "Restore &Backup...", "restoreBackupAction", nullptr);
    connect(restoreBackupAction, &QAction::triggered, this, [this] { files_->RestoreBackup(); });
    exportCalendarAction = action(file, "&Export iCalendar...", "exportCalendarAction", &MainWindow::ExportCalendar);
    importCalendarAction = action(file, "&Import iCalendar...", "importCalendarAction", &MainWindow::ImportCalendar);
    syncAction = action(file, "S&ync", "syncAction", nullptr);
    connect(syncAction, &QAction::triggered, this, [this] { sync_->Sync(); });
    quitAction = action(file, "&Quit", "quitAction", nullptr);
    connect(quitAction, &QAction::triggered, this, &QWidget::close);

    views::AddGoToDateAction(views::AddEditMenu(*this, session_), session_);

    QMenu *view = menuBar()->addMenu("&View");
    auto *radio = new QActionGroup(this);
    const char *names[] = {"viewNoneAction", "viewDayAction", "viewWeekAction", "viewMonthAction", "viewYearAction"};
    const char *texts[] = {"&None", "&Day", "&Week", "&Month", "&Year"};
    QAction **items[] = {&viewNoneAction, &viewDayAction, &viewWeekAction, &viewMonthAction, &viewYearAction};
    for (int i = 0; i < 5; ++i) {
        *items[i] = action(view, texts[i], names[i], nullptr);
        connect(*items[i], &QAction::triggered, this, [this, i] { SelectView(i); });
        if (i < 4) { // the year item is a plain command
            (*items[i])->setCheckable(true);
            radio->addAction(*items[i]);
        }
    }
    viewNoneAction->setChecked(true);

    QMenu *programs = menuBar()->addMenu("External &Programs");
    runLinkAction = action(programs, "Run &Link Program", "runLinkAction", &MainWindow::RunLinkProgram);
    runDataAction = action(programs, "Run &Data Program", "runDataAction", &MainWindow::RunDataProgram);
    changeLinkAction = action(programs, "&Change Link Program", "changeLinkAction", &MainWindow::ChangeLinkProgram);
    changeDataAction = action(programs, "C&hange Data Program", "changeDataAction", &MainWindow::ChangeDataProgram);

    QMenu *options = menuBar()->addMenu("&Options");
    findAction = action(options, "&Find", "findAction", &MainWindow::OpenFind);
    // The checks toggle in their handlers, so the actions are not checkable by a click.
    auto check = [&](const QString &text, const char *name, void (MainWindow::*handler)(), bool on) {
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
    stayOnTopAction = check("&Stay on top", "stayOnTopAction", &MainWindow::ToggleStayOnTop, false);
    alarmAction = check("&Alarm", "alarmAction", &MainWindow::ToggleAlarm, true);
    largeFontsAction = check("&Large Fonts (Month View)", "largeFontsAction", &MainWindow::ToggleLargeFonts, true);
    toolBarAction = check("&Tool Bar", "toolBarAction", &MainWindow::ToggleToolBar, true);
    saveConfigurationAction = check("Save &Configuration on Exit", "saveConfigurationAction", &MainWindow::ToggleSaveConfiguration, true);
    syncSettingsAction = action(options, "Sy&nc Settings...", "syncSettingsAction", nullptr);
    connect(syncSettingsAction, &QAction::triggered, this, [this] { sync_->OpenSettings(); });
    infoAction = action(options, "&Info", "infoAction", &MainWindow::ShowInfo);
    statisticsAction = action(options, "S&tatistics", "statisticsAction", &MainWindow::ShowStatistics);
}

void MainWindow::BuildToolBar()
{
    toolBar = new QToolBar(centralWidget());
    toolBar->setObjectName("toolBar");
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(50, 20));
    toolBar->setGeometry(0, 0, kClientWidth, kToolBarHeight);
    // The buttons are placed by hand, edge to edge, so all five fit the window's width.
    int left = 0;
    struct Button {
        QToolButton **member;
        const char *name;
        const char *hint;
        const char *description;
        ToolImage image;
        std::function<void()> run;
    };
    const Button buttons[] = {
        {&openButton, "openButton", "Open File", "Opens a diary file", ToolImage::Open, [this] { files_->Open(); }},
        {&saveButton, "saveButton", "Save File", "Saves the diary to its file", ToolImage::Save, [this] { files_->Save(); }},
        {&saveAsButton, "saveAsButton", "Save As", "Saves the diary to another file", ToolImage::SaveAs, [this] { files_->SaveAs(); }},
        {&linkProgramButton, "linkProgramButton", "Run Link Program", "Starts the link program named in the options", ToolImage::LinkProgram, [this] { RunLinkProgram(); }},
        {&dataProgramButton, "dataProgramButton", "Run Dabase Program", "Starts the database program named in the options", ToolImage::DataProgram, [this] { RunDataProgram(); }},
    };
    for (const Button &b : buttons) {
        auto *button = new QToolButton(toolBar);
        button->setObjectName(b.name);
        button->setToolTip(b.hint);
        platform::Describe(*button, b.hint, b.description);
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

void MainWindow::BuildPanel()
{
    mainPanel = new QWidget(centralWidget());
    mainPanel->setObjectName("mainPanel");
    mainPanel->setGeometry(0, kClientHeight - kMainPanelHeight, kClientWidth, kMainPanelHeight);

    stepperPanel = new QWidget(mainPanel);
    stepperPanel->setObjectName("stepperPanel");
    stepperPanel->setGeometry(18, 7, 225, 33);
    stepperPanel->setAutoFillBackground(true);
    QPalette teal = stepperPanel->palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    teal.setColor(QPalette::WindowText, Qt::white);
    stepperPanel->setPalette(teal);

    todayButton = new QPushButton("Today", stepperPanel);
    todayButton->setObjectName("todayButton");
    todayButton->setGeometry(10, 6, 62, 23);
    todayButton->setIcon(platform::TodayGlyph());
    todayButton->setLayoutDirection(Qt::RightToLeft); // the glyph on the right
    todayButton->setFocusPolicy(Qt::TabFocus);
    connect(todayButton, &QPushButton::clicked, this, &MainWindow::GoToToday);

    QFont labelFont = font();
    labelFont.setBold(true);
    monthStepper = new platform::SpinButton(stepperPanel);
    monthStepper->setObjectName("monthStepper");
    monthStepper->setGeometry(81, 6, 18, 23);
    platform::Describe(*monthStepper, "Month", "Shows the next or the previous month");
    connect(monthStepper, &platform::SpinButton::upClicked, this, &MainWindow::NextMonth);
    connect(monthStepper, &platform::SpinButton::downClicked, this, &MainWindow::PreviousMonth);
    monthLabel = MakeLabel("Month", "monthLabel", stepperPanel, 107, 8);
    monthLabel->setFont(labelFont);
    monthLabel->adjustSize();
    yearStepper = new platform::SpinButton(stepperPanel);
    yearStepper->setObjectName("yearStepper");
    yearStepper->setGeometry(160, 6, 20, 23);
    platform::Describe(*yearStepper, "Year", "Shows the next or the previous year");
    connect(yearStepper, &platform::SpinButton::upClicked, this, &MainWindow::NextYear);
    connect(yearStepper, &platform::SpinButton::downClicked, this, &MainWindow::PreviousYear);
    yearLabel = MakeLabel("Year", "yearLabel", stepperPanel, 185, 8);
    yearLabel->setFont(labelFont);
    yearLabel->adjustSize();

    calendar = new platform::MonthGrid(session_.ShownDate(), mainPanel);
    calendar->setObjectName("calendar");
    calendar->setGeometry(18, 41, 225, 89);
    platform::Describe(*calendar, "Calendar", "The month of the shown date; choose a day to show it");
    calendar->ApplyDiaryLook(session_.Locale());
    connect(calendar, &platform::MonthGrid::dateChanged, this, &MainWindow::CalendarDateChanged);
    connect(calendar, &platform::MonthGrid::dateActivated, this, &MainWindow::CalendarActivated);

    QFont courier("Courier New");
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPixelSize(11);
    weekHeading = MakeLabel("Wk", "weekHeading", mainPanel, 2, 42);
    weekHeading->setFont(courier);
    weekHeading->setStyleSheet("color: red;");
    weekHeading->adjustSize();

    weekNumbers = new QListWidget(mainPanel);
    weekNumbers->setObjectName("weekNumbers");
    weekNumbers->setGeometry(3, 55, 14, 80);
    platform::Describe(*weekNumbers, "Week numbers", "The week of the year of each row of the calendar");
    platform::StyleWeekColumn(weekNumbers);

    viewChoice = new QGroupBox("View by..", mainPanel);
    viewChoice->setObjectName("viewChoice");
    viewChoice->setGeometry(249, 1, 65, 130);
    const char *items[] = {"none", "Day", "Week", "Month", "Year"};
    for (int i = 0; i < 5; ++i) {
        auto *button = new QRadioButton(items[i], viewChoice);
        button->setObjectName(QString("viewButton%1").arg(i));
        button->setGeometry(6, 20 + 21 * i, 56, 19);
        connect(button, &QRadioButton::clicked, this, [this, i] { SelectView(i); });
        viewButtons.push_back(button);
    }
    viewButtons[0]->setChecked(true);
}

void MainWindow::SelectView(int index)
{
    if (index < 0 || index > 4)
        return;
    // Until a view window exists, choosing it shows nothing and changes nothing.
    if (index == 0 || ViewOf(index) != nullptr)
        session_.SetView(static_cast<ViewChoice>(index)); // a change comes back through viewChanged
    ShowViewChoice();
}

void MainWindow::ShowViewChoice()
{
    const int index = static_cast<int>(session_.View());
    viewButtons[static_cast<std::size_t>(index)]->setChecked(true);
    QAction *items[] = {viewNoneAction, viewDayAction, viewWeekAction, viewMonthAction, viewYearAction};
    for (int i = 0; i < 4; ++i)
        items[i]->setChecked(i == index);
}

void MainWindow::HideViews()
{
    for (views::ViewWindow *view : views_)
        if (view != nullptr && view->Window()->isVisible())
            view->Window()->hide();
}

void MainWindow::ShowChosenView()
{
    HideViews();
    const int index = static_cast<int>(session_.View());
    if (index == 0)
        return;
    if (views::ViewWindow *view = ViewOf(index)) {
        view->Window()->setWindowState(Qt::WindowNoState);
        view->Window()->show();
        view->Fill();
        // The view is where the user works now: its window takes the keyboard, and its shown
        // day's list the focus.
        platform::BringToFront(*view->Window());
        view->Focus();
        // A view is shown with the caption of the diary as it stands.
        UpdateCaptions(session_.Places().CurrentFileName);
    }
}

void MainWindow::ShowSelectedView()
{
    if (views::ViewWindow *view = ViewOf(static_cast<int>(session_.View())))
        view->Fill();
}

void MainWindow::UpdateCaptions(const std::string &path)
{
    for (views::ViewWindow *view : views_)
        if (view != nullptr)
            view->Window()->setWindowTitle(platform::TitleWithModifiedMark(
                platform::FromAnsi(ViewCaption(view->CaptionTitle(), view->Window()->width(), Utf8ToAnsi(path)))));
    const std::string date = session_.Locale().FormatDate("mmmm d, yyyy", ToYmd(session_.ShownDate()));
    setWindowTitle(platform::TitleWithModifiedMark(platform::FromAnsi(date) + "    " +
                                                   QString::fromStdString(FileNamePart(path))));
}

void MainWindow::FillWeekNumbers() { platform::FillWeekColumn(weekNumbers, session_.ShownDate()); }

void MainWindow::CalendarDateChanged()
{
    session_.SetShownDate(calendar->SelectedDate());
    UpdateCaptions(session_.Places().CurrentFileName);
    FillWeekNumbers();
}

void MainWindow::CalendarActivated()
{
    if (session_.View() != ViewChoice::None)
        ShowSelectedView();
    else
        SelectView(1);
}

void MainWindow::MoveCalendar(const QDate &date)
{
    session_.SetShownDate(date);
    ShowSelectedView();
}

void MainWindow::GoToToday() { MoveCalendar(session_.Today()); }
// QDate keeps the day where the new month has it and takes the month's last day otherwise, so
// 29 February becomes 28 February and the 31st the last day of a shorter month.
void MainWindow::NextYear() { MoveCalendar(session_.ShownDate().addYears(1)); }
void MainWindow::PreviousYear() { MoveCalendar(session_.ShownDate().addYears(-1)); }
void MainWindow::NextMonth() { MoveCalendar(session_.ShownDate().addMonths(1)); }
void MainWindow::PreviousMonth() { MoveCalendar(session_.ShownDate().addMonths(-1)); }

void MainWindow::ToggleStayOnTop()
{
    stayOnTopAction->setChecked(!stayOnTopAction->isChecked());
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTopAction->isChecked());
    if (visible)
        show();
}

void MainWindow::ToggleLargeFonts()
{
    largeFontsAction->setChecked(!largeFontsAction->isChecked());
    session_.SetLargeFonts(largeFontsAction->isChecked());
    ShowChosenView();
}

void MainWindow::PlaceToolBar()
{
    const bool on = toolBarAction->isChecked();
    toolBar->setVisible(on);
    const int clientHeight = on ? kClientHeight : kClientHeight - kToolBarHeight;
    centralWidget()->setFixedSize(kClientWidth, clientHeight);
    mainPanel->move(0, clientHeight - kMainPanelHeight);
    setFixedSize(kClientWidth, clientHeight + menuBar()->sizeHint().height());
}

void MainWindow::ToggleToolBar()
{
    toolBarAction->setChecked(!toolBarAction->isChecked());
    PlaceToolBar();
}

void MainWindow::ToggleSaveConfiguration() { saveConfigurationAction->setChecked(!saveConfigurationAction->isChecked()); }

void MainWindow::ToggleAlarm() { SwitchAlarms(!alarmAction->isChecked()); }

void MainWindow::SwitchAlarms(bool on)
{
    alarmAction->setChecked(on);
    emit alarmsSwitched(on);
}

void MainWindow::OpenFind()
{
    findPosition_ = {FindStartPosition(session_.Store().Entries, findDialog->Options().Down), false};
    findDialog->show();
    platform::BringToFront(*findDialog);
}

void MainWindow::FindNext()
{
    const std::optional<FindMatch> match = app::FindNext(session_.Store().Entries, findPosition_, findDialog->Options());
    if (!match) {
        session_.Dialogs().Message(platform::MessageKind::Information, "Text not found", true);
        return;
    }
    GoToMatch(*match);
}

void MainWindow::FindAll()
{
    if (findAllWindow->ListMatches(findDialog->Options()) == 0)
        session_.Dialogs().Message(platform::MessageKind::Information, "Text not found", true);
}

void MainWindow::GoToMatch(const FindMatch &match)
{
    const EntryTable &entries = session_.Store().Entries;
    if (match.Record >= entries.size())
        return;
    const DiaryEntry record = entries[match.Record];
    session_.SetShownDate(FromDayNumber(record.ItemDate));
    ShowSelectedView();
    if (match.Place != MatchPlace::Memo || memoWindow_ == nullptr)
        return;
    memoWindow_->ShowMemoText(record.MemoText.str());
    memoWindow_->SelectShownText(match.Start, match.Length);
    memoWindow_->show();
    platform::BringToFront(*memoWindow_);
}

void MainWindow::OpenRecent(const std::string &path)
{
    // Nothing is closed for a diary that is not there, so this is asked before the guard.
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        if (session_.Dialogs().AskYesNo("The diary \"" + path + "\" cannot be found: it may have been moved, "
                                        "renamed or deleted.\n\nRemove it from the recent diaries?",
                                        false, platform::MessageKind::Warning))
            ForgetDiary(path);
        return;
    }
    files_->OpenPath(path);
}

void MainWindow::RememberDiary(const std::string &path)
{
    recentDiaries_ = WithRecentOnTop(recentDiaries_, path);
    FillRecentMenu();
}

void MainWindow::ForgetDiary(const std::string &path)
{
    recentDiaries_ = WithoutRecent(recentDiaries_, path);
    FillRecentMenu();
}

void MainWindow::FillRecentMenu()
{
    // The action being triggered may be one of these: each goes once its signal is over.
    for (QAction *old : recentMenu->actions()) {
        recentMenu->removeAction(old);
        old->deleteLater();
    }
    for (std::size_t i = 0; i < recentDiaries_.size(); ++i) {
        const std::string path = recentDiaries_[i];
        const QString full = QString::fromStdString(path);
        // Numbered for the keyboard; a long path loses its middle, and the tip shows it whole.
        const QString shown = recentMenu->fontMetrics().elidedText(full, Qt::ElideMiddle, 400);
        QAction *action = recentMenu->addAction(QString("&%1 %2").arg(i + 1).arg(QString(shown).replace("&", "&&")));
        action->setObjectName(QString("recentAction%1").arg(i + 1));
        action->setToolTip(full);
        action->setStatusTip(full);
        connect(action, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
    // An empty list is greyed out rather than opening onto nothing.
    recentMenu->menuAction()->setEnabled(!recentDiaries_.empty());
}

namespace {

const std::vector<platform::FileFilter> kCalendarFilters{{"iCalendar File", "*.ics"}, {"All Files", "*.*"}};

} // namespace

void MainWindow::ExportCalendar()
{
    platform::FileDialogRequest request{"Export iCalendar", kCalendarFilters, 0, session_.Places().DiaryDirectory, "*.ics"};
    const std::optional<std::string> path = session_.Dialogs().SaveFile(request);
    if (!path)
        return;
    const exchange::ExportResult exported = exchange::ExportCalendar(
        session_.Store(), {session_.Places().CurrentFileName, platform::UtcSecondsOf(session_.Clock().Now())});
    QSaveFile file(QString::fromStdString(*path));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(exported.Text.data(), static_cast<qint64>(exported.Text.size())) !=
            static_cast<qint64>(exported.Text.size()) ||
        !file.commit()) {
        session_.Dialogs().Message(platform::MessageKind::Error,
                                   "The calendar could not be written to " + *path + ": " + file.errorString().toStdString());
        return;
    }
    // A line for each entry not exported exactly: as long as the diary is, so it scrolls.
    session_.Dialogs().ShowReport(platform::MessageKind::Information, exchange::ReportText(exported.Report, false),
                                  "The calendar is written to " + *path + ".", platform::MessageButtons::Ok);
}

void MainWindow::ImportCalendar()
{
    platform::FileDialogRequest request{"Import iCalendar", kCalendarFilters, 0, session_.Places().DiaryDirectory, "*.ics"};
    request.OverwritePrompt = false;
    const std::optional<std::string> path = session_.Dialogs().OpenFile(request);
    if (!path)
        return;
    QFile file(QString::fromStdString(*path));
    if (!file.open(QIODevice::ReadOnly)) {
        session_.Dialogs().Message(platform::MessageKind::Error, "The file " + *path + " cannot be read: " +
                                                                     file.errorString().toStdString());
        return;
    }
    // One byte more than the import takes, so a file too large is told as such.
    const QByteArray bytes = file.read(static_cast<qint64>(exchange::kMaxImportBytes) + 1);
    exchange::ImportOptions options;
    options.Diary = &session_.Store().Entries; // what is there already is not added twice
    const exchange::ImportResult imported =
        exchange::ImportCalendar(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                 session_.Store().TodoListNames, options);
    if (imported.Error) {
        const std::string refusal = "The file " + *path + " cannot be imported: " + *imported.Error;
        // What was read of it is shown too, so the component to blame can be found.
        if (!imported.Report.HasLines())
            session_.Dialogs().Message(platform::MessageKind::Error, refusal);
        else
            session_.Dialogs().ShowReport(platform::MessageKind::Error, exchange::ReportText(imported.Report, true), refusal,
                                          platform::MessageButtons::Ok);
        return;
    }
    // The report has a line for each event changed or skipped, so it may be far longer than a
    // message box can show with its buttons still on the screen.
    const std::string report = exchange::ReportText(imported.Report, true);
    if (imported.Entries.empty()) {
        session_.Dialogs().ShowReport(platform::MessageKind::Information, report, "Nothing to add.",
                                      platform::MessageButtons::Ok);
        return;
    }
    if (!session_.Dialogs().ShowReport(platform::MessageKind::Confirmation, report, "Add these entries to the diary?"))
        return;
    const std::size_t count = imported.Entries.size();
    session_.Apply({"Import " + std::to_string(count) + (count == 1 ? " entry" : " entries") + " from " +
                        FileNamePart(*path),
                    exchange::ImportWrites(session_.Store(), imported), imported.TodoListNames});
}

void MainWindow::ShowStatistics()
{
    session_.Dialogs().Message(platform::MessageKind::Information, StatisticsText(session_.Store()));
}

void MainWindow::ShowInfo()
{
    session_.Dialogs().Message(platform::MessageKind::Information, InfoText());
}

void MainWindow::RunLinkProgram()
{
    RunExternalProgram(ProgramKind::Link, session_.Places().LinkProgram, false, session_.Dialogs(), session_.Launcher());
}

void MainWindow::RunDataProgram()
{
    RunExternalProgram(ProgramKind::Data, session_.Places().DataProgram, false, session_.Dialogs(), session_.Launcher());
}

void MainWindow::ChangeLinkProgram()
{
    RunExternalProgram(ProgramKind::Link, session_.Places().LinkProgram, true, session_.Dialogs(), session_.Launcher());
}

void MainWindow::ChangeDataProgram()
{
    RunExternalProgram(ProgramKind::Data, session_.Places().DataProgram, true, session_.Dialogs(), session_.Launcher());
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FirstShow();
    }
}

void MainWindow::FirstShow()
{
    session_.NewDiary();
    const std::string path = arguments_.empty() ? std::string() : arguments_.front();
    bool loaded = false;
    bool refused = false;
    if (!path.empty() && QFileInfo::exists(QString::fromStdString(path))) {
        loaded = files_->OpenDiary(path, false);
        refused = !loaded;
    } else if (!path.empty()) {
        files_->TakeName(path); // a diary new to its file: Save makes it
    }
    // A missing file becomes the diary's name, so Save makes it; a file that was refused keeps
    // no name, so that a Save can never write the empty diary over it.
    session_.Places().CurrentFileName = refused ? std::string() : path;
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
    window->resize(bounds.Width, bounds.Height);
    window->move(platform::PlaceOnScreen(QPoint(bounds.Left, bounds.Top), window->size()));
}

} // namespace

void MainWindow::ReadConfigurationFile()
{
    session::DiaryPlaces &places = session_.Places();
    platform::IniFile ini(iniPath_);
    if (iniPath_.empty())
        session_.Dialogs().Message(
            platform::MessageKind::Warning,
            "There is no home folder (HOME is not set, or is the root of the disk), so there is nowhere to keep "
            "the configuration: the options, the recent diaries and the moment of the last alarm scan are not "
            "kept, and alarms that fall while the program is closed are not listed at the next start.");
    if (!ini.Refusal().empty())
        session_.Dialogs().Message(platform::MessageKind::Warning,
                                   ini.Refusal() + ". The options are not taken from it nor written to it; "
                                                   "it is left as it is.");
    ConfigurationValues current;
    current.LinkProgram = places.LinkProgram;
    current.DiaryDirectory = places.DiaryDirectory;
    current.DataProgram = places.DataProgram;
    current.MainTop = geometry().top();
    current.MainLeft = geometry().left();
    current.ToolBar = toolBarAction->isChecked();
    current.Alarm = alarmAction->isChecked();
    current.LargeFontsMonth = largeFontsAction->isChecked();
    WindowBounds *views[] = {nullptr, &current.Day, &current.Week, &current.Month, &current.Year};
    for (std::size_t i = 1; i < 5; ++i)
        if (views::ViewWindow *view = views_[i])
            *views[i] = BoundsOf(view->Window());
    const ConfigurationValues values = ReadConfiguration(ini, current, places.StartDirectory);
    findDialog->searchMemos->setChecked(ReadSearchMemos(ini, findDialog->searchMemos->isChecked()));

    places.LinkProgram = values.LinkProgram;
    places.DiaryDirectory = values.DiaryDirectory;
    places.DataProgram = values.DataProgram;
    heightWithToolBar_ = height();
    // The window's own area is placed and written, not its frame: it is placed while it is being
    // shown, before the window manager has said how large its frame is, and a frame position
    // taken for the area would move the window up by its title bar at every start.
    setGeometry(QRect(platform::PlaceOnScreen(QPoint(values.MainLeft, values.MainTop), size()), size()));
    // Each option is set to the opposite and clicked, so its handler applies the value.
    toolBarAction->setChecked(!values.ToolBar);
    ToggleToolBar();
    alarmAction->setChecked(!values.Alarm);
    ToggleAlarm();
    largeFontsAction->setChecked(!values.LargeFontsMonth);
    ToggleLargeFonts();
    const WindowBounds *read[] = {nullptr, &values.Day, &values.Week, &values.Month, &values.Year};
    for (std::size_t i : {2u, 1u, 3u, 4u}) // week, day, month, year
        if (views::ViewWindow *view = views_[i])
            Apply(view->Window(), *read[i]);
    pendingViews_ = {values.Day, values.Week, values.Month, values.Year};
}

void MainWindow::WriteConfigurationFile()
{
    if (!saveConfigurationAction->isChecked() || iniPath_.empty()) // no place for it: said at the start
        return;
    const session::DiaryPlaces &places = session_.Places();
    platform::IniFile ini(iniPath_);
    ConfigurationValues values;
    values.LinkProgram = places.LinkProgram;
    values.DiaryDirectory = places.DiaryDirectory;
    values.DataProgram = places.DataProgram;
    values.MainTop = geometry().top();
    values.MainLeft = geometry().left();
    values.ToolBar = toolBarAction->isChecked();
    values.Alarm = alarmAction->isChecked();
    values.LargeFontsMonth = largeFontsAction->isChecked();
    // Windows not built yet keep the bounds the file gave them.
    values.Day = pendingViews_[0];
    values.Week = pendingViews_[1];
    values.Month = pendingViews_[2];
    values.Year = pendingViews_[3];
    WindowBounds *views[] = {nullptr, &values.Day, &values.Week, &values.Month, &values.Year};
    for (std::size_t i = 1; i < 5; ++i)
        if (views::ViewWindow *view = views_[i])
            *views[i] = BoundsOf(view->Window());
    // The find window's choice and the recent diaries have sections of their own, after the
    // ones a new file starts with.
    bool written = WriteConfiguration(ini, values);
    WriteSearchMemos(ini, findDialog->searchMemos->isChecked());
    WriteRecentDiaries(ini, recentDiaries_);
    written = ini.Save() && written;
    // A file that is not configuration was named at start-up and is left alone.
    if (!written && ini.Refusal().empty())
        session_.Dialogs().Message(platform::MessageKind::Warning,
                                   "The configuration could not be written to \"" + iniPath_ + "\".");
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!files_->GuardUnsavedChanges()) {
        event->ignore();
        return;
    }
    WriteConfigurationFile();
    findDialog->hide();
    findAllWindow->hide();
    emit closed();
    event->accept();
}

} // namespace tessaryn::app
