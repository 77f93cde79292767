// tessaryn-screens: renders every window and dialog of the program on the offscreen platform
// into PNG files, with the sample diary, a fixed clock (Thursday 24 December 2026, 10:00) and
// the English locale. A change that moves pixels shows as a changed picture.
//
//   tessaryn-screens [OUTPUT_FOLDER]     (default: the source tree's docs/screens)

#include "app/application.h"
#include "app/find_all_window.h"
#include "app/find_dialog.h"
#include "app/sync_settings_dialog.h"
#include "platform/secret_store.h"
#include "data/date_rules.h"
#include "data/diary_store.h"
#include "engine/alarm_scan.h"
#include "data/locale_format.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/diary_file.h"
#include "platform/notifier.h"
#include "platform/clipboard.h"
#include "platform/printer.h"
#include "platform/program_launcher.h"
#include "platform/window_fonts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace tessaryn;

namespace {

QString outputFolder;
int failures = 0;

void Save(QWidget *window, const QString &name)
{
    QApplication::processEvents();
    const QString path = QDir(outputFolder).filePath(name + ".png");
    if (window == nullptr || !window->grab().save(path, "PNG")) {
        std::fprintf(stderr, "tessaryn-screens: could not draw %s\n", qPrintable(path));
        ++failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// Message boxes answered from a script, the program's own windows run modally as the program
// runs them: CaptureModal draws each as it first appears.
class ScreenDialogs final : public platform::ScriptedDialogs {
public:
    int RunModal(QDialog &dialog) override { return dialog.exec(); }
};

// Runs `open`, which shows a modal window and waits for it; once it is up its picture is saved,
// `inside` runs (it may open further modal windows) and the window is closed.
void CaptureModal(const QString &name, const std::function<void()> &open,
                  const std::function<void(QWidget *)> &inside = {})
{
    QTimer::singleShot(0, [name, inside] {
        QWidget *window = QApplication::activeModalWidget();
        Save(window, name);
        if (inside && window != nullptr)
            inside(window);
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
    });
    open();
}

// The record of the sample diary with this text (Windows-1252).
int RecordOf(const DiaryStore &store, const char *text)
{
    const EntryTable &entries = store.Entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].ItemText == text && entries[i].ItemType >= kTimed && entries[i].ItemType <= kTodo)
            return static_cast<int>(i);
    std::fprintf(stderr, "tessaryn-screens: the sample has no entry \"%s\"\n", text);
    ++failures;
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::InstallWindowFonts();
    outputFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(TESSARYN_SOURCE_DIR "/docs/screens");
    if (!QDir().mkpath(outputFolder)) {
        std::fprintf(stderr, "tessaryn-screens: cannot make %s\n", qPrintable(outputFolder));
        return 1;
    }

    platform::FixedClock clock({20811, 10 * 60, 0}); // Thursday 24 December 2026, 10:00
    ScreenDialogs dialogs;
    platform::RecordingLauncher launcher;
    platform::DiskDiaryFiles files(platform::DiaryBackups::DefaultRoot(), false);
    platform::RecordingNotifier notifier;
    platform::RecordingPrinter printer;
    platform::MemoryClipboard clipboard;

    // A configuration file of its own, so nothing of the user's is read or written.
    QTemporaryDir configuration;
    app::Application program({clock, dialogs, launcher, EnglishLocale(), files, notifier, printer, clipboard},
                             {TESSARYN_SOURCE_DIR "/examples/sample.ivr"},
                             configuration.filePath("Ivarel.Ini").toStdString());
    app::MainWindow &mainWindow = program.Main();
    views::DayView &dayForm = program.DayView();
    views::WeekView &weekForm = program.WeekView();
    editor::EntryEditor &editForm = program.Editor();
    mainWindow.saveConfigurationAction->setChecked(false);
    auto RecordOf = [&](const char *text) { return ::RecordOf(program.Session().Store(), text); };

    program.Show();
    Save(&mainWindow, "main_window");

    mainWindow.SelectView(1);
    Save(&dayForm, "day_view");
    dayForm.showTodosAction->trigger();
    Save(&dayForm, "day_view_todos");
    dayForm.showTodosAction->trigger();
    dayForm.resize(1000, 700);
    Save(&dayForm, "day_view_large");
    dayForm.resize(562, 419);

    // The month of the sample's 24 December 2026, in the normal and the large setting.
    views::MonthView &monthForm = program.MonthView();
    const bool large = mainWindow.largeFontsAction->isChecked();
    if (large)
        mainWindow.ToggleLargeFonts();
    mainWindow.SelectView(3);
    Save(&monthForm, "month_view");
    mainWindow.ToggleLargeFonts();
    Save(&monthForm, "month_view_large");
    if (!large)
        mainWindow.ToggleLargeFonts();

    struct EditorPicture {
        const char *name;
        const char *entry;
        std::uint8_t type; // the item type the editor opens it as
    };
    const EditorPicture editors[] = {
        {"editor_timed", "Dentist appointment", kTimed},
        {"editor_timed_weekly", "Team meeting", kTimed},
        {"editor_untimed", "Grocery list (\xA3 40 budget)", kUntimed},
        {"editor_untimed_monthly_date", "Pay rent", kUntimed},
        {"editor_untimed_monthly_day", "Volunteer shifts", kUntimed},
        {"editor_untimed_yearly", "Tax return due", kUntimed},
        {"editor_anniversary", "Grandma's birthday", kAnniversary},
        {"editor_todo", "Quarterly report", kTodo},
        {"editor_todo_crossed", "Renew passport", kTodo},
    };
    for (const EditorPicture &picture : editors) {
        const int record = RecordOf(picture.entry);
        if (record < 0)
            continue;
        CaptureModal(picture.name, [&] { editForm.EditEntry({record, picture.type}); });
    }
    CaptureModal("editor_new_timed", [&] { editForm.StartNewEntry(EntryKind::Timed); });

    // The editor's dialogs, opened from the editor as a person would.
    const int yoga = RecordOf("Yoga class");
    if (yoga >= 0)
        CaptureModal("editor_yoga", [&] { editForm.EditEntry({yoga, kTimed}); },
                     [&](QWidget *) {
                         CaptureModal("occurrences", [&] { editForm.occurrencesButton->click(); });
                         CaptureModal("date_picker", [&] { editForm.PickStartDate(); });
                         // Cancelling the choice closes the editor too, so this comes last.
                         CaptureModal("repeat_save", [&] { editForm.saveButton->click(); });
                     });
    if (yoga >= 0)
        CaptureModal("editor_yoga_again", [&] { editForm.EditEntry({yoga, kTimed}); },
                     [&](QWidget *) { CaptureModal("repeat_erase", [&] { editForm.eraseButton->click(); }); });
    const int groceries = RecordOf("Grocery list (\xA3 40 budget)");
    if (groceries >= 0)
        CaptureModal("editor_groceries", [&] { editForm.EditEntry({groceries, kUntimed}); },
                     [&](QWidget *) { CaptureModal("memo", [&] { editForm.viewMemoButton->click(); }); });

    // The week of the sample's today, with its to-dos, then one that spans the turn of the year,
    // also at the largest size.
    mainWindow.SelectView(2);
    Save(&weekForm, "week_view");
    weekForm.showTodosAction->trigger();
    Save(&weekForm, "week_view_todos");
    weekForm.showTodosAction->trigger();
    program.Session().SetShownDate(QDate(2026, 12, 30));
    mainWindow.ShowSelectedView();
    Save(&weekForm, "week_view_spanning");
    weekForm.resize(weekForm.maximumSize());
    Save(&weekForm, "week_view_large");
    weekForm.resize(weekForm.minimumSize());
    program.Session().SetShownDate(QDate(2026, 12, 24));

    // The alarm window as a scan on Monday 28 December at 09:45 shows it, its bell swung both
    // ways; and an entry's text of the full fifty characters, in the smaller font that fits.
    app::AlarmWindow &alarmForm = program.Alarm();
    const EntryTable &entries = program.Session().Store().Entries;
    const int monday = 20815;
    const std::vector<DueAlarm> due = DueAlarms(entries, monday, 9 * 60 + 45, EnglishLocale());
    if (due.empty()) {
        std::fprintf(stderr, "tessaryn-screens: the sample has no alarm on 28 December at 09:45\n");
        ++failures;
    } else {
        alarmForm.ShowAlarm(due.front());
        alarmForm.show();
        Save(&alarmForm, "alarm_window");
        alarmForm.SwapBells();
        Save(&alarmForm, "alarm_window_swung");
        DueAlarm longest = due.front();
        longest.TextLabel = "\"Team meeting: budget review with finance, room 4.12\"";
        alarmForm.ShowAlarm(longest);
        Save(&alarmForm, "alarm_window_long_text");
        alarmForm.hide();
    }

    // Missed alarms: as if the diary had last been scanned at the fixed moment and started
    // again on Tuesday 12 January 2027 at 10:00.
    app::MissedAlarmsWindow &missedForm = program.MissedAlarms();
    missedForm.ShowAlarms(MissedAlarms(entries, {20811, 10 * 60}, {20830, 10 * 60}, EnglishLocale()));
    Save(&missedForm, "missed_alarms");
    missedForm.hide();

    // The find window with memos searched too, and the list of every match of its text.
    mainWindow.findAction->trigger();
    mainWindow.findDialog->findText->setText("the");
    mainWindow.findDialog->searchMemos->setChecked(true);
    Save(mainWindow.findDialog, "find");
    mainWindow.findDialog->findAllButton->click();
    Save(mainWindow.findAllWindow, "find_all");
    mainWindow.findAllWindow->hide();
    mainWindow.findDialog->hide();

    // The sync settings, the calendars found on the server listed, a password typed. A keyring
    // in memory: nothing of the user's is read or written.
    {
        platform::MemorySecretStore secrets;
        mainWindow.Sync().UseSecretStore(secrets);
        app::SyncSettingsDialog &dialog = *mainWindow.Sync().settingsDialog;
        dialog.SetDiscovery([](const sync::Account &) {
            return sync::DavResult<std::vector<sync::CalendarInfo>>{
                {{"https://calendar.example.org/dav/calendars/anna/personal/", "Personal", {"VEVENT", "VTODO"}},
                 {"https://calendar.example.org/dav/calendars/anna/family/", "Family", {"VEVENT"}}},
                std::nullopt};
        });
        dialog.ShowSettings({"https://calendar.example.org/", "anna", "", "", true});
        dialog.password->setText("not shown");
        dialog.findCalendarsButton->click();
        dialog.show();
        Save(&dialog, "sync_settings");
        dialog.hide();
    }

    // The year planner of the sample's year, the calendar on its 24 December.
    mainWindow.SelectView(4);
    views::YearView &yearForm = program.YearView();
    Save(&yearForm, "year_view");

    // The same year with a mark of every colour, a day of four marks and a full one, and a
    // mark clicked. Nothing is drawn after this, so the sample may change.
    {
        session::Session &session = program.Session();
        auto mark = [&](int month, int day, char symbol, int minutes, const char *text) {
            DiaryEntry e;
            e.ItemType = minutes > 0 ? kTimed : kUntimed;
            e.ItemDate = DateToDayNumber(std::chrono::year{2026} / month / day);
            e.SlotTime = minutes > 0 ? 0 : kNoSlot;
            e.StartTime = 9 * 60;
            e.Duration = static_cast<std::uint16_t>(minutes);
            e.ItemFlags = (1U << kFlagNoRepeat) | (1U << kFlagActive) | (1U << kFlagSymbol) | (1U << kFlagNoAlarm) |
                          (1U << kFlagNoMemo);
            e.Symbol = static_cast<std::uint8_t>(symbol);
            e.ItemText = text;
            e.AlarmArmed = 1;
            session.AddEntry(e);
        };
        const char symbols[] = "ABHLMRVdefpX";
        for (int i = 0; symbols[i] != 0; ++i)
            mark(11, 2 + 2 * i, symbols[i], 0, "Symbol colour");
        mark(11, 28, 'W', 4 * 60 + 30, "Workshop, four and a half hours");
        mark(12, 2, 'W', 7 * 60, "Workshop, seven hours");
        for (char symbol : {'A', 'B', 'L', 'R'})
            mark(12, 10, symbol, 0, "One of four");
        for (char symbol : {'A', 'B', 'L', 'R', 'V'})
            mark(12, 18, symbol, 0, "One of five");
        yearForm.planner->SetCurrentCell(views::YearCells::BlockOf(QDate(2026, 12, 10)) + QPoint(1, 0));
        yearForm.ShowClickedCell();
        Save(&yearForm, "year_view_marks");
    }

    mainWindow.SelectView(0);
    return failures == 0 ? 0 : 1;
}
