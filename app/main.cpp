// Tessaryn: start-up. The arguments are read, the Qt services are made, the composition root
// makes the windows, and the event loop runs until the main window closes.

#include "app/application.h"
#include "app/configuration.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/diary_file.h"
#include "platform/notifier.h"
#include "platform/printer.h"
#include "platform/program_launcher.h"
#include "platform/qt_locale.h"
#include "platform/window_fonts.h"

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
    // Only the name: a display name would be added by Qt to the end of every window's caption.
    QApplication::setApplicationName("Tessaryn");

    using namespace tessaryn;
    platform::InstallWindowFonts();
    platform::SystemClock clock;
    platform::QtDialogs dialogs;
    platform::QtProgramLauncher launcher;
    const platform::QtLocaleFormat locale;
    platform::DiskDiaryFiles files;
    platform::TrayNotifier notifier;
    platform::QtPrinter printer; // landscape from the start

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(QString::fromLocal8Bit(argv[i]).toStdString());
    const app::CommandLine commandLine = app::ParseCommandLine(arguments);
    const std::string iniPath = app::ConfigurationFilePath(
        QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString(), commandLine.IniPath);

    app::Application program({clock, dialogs, launcher, locale, files, notifier, printer}, commandLine.Files, iniPath);
    program.Show();
    return application.exec();
}
