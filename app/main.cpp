// Tessaryn: start-up. The arguments are read, the Qt services are made, the composition root
// makes the windows, and the event loop runs until the main window closes.

#include "app/application.h"
#include "app/configuration.h"
#include "app/print_command.h"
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
#include <QDir>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <sstream>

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
    using namespace tessaryn;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(QString::fromLocal8Bit(argv[i]).toStdString());
    const app::CommandLine commandLine = app::ParseCommandLine(arguments);
    // These answer without a display.
    if (!commandLine.Refusal.empty()) {
        std::fprintf(stderr, "tessaryn: %s\n\n%s", commandLine.Refusal.c_str(), app::UsageText().c_str());
        return 2;
    }
    if (commandLine.Help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (commandLine.Version) {
        std::printf("tessaryn %s\n", TESSARYN_VERSION);
        return 0;
    }
    const bool printPdf = !commandLine.PrintPdfView.empty();
    if (printPdf)
        qputenv("QT_QPA_PLATFORM", "offscreen"); // no window reaches a screen
    else if (!DisplayAvailable()) {
        std::fprintf(stderr, "Tessaryn needs a display, and none was found (DISPLAY is not set).\n"
                             "On a machine without one, run it under a virtual display:\n"
                             "  xvfb-run -a %s [FILE.ivr]\n",
                     argv[0]);
        return 1;
    }
    QApplication application(argc, argv);
    // Only the name: a display name would be added by Qt to the end of every window's caption.
    QApplication::setApplicationName("Tessaryn");
    // The project's icon, drawn from desktop/tessaryn.svg at build time, in every size it has.
    QIcon icon;
    for (const QString &size : QDir(":/icons").entryList())
        icon.addFile(":/icons/" + size + "/apps/tessaryn.png");
    QApplication::setWindowIcon(icon);

    platform::InstallWindowFonts();
    platform::SystemClock clock;
    platform::QtDialogs dialogs;
    platform::ScriptedDialogs quietDialogs; // the PDF form asks nobody anything
    platform::QtProgramLauncher launcher;
    const platform::QtLocaleFormat locale;
    platform::DiskDiaryFiles files;
    platform::DiskDiaryFiles readingFiles(platform::DiaryBackups::DefaultRoot(), false); // the PDF form locks nothing
    platform::TrayNotifier notifier;
    platform::RecordingNotifier quietNotifier;
    platform::CupsSpooler spooler;
    platform::QtPrinter printer(dialogs, spooler); // landscape from the start
    platform::QtClipboard clipboard;

    if (printPdf) {
        std::ostringstream err;
        const int status = app::PrintPdfCommand(
            commandLine, {clock, quietDialogs, launcher, locale, readingFiles, quietNotifier, printer, clipboard}, commandLine.IniPath, err);
        std::fputs(err.str().c_str(), stderr);
        return status;
    }

    const std::string iniPath = app::ConfigurationFilePath(
        QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString(), commandLine.IniPath);
    app::Application program({clock, dialogs, launcher, locale, files, notifier, printer, clipboard}, commandLine.Files, iniPath);
    program.Show();
    return application.exec();
}
