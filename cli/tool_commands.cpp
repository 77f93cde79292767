#include "cli/tool_commands.h"

#include "cli/engine_commands.h"
#include "cli/store_json.h"
#include "cli/sync_commands.h"
#include "platform/diary_backups.h"
#include "cli/tool_loading.h"
#include "platform/diary_file.h"
#include "exchange/ical_export.h"
#include "exchange/ical_import.h"

#include <QFile>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include <array>
#include <string_view>

namespace tessaryn::cli {

namespace {

using Operands = std::vector<std::string>;

struct ToolCommand {
    std::string_view Name;
    std::string_view OperandText; // as shown in the usage
    std::size_t OperandCount; // exact count; commands with options check their own
    std::string_view Summary;
    int (*Run)(const Operands &operands, const platform::Clock &clock, std::ostream &out, std::ostream &err);
};

int Dump(const Operands &operands, const platform::Clock &, std::ostream &out, std::ostream &err)
{
    DiaryStore store;
    if (!LoadDiaryForTool(operands[0], store, err))
        return kExitFailure;
    WriteStoreJson(store, out);
    out << "\n";
    return kExitOk;
}

int Resave(const Operands &operands, const platform::Clock &clock, std::ostream &, std::ostream &err)
{
    DiaryStore store;
    if (!LoadDiaryForTool(operands[0], store, err))
        return kExitFailure;
    return WriteDiary(operands[1], store.Entries, clock, err) ? kExitOk : kExitFailure;
}

int BackupsCommand(const Operands &operands, const platform::Clock &, std::ostream &out, std::ostream &)
{
    const platform::DiaryBackups backups(platform::DiaryBackups::DefaultRoot());
    for (const platform::BackupInfo &backup : backups.List(operands[0]))
        out << backup.SavedAt << "\t" << backup.Size << "\t"
            << (backup.Entries < 0 ? std::string("unreadable") : std::to_string(backup.Entries)) << "\t"
            << backup.Path << "\n";
    return kExitOk;
}

// Reads a whole file, or says why it cannot; at most `limit` + 1 bytes are read, so the size
// check sees a file that is too large without holding all of it.
bool ReadWhole(const std::string &path, std::size_t limit, std::string &bytes, std::ostream &err)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << "tessaryn-tool: \"" << path << "\": cannot be read\n";
        return false;
    }
    bytes.resize(limit + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

int ExportIcs(const Operands &operands, const platform::Clock &clock, std::ostream &out, std::ostream &err)
{
    DiaryStore store;
    if (!LoadDiaryForTool(operands[0], store, err))
        return kExitFailure;
    std::error_code ignored;
    const std::string identity = std::filesystem::weakly_canonical(operands[0], ignored).string();
    const exchange::ExportResult exported =
        exchange::ExportCalendar(store, {identity.empty() ? operands[0] : identity, platform::UtcSecondsOf(clock.Now())});
    QFile file(QString::fromStdString(operands[1]));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(exported.Text.data(), static_cast<qint64>(exported.Text.size())) !=
            static_cast<qint64>(exported.Text.size()) ||
        !file.flush()) {
        err << "tessaryn-tool: \"" << operands[1] << "\": cannot be written: " << file.errorString().toStdString() << "\n";
        return kExitFailure;
    }
    out << exchange::ReportText(exported.Report, false);
    return kExitOk;
}

int ImportIcs(const Operands &operands, const platform::Clock &clock, std::ostream &out, std::ostream &err)
{
    std::vector<std::string> files;
    std::string into;
    std::string todoList;
    std::string zone;
    bool dryRun = false;
    bool replace = false;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        if (operands[i] == "--dry-run") {
            dryRun = true;
        } else if (operands[i] == "--replace") {
            replace = true;
        } else if (operands[i] == "--into" && i + 1 < operands.size()) {
            into = operands[++i];
        } else if (operands[i] == "--todo-list" && i + 1 < operands.size()) {
            todoList = operands[++i];
        } else if (operands[i] == "--zone" && i + 1 < operands.size()) {
            zone = operands[++i];
        } else if (operands[i].rfind("--", 0) == 0) {
            err << "tessaryn-tool: import-ics: unknown option \"" << operands[i] << "\"\n" << UsageText();
            return kExitUsage;
        } else {
            files.push_back(operands[i]);
        }
    }
    if ((files.size() != (dryRun ? 1U : 2U) && files.size() != 2) || (replace && !into.empty())) {
        err << "tessaryn-tool: import-ics takes IN.ics OUT.ivr [--into DIARY.ivr | --replace] [--todo-list N] "
               "[--zone NAME] [--dry-run]\n"
            << UsageText();
        return kExitUsage;
    }
    exchange::ImportOptions options;
    options.Zone = zone;
    if (!todoList.empty()) {
        if (todoList.size() > 2 || todoList.find_first_not_of("0123456789") != std::string::npos) {
            err << "tessaryn-tool: --todo-list takes a list number 0..99\n";
            return kExitUsage;
        }
        options.TodoList = static_cast<std::uint8_t>(std::stoi(todoList));
    }
    // A diary already at OUT is added to (--into it) or replaced (--replace), never lost by
    // mistake; what is replaced is kept as a backup.
    std::error_code ignored;
    const bool outExists = !dryRun && std::filesystem::exists(files[1], ignored);
    const bool outIsInto = !into.empty() && std::filesystem::equivalent(files[1], into, ignored);
    if (outExists && !replace && !outIsInto) {
        err << "tessaryn-tool: \"" << files[1] << "\" exists: give --into \"" << files[1]
            << "\" to add the events to it, or --replace to replace it (it is kept as a backup)\n";
        return kExitUsage;
    }
    DiaryStore store;
    if (!into.empty() && !LoadDiaryForTool(into, store, err))
        return kExitFailure;
    if (options.TodoList && *options.TodoList >= store.TodoListNames.size()) {
        err << "tessaryn-tool: --todo-list " << todoList << ": the diary has lists 0.." << store.TodoListNames.size() - 1
            << "\n";
        return kExitUsage;
    }
    std::string text;
    if (!ReadWhole(files[0], exchange::kMaxImportBytes, text, err))
        return kExitFailure;
    options.Diary = &store.Entries;
    // A new diary's to-do lists are the file's own, unless every to-do is to go into one named.
    const bool newDiary = into.empty() && !options.TodoList;
    const exchange::ImportResult imported =
        exchange::ImportCalendar(text, newDiary ? std::vector<std::string>{} : store.TodoListNames, options);
    if (!imported.Error || imported.Report.HasLines())
        out << exchange::ReportText(imported.Report, true);
    if (imported.Error) {
        err << "tessaryn-tool: \"" << files[0] << "\": " << *imported.Error << "\n";
        return kExitFailure;
    }
    // Nothing new for the diary it was read into: that diary stays as it is, with no backup of
    // itself.
    if (dryRun || (imported.Entries.empty() && outIsInto))
        return kExitOk;
    exchange::AddImported(store, imported);
    return WriteDiary(files[1], store.Entries, clock, err) ? kExitOk : kExitFailure;
}

