#include "app/print_command.h"

#include "app/application.h"
#include "platform/regular_file.h"
#include "views/window_printing.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace tessaryn::app {

namespace {

QtMessageHandler unfilteredMessages = nullptr;

// The offscreen platform has no window manager, and says so at each size limit a window sets
// (the views' print looks set theirs); the page needs none. Every other message goes on.
void DropWindowManagerNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (unfilteredMessages != nullptr)
        unfilteredMessages(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Drops those notes while it lives.
class QuietWindowManager {
public:
    QuietWindowManager() { unfilteredMessages = qInstallMessageHandler(&DropWindowManagerNotes); }
    ~QuietWindowManager() { qInstallMessageHandler(unfilteredMessages); }
};

} // namespace

int PrintPdfCommand(const CommandLine &line, session::Services services, const std::string &iniPath,
                    std::ostream &err)
{
    const std::string &viewName = line.PrintPdfView;
    const ViewChoice view = viewName == "week"    ? ViewChoice::Week
                            : viewName == "month" ? ViewChoice::Month
                            : viewName == "year"  ? ViewChoice::Year
                                                  : ViewChoice::None;
    if (view == ViewChoice::None) {
        err << "tessaryn: --print-pdf takes week, month or year, not \"" << viewName << "\"\n";
        return 2;
    }
    const QDate date = QDate::fromString(QString::fromStdString(line.PrintPdfDate), Qt::ISODate);
    if (!date.isValid()) {
        err << "tessaryn: \"" << line.PrintPdfDate << "\" is not a date (YYYY-MM-DD)\n";
        return 2; // a usage error, as an unknown view is
    }
    const std::string &diary = line.Files.front();
    // Said as the tool and the program say it; a pipe or a device is never opened here.
    const platform::FileRead checked = platform::CheckRegularFile(diary);
    if (checked.Status == platform::FileReadStatus::Missing) {
        err << "tessaryn: \"" << diary << "\": no such file\n";
        return 1;
    }
    if (checked.Status != platform::FileReadStatus::Ok) {
        err << "tessaryn: "
            << (checked.Status == platform::FileReadStatus::NotRegular ? checked.ErrorText + "."
                                                                       : "\"" + diary + "\": cannot be read: " + checked.ErrorText)
            << "\n";
        return 1;
    }
    const QuietWindowManager quiet;
    QTemporaryDir scratch;
    const std::string ini = iniPath.empty() ? scratch.filePath("Ivarel.Ini").toStdString() : iniPath;
    Application program(services, {diary}, ini, Application::Use::LookOnly);
    program.Show();
    QApplication::processEvents();
    session::Session &session = program.Session();
    if (session.Places().CurrentFileName.empty()) {
        err << "tessaryn: \"" << diary << "\" cannot be opened as a diary\n";
        return 1;
    }
    session.SetShownDate(date);
    program.Main().SelectView(static_cast<int>(view));
    QApplication::processEvents();
    // The three views print alike; each is both the window captured and what it prints.
    const auto write = [&](auto &printable) { return views::WriteViewPdf(printable, printable, session, line.PrintPdfOut); };
    const std::optional<std::string> failed = view == ViewChoice::Week    ? write(program.WeekView())
                                              : view == ViewChoice::Month ? write(program.MonthView())
                                                                          : write(program.YearView());
    if (failed) {
        err << "tessaryn: " << *failed << "\n";
        return 1;
    }
    return 0;
}

} // namespace tessaryn::app
