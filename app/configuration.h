#pragma once
// The configuration file: the program paths and the diary folder, three options and the
// positions and sizes of the windows, kept in a private-profile INI file ("Ivarel.Ini"); and,
// in sections of their own, the last moment the alarm scan covered and the find window's
// choice of searching memos. (The recent diaries are in recent_diaries.h.)

#include "engine/alarm_scan.h"
#include "platform/ini_file.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaryn::app {

// Positions read from the file lie within -kMaxCoordinate..kMaxCoordinate, sizes within
// 0..kMaxCoordinate.
inline constexpr int kMaxCoordinate = 16384;

struct WindowBounds {
    int Top = 0, Left = 0, Width = 0, Height = 0;
    bool operator==(const WindowBounds &) const = default;
};

struct ConfigurationValues {
    std::string LinkProgram, DiaryDirectory, DataProgram; // UTF-8
    int MainTop = 0, MainLeft = 0;
    bool ToolBar = true, Alarm = true, LargeFontsMonth = true;
    WindowBounds Week, Day, Month, Year;
    bool operator==(const ConfigurationValues &) const = default;
};

// Reads every key, each missing or non-numeric one falling back to its value in `current`,
// except the "Paths" keys: "C:\" for the two programs and `startDirectory` for the diary folder.
// Numbers out of range are held to it.
ConfigurationValues ReadConfiguration(const platform::IniFile &ini, const ConfigurationValues &current,
                                      const std::string &startDirectory);

// Writes every key, in the order a new file lists them (paths, main window, options, then the
// week, day, month and year windows), keeps the file's other sections and keys, and saves.
// False when the file could not be written.
bool WriteConfiguration(platform::IniFile &ini, const ConfigurationValues &values);

// The last moment an alarm scan covered: section "Alarms", key "Last scan", written
// "YYYY-MM-DD HH:MM". None when the key is missing or holds no such moment.
std::optional<AlarmMoment> ReadLastAlarmScan(const platform::IniFile &ini);
// Writes that key, keeps the file's other sections and keys, and saves. False when the file
// could not be written.
bool WriteLastAlarmScan(platform::IniFile &ini, AlarmMoment moment);

// Whether the find window searches memos too: section "Find", key "Search memos", 1 or 0.
// `fallback` when the key is missing or not a number.
bool ReadSearchMemos(const platform::IniFile &ini, bool fallback);
// Writes that key; every other section and key stays. The caller saves the file.
void WriteSearchMemos(platform::IniFile &ini, bool on);

// The sync's account and calendar: section "Sync". The password is never kept here; it is in
// the desktop's keyring.
struct SyncSettings {
    std::string ServerUrl;    // the address discovery starts from
    std::string User;
    std::string CalendarUrl;  // the calendar chosen; empty when none is
    std::string CalendarName; // its name, for the Undo text and the messages
    bool SyncAfterSave = false;
    bool operator==(const SyncSettings &) const = default;
};
// The settings the file holds; each missing key empty (off).
SyncSettings ReadSyncSettings(const platform::IniFile &ini);
// Writes them in their section, keeps every other section and key, and saves. False when the
// file could not be written.
bool WriteSyncSettings(platform::IniFile &ini, const SyncSettings &settings);

// Where the INI file lives: `override` when not empty; else "Ivarel.Ini" in
// `executableDirectory` when that folder (or an INI file already there) is writable and is not
// a system folder (under /usr, /opt, /bin or /sbin, where a package installs the program, even
// when root may write it); else "Ivarel.Ini" in the user's application configuration folder,
// which is made if missing; empty when that folder is wanted and there is no home (see
// platform::UserFolderPath), so nothing is made at the top of the disk. `mayWrite` says whether this user may write a path (a folder or a
// file that exists); by default the file system's permissions for this process.
using WriteCheck = std::function<bool(const std::string &path)>;
bool MayWriteHere(const std::string &path);
std::string ConfigurationFilePath(const std::string &executableDirectory, const std::string &override,
                                  const WriteCheck &mayWrite = MayWriteHere);

struct CommandLine {
    std::string IniPath;            // empty when no --ini option was given
    std::vector<std::string> Files; // the other arguments; the first names the diary to open
    bool Help = false;              // --help or -h: the usage on standard output
    bool Version = false;           // --version
    // --print-pdf VIEW --date YYYY-MM-DD --out FILE.pdf: that view of the diary written to a
    // PDF file, without a window on the screen. Empty when not asked for.
    std::string PrintPdfView, PrintPdfDate, PrintPdfOut;
    std::string Refusal; // why the arguments cannot be taken (an unknown option, a missing value)
};

// Takes the options out of the arguments (without the program's name): "--ini PATH" or
// "--ini=PATH" (the last one given wins), --help, -h, --version and the three --print-pdf
// options, each with its value as the next argument or after "=". Any other argument starting
// with "--", or an option without its value, makes Refusal say so.
CommandLine ParseCommandLine(const std::vector<std::string> &args);

// What --help prints.
std::string UsageText();

} // namespace tessaryn::app