// Commands whose operands include options take any count and check them themselves.
constexpr std::size_t kOwnOperands = static_cast<std::size_t>(-1);

constexpr std::array<ToolCommand, 10> kCommands{{
    {"dump", "FILE", 1,
     "Print the diary as JSON with the keys Entries, RepeatRecords, TodoListNames, Defaults\n"
     "and DefaultsLoaded. Every record shows each field by name, raw and decoded beside it\n"
     "(...Text for ISO dates and hh:mm times, ...Name for kinds and sounds, ...Bits for flag\n"
     "and style bits). Texts are UTF-8; the data of records of types 6..14 is shown in hex\n"
     "as their MemoText.",
     Dump},
    {"resave", "IN OUT", 2, "Load IN and write it to OUT exactly as the diary's Save writes it.", Resave},
    {"backups", "DIARY", 1,
     "List the versions of DIARY that the program's saves replaced and kept, newest first, one\n"
     "line each with tab-separated fields: SAVED SIZE ENTRIES PATH (SAVED is when the save was\n"
     "made, ENTRIES the timed, untimed, anniversary and to-do records in that version).",
     BackupsCommand},
    {"day", "FILE YYYY-MM-DD [--view none|day|week|month|year] [--show-todos] [--todo-list N] [--today YYYY-MM-DD]",
     kOwnOperands,
     "Print the lines each list of the chosen view (default day) receives for that date, each\n"
     "list in its sorted order, one line each with tab-separated fields:\n"
     "  LIST NUMBER TEXT NOTE ICONS INDEX\n"
     "LIST is DayTimed, DayUntimed, TodoList (listed for today), WeekDay (NUMBER 1 = Monday),\n"
     "MonthCell (NUMBER the cell 1..37) or YearCell (NUMBER \"column,row\"; TEXT the symbol and\n"
     "the entry's text, NOTE the duration's hours; INDEX -1 for the \"#\" of a full day).\n"
     "ICONS are the alarm, repeat, type and memo pictures: bell, chevron, crossed, candle,\n"
     "p1..p9, memo, or - for none. INDEX is the record's index. --view none lists every view's\n"
     "lists with no view chosen. --show-todos ticks \"Show Todos\" of the day and week views;\n"
     "--todo-list chooses the to-do list (default 0); --today sets today (default the clock).",
     DayCommand},
    {"occurrences", "FILE INDEX [--around YYYY-MM-DD]", kOwnOperands,
     "Print the numbered occurrences of the repeating entry at record INDEX as the occurrence\n"
     "dialog lists them (from its first date, at most 1999, up to 2049-12-31): first\n"
     "\"Occurrences shown  N\", then \"Selected<TAB>n\" (the occurrence on or last before the\n"
     "--around date, default today), then one line \"n<TAB>YYYY-MM-DD\" each, with \"<TAB>disabled\"\n"
     "for a disabled date, and last \"Disabled<TAB>count\" with the disabled dates in order.",
     OccurrencesCommand},
    {"alarms", "FILE --at \"YYYY-MM-DD HH:MM\" | --from \"YYYY-MM-DD HH:MM\" --to \"YYYY-MM-DD HH:MM\"", kOwnOperands,
     "Print the alarms a scan at that moment raises, in order, one line each with\n"
     "tab-separated fields: INDEX DATE TIME-LABEL DATE-LABEL TEXT-LABEL, where DATE is the\n"
     "entry's date (not the day the alarm rings). With --from and --to: every alarm that\n"
     "would have rung after --from and at or before --to, in time order, in the same\n"
     "fields (the list of alarms missed while the program was closed).",
     AlarmsCommand},
    {"export-ics", "DIARY.ivr OUT.ics", 2,
     "Write the diary's entries to OUT.ics as an iCalendar file (RFC 5545): timed entries as\n"
     "events with floating local times, untimed entries and anniversaries as all-day events,\n"
     "to-dos as VTODOs, with their repeat rules, disabled dates, alarms and memos. Prints the\n"
     "mapping report: the entries exported and every entry or field not expressed exactly.",
     ExportIcs},
    {"import-ics", "IN.ics OUT.ivr [--into DIARY.ivr | --replace] [--todo-list N] [--zone NAME] [--dry-run]",
     kOwnOperands,
     "Read the events and to-dos of IN.ics as diary entries and write OUT.ivr: the entries of\n"
     "DIARY.ivr followed by the imported ones, or the imported ones alone. An OUT.ivr that\n"
     "exists is refused unless it is the --into diary or --replace is given; the version\n"
     "written over is kept as a backup. --todo-list N puts every to-do in list N instead of\n"
     "the list its category names. --zone NAME (\"Europe/Berlin\") is the diary's time zone, to\n"
     "which zoned and UTC times are converted (the local zone without it). Prints the import\n"
     "report first: the entries to add and the zone used, what was changed on the way, what\n"
     "was expanded into single entries and what was skipped (or was in the diary already),\n"
     "each with its UID and summary. --dry-run prints the report and writes nothing (OUT.ivr\n"
     "may then be left out). A file of which nothing can be read is refused and nothing is\n"
     "written.",
     ImportIcs},
    {"calendars", "URL [--user NAME] [--password-command CMD]", kOwnOperands,
     "List the calendars of the CalDAV account at URL (a server address, or a calendar's own\n"
     "URL), one line each with tab-separated fields: URL NAME COMPONENTS (COMPONENTS the kinds\n"
     "it takes, comma-separated: VEVENT,VTODO). The password is the first line CMD prints, run\n"
     "by /bin/sh; without --password-command none is sent. Plain http is taken only to this\n"
     "machine's own (loopback) address.",
     CalendarsCommand},
    {"sync", "DIARY.ivr --url CALENDAR_URL [--user NAME] [--password-command CMD] [--zone NAME] [--dry-run] "
             "[--allow-mass-delete]",
     kOwnOperands,
     "Sync the diary both ways with the calendar at CALENDAR_URL: what is new, changed or\n"
     "erased on one side is made so on the other; an entry changed on both sides, or changed on\n"
     "one and erased on the other, is kept in both versions. An item the diary can hold only\n"
     "approximately is brought in and never changed or deleted on the server by the diary.\n"
     "What the last sync left is kept in .DIARY.ivr.sync beside the diary. Prints the report:\n"
     "added, changed and erased on each side, kept both, not exact and not done. --zone NAME is\n"
     "the diary's time zone (the local zone without it); --dry-run prints the report and writes\n"
     "nothing. A sync that would erase or delete more than half of a side (and more than ten)\n"
     "is refused unless --allow-mass-delete is given. The diary is written as the program saves\n"
     "it, the version replaced kept as a backup; a sync that fails leaves it unchanged.",
     SyncCommand},
}};

