#include "app/configuration.h"

#include "data/date_rules.h"
#include "platform/user_folders.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <cstdio>
#include <string_view>

namespace tessaryn::app {

namespace {

constexpr const char *kFileName = "Ivarel.Ini";
constexpr const char *kPaths = "Paths";
constexpr const char *kMainWindow = "Main Window";
constexpr const char *kMainMenu = "Main menu";
constexpr const char *kAlarms = "Alarms";
constexpr const char *kLastScan = "Last scan";
constexpr const char *kFind = "Find";
constexpr const char *kSearchMemos = "Search memos";
constexpr const char *kSync = "Sync";
// A program path nobody has chosen yet; it names no program, so the first run asks for one.
constexpr const char *kNoProgram = "C:\\";

struct ViewSection {
    const char *Name;
    WindowBounds ConfigurationValues::*Bounds;
};

// In the order the file lists them.
constexpr ViewSection kViewSections[] = {
    {"Week Window", &ConfigurationValues::Week},
    {"Day Window", &ConfigurationValues::Day},
    {"Month Window", &ConfigurationValues::Month},
    {"Year Window", &ConfigurationValues::Year},
};

// A position or size read from the file, held to what a desktop can hold: the file is the
// user's to edit, and a wild number must not overflow the windows' own arithmetic.
int ReadCoordinate(const platform::IniFile &ini, const char *section, const char *key, int current, int least)
{
    return std::clamp(ini.ReadInteger(section, key, current), least, kMaxCoordinate);
}

WindowBounds ReadBounds(const platform::IniFile &ini, const char *section, const WindowBounds &current)
{
    return {ReadCoordinate(ini, section, "top", current.Top, -kMaxCoordinate),
            ReadCoordinate(ini, section, "left", current.Left, -kMaxCoordinate),
            ReadCoordinate(ini, section, "width", current.Width, 0),
            ReadCoordinate(ini, section, "height", current.Height, 0)};
}

} // namespace

ConfigurationValues ReadConfiguration(const platform::IniFile &ini, const ConfigurationValues &current,
                                      const std::string &startDirectory)
{
    ConfigurationValues values;
    values.LinkProgram = ini.ReadString(kPaths, "link filename", kNoProgram);
    values.DiaryDirectory = ini.ReadString(kPaths, "Ivr Directory", startDirectory);
    values.DataProgram = ini.ReadString(kPaths, "Data FileName", kNoProgram);
    values.MainTop = ReadCoordinate(ini, kMainWindow, "top", current.MainTop, -kMaxCoordinate);
    values.MainLeft = ReadCoordinate(ini, kMainWindow, "left", current.MainLeft, -kMaxCoordinate);
    values.ToolBar = ini.ReadBool(kMainMenu, "ToolBar", current.ToolBar);
    values.Alarm = ini.ReadBool(kMainMenu, "Alarm", current.Alarm);
    values.LargeFontsMonth = ini.ReadBool(kMainMenu, "Large Fonts Month", current.LargeFontsMonth);
    for (const ViewSection &view : kViewSections)
        values.*view.Bounds = ReadBounds(ini, view.Name, current.*view.Bounds);
    return values;
}

bool WriteConfiguration(platform::IniFile &ini, const ConfigurationValues &values)
{
    // A key new to the file goes after the ones written before it, so this order is the
    // order of a new file.
    ini.WriteString(kPaths, "link filename", values.LinkProgram);
    ini.WriteString(kPaths, "Ivr Directory", values.DiaryDirectory);
    ini.WriteString(kPaths, "Data FileName", values.DataProgram);
    ini.WriteInteger(kMainWindow, "top", values.MainTop);
    ini.WriteInteger(kMainWindow, "left", values.MainLeft);
    ini.WriteBool(kMainMenu, "ToolBar", values.ToolBar);
    ini.WriteBool(kMainMenu, "Alarm", values.Alarm);
    ini.WriteBool(kMainMenu, "Large Fonts Month", values.LargeFontsMonth);
    for (const ViewSection &view : kViewSections) {
        const WindowBounds &bounds = values.*view.Bounds;
        ini.WriteInteger(view.Name, "top", bounds.Top);
        ini.WriteInteger(view.Name, "left", bounds.Left);
        ini.WriteInteger(view.Name, "width", bounds.Width);
        ini.WriteInteger(view.Name, "height", bounds.Height);
    }
    return ini.Save();
}

std::optional<AlarmMoment> ReadLastAlarmScan(const platform::IniFile &ini)
{
    const std::string text = ini.ReadString(kAlarms, kLastScan, "");
    int year = 0, month = 0, day = 0, hour = -1, minute = -1;
    char tail = 0;
    if (text.size() != 16 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d%c", &year, &month, &day, &hour, &minute, &tail) != 5 ||
        text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || !IsValidDate(year, month, day) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    const std::uint16_t dayNumber = DateToDayNumber(
        std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / std::chrono::day{static_cast<unsigned>(day)});
    if (dayNumber == kNoDate)
        return std::nullopt;
    return AlarmMoment{dayNumber, hour * 60 + minute};
}

bool WriteLastAlarmScan(platform::IniFile &ini, AlarmMoment moment)
{
    const std::chrono::year_month_day date = DayNumberToDate(static_cast<std::uint16_t>(moment.Day));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), moment.Minutes / 60,
                  moment.Minutes % 60);
    ini.WriteString(kAlarms, kLastScan, text);
    return ini.Save();
}

bool ReadSearchMemos(const platform::IniFile &ini, bool fallback) { return ini.ReadBool(kFind, kSearchMemos, fallback); }

