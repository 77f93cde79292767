#include "app/external_programs.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace tessaryn::app {

namespace {

QFileInfo ProgramFile(const std::string &path) { return QFileInfo(QString::fromStdString(path)); }

void StartIfPresent(const std::string &path, platform::ProgramLauncher &launcher)
{
    const QFileInfo program = ProgramFile(path);
    if (!program.isFile())
        return;
    // The programs read and write files beside themselves, so they run in their own folder.
    // Whether the program started is not reported: it shows its own windows or nothing.
    launcher.Start(QDir::toNativeSeparators(program.absoluteFilePath()).toStdString(),
                   QDir::toNativeSeparators(program.absolutePath()).toStdString());
}

platform::FileDialogRequest ProgramRequest(ProgramKind kind, const std::string &path)
{
    platform::FileDialogRequest request;
    request.Title = kind == ProgramKind::Link ? "Select Link program to run" : "Select Data program to run";
    request.FileName = "*.exe";
    request.Filters = {{"Ivarel File", "*.IVR"}, {"executable", "*.exe"}};
    request.FilterIndex = 1;
#ifndef _WIN32
    // Programs here have no ".exe"; the organiser's Windows programs may still be chosen.
    request.Filters.push_back({"Programs", "*"});
    request.FilterIndex = 2;
#endif
    const QFileInfo current = ProgramFile(path);
    if (current.isAbsolute() && current.absoluteDir().exists())
        request.InitialDirectory = QDir::toNativeSeparators(current.absolutePath()).toStdString();
    request.OverwritePrompt = false;
    return request;
}

} // namespace

void RunExternalProgram(ProgramKind kind, std::string &path, bool alwaysAsk, platform::Dialogs &dialogs,
                        platform::ProgramLauncher &launcher)
{
    if (!alwaysAsk && ProgramFile(path).isFile()) {
        StartIfPresent(path, launcher);
        return;
    }
    const std::optional<std::string> chosen = dialogs.OpenFile(ProgramRequest(kind, path));
    if (!chosen)
        return;
    path = *chosen;
    StartIfPresent(path, launcher);
}

} // namespace tessaryn::app