const ToolCommand *FindCommand(std::string_view name)
{
    for (const ToolCommand &command : kCommands)
        if (command.Name == name)
            return &command;
    return nullptr;
}

} // namespace

std::string UsageText()
{
    std::string text = "Usage: tessaryn-tool COMMAND OPERANDS...\n"
                       "       tessaryn-tool --help\n\n"
                       "Commands:\n";
    for (const ToolCommand &command : kCommands) {
        text += "  " + std::string(command.Name) + " " + std::string(command.OperandText) + "\n";
        std::string_view summary = command.Summary;
        while (!summary.empty()) {
            const std::size_t end = summary.find('\n');
            text += "      " + std::string(summary.substr(0, end)) + "\n";
            summary = end == std::string_view::npos ? std::string_view() : summary.substr(end + 1);
        }
    }
    text += "\nExit status: 0 done, 1 the file was refused, could not be written or has no such\n"
            "entry, or the sync failed (the diary unchanged) or was refused as a mass delete, 2 wrong\n"
            "usage (unknown command or option, a date or number that is not valid).\n";
    return text;
}

int RunTool(std::vector<std::string> args, const platform::Clock &clock, std::ostream &out, std::ostream &err)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << UsageText();
        return kExitOk;
    }
    const ToolCommand *command = args.empty() ? nullptr : FindCommand(args[0]);
    if (command == nullptr) {
        if (!args.empty())
            err << "tessaryn-tool: unknown command \"" << args[0] << "\"\n";
        err << UsageText();
        return kExitUsage;
    }
    const Operands operands(args.begin() + 1, args.end());
    if (command->OperandCount != kOwnOperands && operands.size() != command->OperandCount) {
        err << "tessaryn-tool: " << command->Name << " takes " << command->OperandText << "\n" << UsageText();
        return kExitUsage;
    }
    try {
        return command->Run(operands, clock, out, err);
    } catch (const std::bad_alloc &) {
        // Nothing was written over: each command writes its file only once it is whole.
        err << "tessaryn-tool: " << command->Name << ": the machine has not enough memory for this\n";
        return kExitFailure;
    }
}

} // namespace tessaryn::cli
