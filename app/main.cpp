// Tessaryn: start-up. The platform services are installed, the windows are made once in their
// order, and the event loop runs until the main window closes.

#include "app/configuration.h"
#include "app/main_window.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/program_launcher.h"
#include "platform/qt_locale.h"
#include "platform/services.h"
#include "editor/date_picker_form.h"
#include "editor/edit_item_form.h"
#include "editor/memo_form.h"
#include "editor/repeat_erase_form.h"
#include "editor/repeat_save_form.h"
#include "engine/occurrence_dialog.h"
#include "views/day_form.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt would stop with a terse message; say what to do instead.
bool DisplayAvailable()
{
#if defined(Q_OS_LINUX)
    return std::getenv("QT_QPA_PLATFORM") != nullptr || std::getenv("DISPLAY") != nullptr ||
           std::getenv("WAYLAND_DISPLAY") != nullptr;
#else
    return true;
#endif
}

} // namespace

int main(int argc, char **argv)
{
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "Tessaryn needs a display, and none was found (DISPLAY is not set).\n"
                             "On a machine without one, run it under a virtual display:\n"
                             "  xvfb-run -a %s [FILE.ivr]\n",
                     argv[0]);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("Tessaryn");
    QApplication::setApplicationDisplayName("Tessaryn");

    using namespace tessaryn;
    platform::SystemClock clock;
    platform::QtDialogs dialogs;
    platform::QtProgramLauncher launcher;
    const platform::QtLocaleFormat locale;
    platform::Platform() = {&clock, &dialogs, &launcher, &locale};

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(QString::fromLocal8Bit(argv[i]).toStdString());
    const app::CommandLine commandLine = app::ParseCommandLine(arguments);
    const std::string iniPath = app::ConfigurationFilePath(
        QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString(), commandLine.IniPath);

    // The windows, in the order they have always been made; each later window takes its place.
    app::TForm1 mainWindow(commandLine.Files, iniPath);
    app::Form1() = &mainWindow;
    editor::TEditItemForm editForm;
    editor::EditItemForm() = &editForm;
    TOccurForm occurForm;
    OccurForm() = &occurForm;
    editor::TRepeatSaveForm repeatSaveForm;
    editor::RepeatSaveForm() = &repeatSaveForm;
    editor::TRepeatEraseForm repeatEraseForm;
    editor::RepeatEraseForm() = &repeatEraseForm;
    editor::TSetDateForm setDateForm;
    editor::SetDateForm() = &setDateForm;
    editor::TMemoForm memoForm;
    editor::MemoForm() = &memoForm;
    views::TDayForm dayForm;
    views::DayForm() = &dayForm;
    app::ViewWindows()[1] = &dayForm;
    dayForm.OpenEntry = [](const DayItem &item, int row, const char *box) {
        editor::EditItemForm()->EditListLine(item.EntryIndex, row, item.EntryType, box);
    };
    dayForm.StartEntry = [](int type) { editor::EditItemForm()->StartNewEntry(type); };

    mainWindow.show();
    return application.exec();
}
