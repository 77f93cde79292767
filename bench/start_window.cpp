// Start to the first painted main window, timed from outside as a whole process:
//   start_window program [DIARY]   the program's own windows made as the program makes them,
//                                  the diary opened, the main window shown and painted once
// It quits as soon as the first paint has been flushed, so the process's wall time is the
// start to the first visible window; bare_window is the same for a bare Qt window. Run the
// two in turn, A B A B, under a display, e.g. each with /usr/bin/time -f %e.
// Writing the 10 MB benchmark diary: start_window write-large FILE.
// The configuration file is a fresh one in a temporary folder, so every run starts alike.

#include "app/application.h"
#include "app/configuration.h"
#include "bench/large_diary.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/diary_file.h"
#include "platform/notifier.h"
#include "platform/print_spooler.h"
#include "platform/printer.h"
#include "platform/program_launcher.h"
#include "platform/qt_locale.h"
#include "platform/window_fonts.h"

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// Quits the event loop once the first paint event has been handled and flushed.
class QuitOnFirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window()->objectName() == name) {
            seen_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
    QString name;

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    using namespace tessaryn;
    if (argc >= 3 && std::strcmp(argv[1], "write-large") == 0) {
        const std::vector<std::uint8_t> image = bench::MakeLargeDiaryImage();
        std::ofstream(argv[2], std::ios::binary).write(reinterpret_cast<const char *>(image.data()),
                                                       static_cast<std::streamsize>(image.size()));
        return 0;
    }
    if (argc < 2 || std::strcmp(argv[1], "program") != 0) {
        std::fputs("usage: start_window program [DIARY] | write-large FILE\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    QuitOnFirstPaint quit;
    application.installEventFilter(&quit);
    QApplication::setApplicationName("Tessaryn");
    platform::InstallWindowFonts();
    QTemporaryDir folder;
    platform::SystemClock clock;
    platform::QtDialogs dialogs;
    platform::QtProgramLauncher launcher;
    const platform::QtLocaleFormat locale;
    platform::DiskDiaryFiles files;
    platform::TrayNotifier notifier;
    platform::CupsSpooler spooler;
    platform::QtPrinter printer(dialogs, spooler);
    platform::QtClipboard clipboard;
    std::vector<std::string> diaries;
    if (argc >= 3)
        diaries.emplace_back(argv[2]);
    quit.name = "mainWindow";
    app::Application program({clock, dialogs, launcher, locale, files, notifier, printer, clipboard}, diaries,
                             folder.filePath("tessaryn.ini").toStdString());
    program.Show();
    return application.exec();
}
