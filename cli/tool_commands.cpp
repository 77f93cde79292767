#include "cli/tool_commands.h"

#include "cli/engine_commands.h"
#include "cli/store_json.h"
#include "platform/diary_backups.h"
#include "cli/tool_loading.h"
#include "platform/diary_file.h"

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
    int (*Run)(const Operands &operands, std::ostream &out, std::ostream &err);
};

int Dump(const Operands &operands, std::ostream &out, std::ostream &err)
{
    DiaryStore store;
    if (!LoadDiaryForTool(operands[0], store, err))
        return kExitFailure;
    WriteStoreJson(store, out);
    out << "\n";
    return kExitOk;
}

int Resave(const Operands &operands, std::ostream &, std::ostream &err)
{
    DiaryStore store;
    if (!LoadDiaryForTool(operands[0], store, err))
        return kExitFailure;
    const platform::SaveOutcome saved = platform::SaveStore(operands[1], store.Entries);
    if (!saved.Ok) {
        err << "tessaryn-tool: \"" << operands[1] << "\": cannot be written: " << saved.ErrorText << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

int BackupsCommand(const Operands &operands, std::ostream &out, std::ostream &)
{
    const platform::DiaryBackups backups(platform::DiaryBackups::DefaultRoot());
    for (const platform::BackupInfo &backup : backups.List(operands[0]))
        out << backup.SavedAt << "\t" << backup.Size << "\t"
            << (backup.Entries < 0 ? std::string("unreadable") : std::to_string(backup.Entries)) << "\t"
            << backup.Path << "\n";
    return kExitOk;
}

// Commands whose operands include options take any count and check them themselves.
constexpr std::size_t kOwnOperands = static_cast<std::size_t>(-1);

constexpr std::array<ToolCommand, 6> kCommands{{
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
            "entry, 2 wrong usage (unknown command or option, a date or number that is not valid).\n";
    return text;
}

int RunTool(std::vector<std::string> args, std::ostream &out, std::ostream &err)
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
    return command->Run(operands, out, err);
}

} // namespace tessaryn::cli