void WriteSearchMemos(platform::IniFile &ini, bool on) { ini.WriteBool(kFind, kSearchMemos, on); }

SyncSettings ReadSyncSettings(const platform::IniFile &ini)
{
    SyncSettings settings;
    settings.ServerUrl = ini.ReadString(kSync, "Server", "");
    settings.User = ini.ReadString(kSync, "User", "");
    settings.CalendarUrl = ini.ReadString(kSync, "Calendar", "");
    settings.CalendarName = ini.ReadString(kSync, "Calendar name", "");
    settings.SyncAfterSave = ini.ReadBool(kSync, "Sync after save", false);
    return settings;
}

bool WriteSyncSettings(platform::IniFile &ini, const SyncSettings &settings)
{
    ini.WriteString(kSync, "Server", settings.ServerUrl);
    ini.WriteString(kSync, "User", settings.User);
    ini.WriteString(kSync, "Calendar", settings.CalendarUrl);
    ini.WriteString(kSync, "Calendar name", settings.CalendarName);
    ini.WriteBool(kSync, "Sync after save", settings.SyncAfterSave);
    return ini.Save();
}

namespace {

// An installed program's folder, which the administrator may be able to write (root, a
// package's post-install script): its configuration never goes there.
bool IsSystemFolder(const std::string &folder)
{
#if defined(Q_OS_UNIX)
    const QString path = QDir::cleanPath(QDir(QString::fromStdString(folder)).absolutePath());
    for (const char *system : {"/usr", "/opt", "/bin", "/sbin"})
        if (path == system || path.startsWith(QString(system) + "/"))
            return true;
#else
    (void)folder;
#endif
    return false;
}

} // namespace

bool MayWriteHere(const std::string &path) { return QFileInfo(QString::fromStdString(path)).isWritable(); }

std::string ConfigurationFilePath(const std::string &executableDirectory, const std::string &override,
                                  const WriteCheck &mayWrite)
{
    if (!override.empty())
        return override;
    // An empty folder would be taken for the current directory, which is not the program's.
    if (!executableDirectory.empty() && !IsSystemFolder(executableDirectory)) {
        const QDir beside(QString::fromStdString(executableDirectory));
        const QFileInfo folder(beside.absolutePath());
        const QFileInfo file(beside.absoluteFilePath(kFileName));
        // An installed program's folder is usually read-only; an INI file placed there that
        // the user may write still counts, since the file is rewritten in place when needed.
        if ((folder.isDir() && mayWrite(folder.filePath().toStdString())) ||
            (file.isFile() && mayWrite(file.filePath().toStdString())))
            return QDir::toNativeSeparators(file.filePath()).toStdString();
    }
    const QString location = QString::fromStdString(platform::UserFolderPath(platform::UserFolder::Configuration));
    if (location.isEmpty())
        return {}; // no home: nothing is made at the top of the disk
    QDir().mkpath(location);
    return QDir::toNativeSeparators(QDir(location).absoluteFilePath(kFileName)).toStdString();
}

CommandLine ParseCommandLine(const std::vector<std::string> &args)
{
    CommandLine line;
    struct Valued {
        std::string_view Name;
        std::string CommandLine::*Value;
    };
    const Valued valued[] = {{"--ini", &CommandLine::IniPath},
                             {"--print-pdf", &CommandLine::PrintPdfView},
                             {"--date", &CommandLine::PrintPdfDate},
                             {"--out", &CommandLine::PrintPdfOut}};
    bool optionsEnd = false; // after "--" every word is a diary, whatever it starts with
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnd) {
            line.Files.push_back(args[i]);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            line.Help = true;
            continue;
        }
        if (arg == "--version") {
            line.Version = true;
            continue;
        }
        bool taken = false;
        for (const Valued &option : valued) {
            if (arg == option.Name) {
                if (i + 1 >= args.size()) {
                    line.Refusal = "the option " + std::string(option.Name) + " needs a value";
                } else {
                    line.*option.Value = args[++i];
                }
                taken = true;
            } else if (arg.size() > option.Name.size() && arg.starts_with(option.Name) && arg[option.Name.size()] == '=') {
                line.*option.Value = std::string(arg.substr(option.Name.size() + 1));
                taken = true;
            }
            if (taken)
                break;
        }
        if (taken)
            continue;
        // Any other word with a dash is an option this program does not have, single dash or
        // double; a diary whose name starts with one is given after "--". A dash alone is a name.
        if (arg.starts_with("-") && arg.size() > 1) {
            line.Refusal = "unknown option " + std::string(arg);
            continue;
        }
        line.Files.push_back(args[i]);
    }
    if (line.Refusal.empty() && !line.PrintPdfView.empty() &&
        (line.PrintPdfOut.empty() || line.PrintPdfDate.empty() || line.Files.empty()))
        line.Refusal = "--print-pdf needs --date, --out and the diary";
    return line;
}

std::string UsageText()
{
    return "Usage: tessaryn [--ini PATH] [DIARY.ivr]\n"
           "       tessaryn --print-pdf week|month|year --date YYYY-MM-DD --out FILE.pdf [--ini PATH] DIARY.ivr\n"
           "\n"
           "A desktop diary for the organiser's .ivr diary files.\n"
           "\n"
           "  --ini PATH         the configuration file to use instead of Ivarel.Ini\n"
           "  --print-pdf VIEW   write the week, month or year view of DIARY on the date --date\n"
           "                     to the PDF file --out, without a window, and end\n"
           "  -h, --help         show this text\n"
           "  --version          show the version\n";
}

} // namespace tessaryn::app
