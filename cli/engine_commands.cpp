#include "cli/engine_commands.h"

#include "cli/tool_commands.h"
#include "cli/tool_loading.h"
#include "data/ansi_text.h"
#include "data/date_rules.h"
#include "engine/alarm_scan.h"
#include "engine/day_listing.h"
#include "engine/occurrence_list.h"
#include "engine/view_targets.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>

namespace tessaryn::cli {

namespace {

using Operands = std::vector<std::string>;
using std::chrono::year_month_day;

std::optional<year_month_day> ParseDate(const std::string &text)
{
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 ||
        text[4] != '-' || text[7] != '-' || !IsValidDate(y, m, d))
        return std::nullopt;
    const year_month_day date = std::chrono::year{y} / std::chrono::month{static_cast<unsigned>(m)} /
                                std::chrono::day{static_cast<unsigned>(d)};
    if (DateToDayNumber(date) == kNoDate)
        return std::nullopt;
    return date;
}

std::string IsoDate(int dayNumber)
{
    const year_month_day date = DayNumberToDate(static_cast<std::uint16_t>(dayNumber));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

year_month_day Today(const platform::Clock &clock) { return DayNumberToDate(clock.Now().Day); }

// Options after the positional operands; each known flag either stands alone or takes a value.
struct Options {
    Operands Positional;
    std::map<std::string, std::string> Values;
};

std::optional<Options> ParseOptions(const Operands &operands, const std::vector<std::string> &withValue,
                                    const std::vector<std::string> &flags, std::ostream &err)
{
    Options options;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const std::string &arg = operands[i];
        if (arg.rfind("--", 0) != 0) {
            options.Positional.push_back(arg);
        } else if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
            options.Values[arg] = "";
        } else if (std::find(withValue.begin(), withValue.end(), arg) != withValue.end()) {
            if (i + 1 >= operands.size()) {
                err << "tessaryn-tool: " << arg << " needs a value\n";
                return std::nullopt;
            }
            options.Values[arg] = operands[++i];
        } else {
            err << "tessaryn-tool: unknown option " << arg << "\n";
            return std::nullopt;
        }
    }
    return options;
}

std::optional<year_month_day> DateOption(const Options &options, const std::string &name, std::ostream &err,
                                         bool &bad)
{
    auto found = options.Values.find(name);
    if (found == options.Values.end())
        return std::nullopt;
    auto date = ParseDate(found->second);
    if (!date) {
        err << "tessaryn-tool: " << name << " \"" << found->second
            << "\" is not a date between 1970-01-01 and 2149-06-05 written YYYY-MM-DD\n";
        bad = true;
    }
    return date;
}

const char *IconName(IconId icon)
{
    switch (icon) {
    case IconId::Clear: return "-";
    case IconId::Bell: return "bell";
    case IconId::Candle: return "candle";
    case IconId::Chevron: return "chevron";
    case IconId::Crossed: return "crossed";
    case IconId::Memo: return "memo";
    default: break;
    }
    static const char *kPriorities[] = {"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"};
    return kPriorities[static_cast<int>(icon) - static_cast<int>(IconId::Priority1)];
}

const char *ListName(LineList list)
{
    switch (list) {
    case LineList::DayTimed: return "DayTimed";
    case LineList::DayUntimed: return "DayUntimed";
    case LineList::MonthCell: return "MonthCell";
    case LineList::WeekDay: return "WeekDay";
    case LineList::TodoList: return "TodoList";
    }
    return "?";
}

// Keeps every line by list, sorted as the windows' sorted lists keep them.
class PrintingSink : public FinishedLineSink {
public:
    void AddFinishedLine(LineList list, int number, std::string line, DayItem item) override
    {
        lines_.push_back({list, number, std::move(line), std::move(item)});
    }
    void SetYearCell(int column, int row, std::string text, std::int64_t recordIndex) override
    {
        cells_[{column, row}] = {std::move(text), recordIndex};
    }

    void Print(std::ostream &out) const
    {
        // The lines are ordered by reference: a copy of a busy day's lines would double them.
        std::vector<const Line *> sorted;
        sorted.reserve(lines_.size());
        for (const Line &l : lines_)
            sorted.push_back(&l);
        std::stable_sort(sorted.begin(), sorted.end(), [](const Line *a, const Line *b) {
            if (a->List != b->List || a->Number != b->Number)
                return std::pair(a->List, a->Number) < std::pair(b->List, b->Number);
            return LineTextLess(a->Text, b->Text);
        });
        for (const Line *line : sorted) {
            const Line &l = *line;
            out << ListName(l.List) << '\t' << l.Number << '\t' << AnsiToUtf8(l.Text) << '\t'
                << AnsiToUtf8(l.Item.LineNote) << '\t' << IconName(l.Item.AlarmImage) << ','
                << IconName(l.Item.RepeatImage) << ',' << IconName(l.Item.TypeImage) << ','
                << IconName(l.Item.MemoImage) << '\t' << l.Item.EntryIndex << '\n';
        }
        for (const auto &[place, cell] : cells_) {
            const std::string &text = cell.first;
            out << "YearCell\t" << place.first << ',' << place.second << '\t';
            if (text == "#") {
                out << "#\t\t\t-1\n";
                continue;
            }
            // A mark is the symbol, one character holding the duration's hours, then the text.
            const int hours = text.size() > 1 ? static_cast<unsigned char>(text[1]) : 0;
            out << AnsiToUtf8(text.substr(0, 1)) << ' ' << AnsiToUtf8(text.size() > 2 ? text.substr(2) : "")
                << "\thours=" << hours << "\t\t" << cell.second << '\n';
        }
    }

private:
    struct Line {
        LineList List;
        int Number;
        std::string Text;
        DayItem Item;
    };
    std::deque<Line> lines_; // grows without moving, so a busy day never holds two copies
    std::map<std::pair<int, int>, std::pair<std::string, std::int64_t>> cells_;
};

} // namespace

int DayCommand(const Operands &operands, const platform::Clock &clock, std::ostream &out, std::ostream &err)
{
    const auto options = ParseOptions(operands, {"--view", "--todo-list", "--today"}, {"--show-todos"}, err);
    if (!options || options->Positional.size() != 2) {
        if (options)
            err << "tessaryn-tool: day takes FILE YYYY-MM-DD\n";
        return kExitUsage;
    }
    bool bad = false;
    const auto date = ParseDate(options->Positional[1]);
    if (!date) {
        err << "tessaryn-tool: \"" << options->Positional[1]
            << "\" is not a date between 1970-01-01 and 2149-06-05 written YYYY-MM-DD\n";
        return kExitUsage;
    }
    const year_month_day today = DateOption(*options, "--today", err, bad).value_or(Today(clock));
    if (bad)
        return kExitUsage;

    ListContext context;
    const std::string view = options->Values.count("--view") ? options->Values.at("--view") : "day";
    static const std::map<std::string, ViewChoice> kViews{{"none", ViewChoice::None}, {"day", ViewChoice::Day},
                                                          {"week", ViewChoice::Week}, {"month", ViewChoice::Month},
                                                          {"year", ViewChoice::Year}};
    if (!kViews.count(view)) {
        err << "tessaryn-tool: --view must be none, day, week, month or year\n";
        return kExitUsage;
    }
    context.View = kViews.at(view);
    context.DayShowTodos = context.WeekShowTodos = options->Values.count("--show-todos") > 0;
    if (options->Values.count("--todo-list")) {
        const std::string &n = options->Values.at("--todo-list");
        if (n.empty() || n.size() > 2 || n.find_first_not_of("0123456789") != std::string::npos) {
            err << "tessaryn-tool: --todo-list takes a list number 0..99\n";
            return kExitUsage;
        }
        context.TodoListChoice = std::stoi(n);
    }
    context.Today = DateToDayNumber(today);
    context.CalendarYear = static_cast<int>(date->year());

    DiaryStore store;
    if (!LoadDiaryForTool(options->Positional[0], store, err))
        return kExitFailure;

    PrintingSink sink;
    const RuleIndex rules(store.Entries); // compiled once for every list below
    auto list = [&](ListTarget target, year_month_day on) {
        ListDayEntries(store.Entries, rules, target, on, context, sink);
    };
    const bool all = context.View == ViewChoice::None;
    if (all || context.View == ViewChoice::Day) {
        list(kDayViewTarget, *date);
        list(kTodoListTarget, today); // the day view's to-do list is always listed for today
    }
    if (all || context.View == ViewChoice::Week)
        list(WeekTarget(*date), *date);
    if (all || context.View == ViewChoice::Month)
        list(MonthCellTarget(*date), *date);
    if (all || context.View == ViewChoice::Year)
        list(YearTarget(*date), *date);
    sink.Print(out);
    return kExitOk;
}

int OccurrencesCommand(const Operands &operands, const platform::Clock &clock, std::ostream &out, std::ostream &err)
{
    const auto options = ParseOptions(operands, {"--around"}, {}, err);
    if (!options || options->Positional.size() != 2) {
        if (options)
            err << "tessaryn-tool: occurrences takes FILE INDEX\n";
        return kExitUsage;
    }
    const std::string &indexText = options->Positional[1];
    if (indexText.empty() || indexText.size() > 9 || indexText.find_first_not_of("0123456789") != std::string::npos) {
        err << "tessaryn-tool: \"" << indexText << "\" is not a record index\n";
        return kExitUsage;
    }
    bool bad = false;
    const year_month_day around = DateOption(*options, "--around", err, bad).value_or(Today(clock));
    if (bad)
        return kExitUsage;

    DiaryStore store;
    if (!LoadDiaryForTool(options->Positional[0], store, err))
        return kExitFailure;
    const std::size_t index = std::stoul(indexText);
    if (index >= store.Entries.size() || !store.Entries[index].IsEntry()) {
        err << "tessaryn-tool: record " << index << " is not an entry\n";
        return kExitFailure;
    }
    const DiaryEntry &entry = store.Entries[index];
    if (!entry.Repeats()) {
        err << "tessaryn-tool: record " << index << " does not repeat\n";
        return kExitFailure;
    }
    const OccurrenceList list = FillOccurrenceList(entry, DateToDayNumber(around));
    const ExceptionList disabled(entry.RepeatInfo.Exceptions.vec());
    out << "Occurrences shown  " << list.Count() << '\n';
    out << "Selected\t" << list.Selected << '\n';
    for (int n = 1; n <= list.Count(); ++n) {
        const std::uint16_t d = list.Dates[static_cast<std::size_t>(n - 1)];
        out << n << '\t' << IsoDate(d) << (disabled.Contains(d) ? "\tdisabled" : "") << '\n';
    }
    out << "Disabled\t" << disabled.Size() << '\n';
    for (std::uint16_t d : disabled.Dates())
        out << IsoDate(d) << '\n';
    return kExitOk;
}

namespace {

// A moment written "YYYY-MM-DD HH:MM".
std::optional<AlarmMoment> ParseMoment(const std::string &text)
{
    int hour = -1, minute = -1;
    const auto date = text.size() == 16 && text[10] == ' ' ? ParseDate(text.substr(0, 10)) : std::nullopt;
    const bool timeOk = text.size() == 16 && text[13] == ':' &&
                        std::sscanf(text.c_str() + 11, "%2d:%2d", &hour, &minute) == 2 && hour >= 0 &&
                        hour <= 23 && minute >= 0 && minute <= 59 &&
                        text.substr(11).find_first_not_of("0123456789:") == std::string::npos;
    if (!date || !timeOk)
        return std::nullopt;
    return AlarmMoment{DateToDayNumber(*date), hour * 60 + minute};
}

void PrintAlarm(const DueAlarm &alarm, std::ostream &out)
{
    out << alarm.RecordIndex << '\t' << IsoDate(alarm.Date) << '\t' << alarm.TimeLabel << '\t' << alarm.DateLabel
        << '\t' << AnsiToUtf8(alarm.TextLabel) << '\n';
}

} // namespace

int AlarmsCommand(const Operands &operands, const platform::Clock &, std::ostream &out, std::ostream &err)
{
    const auto options = ParseOptions(operands, {"--at", "--from", "--to"}, {}, err);
    if (!options)
        return kExitUsage;
    const bool at = options->Values.count("--at") > 0;
    const bool span = options->Values.count("--from") > 0 && options->Values.count("--to") > 0;
    const bool partOfSpan = options->Values.count("--from") > 0 || options->Values.count("--to") > 0;
    if (options->Positional.size() != 1 || at == partOfSpan || partOfSpan != span) {
        err << "tessaryn-tool: alarms takes FILE --at \"YYYY-MM-DD HH:MM\", or FILE --from \"YYYY-MM-DD HH:MM\" "
               "--to \"YYYY-MM-DD HH:MM\"\n";
        return kExitUsage;
    }
    std::map<std::string, AlarmMoment> moments;
    for (const auto &[name, text] : options->Values) {
        const auto moment = ParseMoment(text);
        if (!moment) {
            err << "tessaryn-tool: " << name << " \"" << text << "\" is not a moment written \"YYYY-MM-DD HH:MM\"\n";
            return kExitUsage;
        }
        moments[name] = *moment;
    }
    DiaryStore store;
    if (!LoadDiaryForTool(options->Positional[0], store, err))
        return kExitFailure;
    if (at) {
        const AlarmMoment moment = moments.at("--at");
        for (const DueAlarm &alarm : DueAlarms(store.Entries, moment.Day, moment.Minutes, EnglishLocale()))
            PrintAlarm(alarm, out);
    } else {
        // Printed as they are found, so a span of any length holds one day's alarms at a time.
        VisitMissedAlarms(store.Entries, moments.at("--from"), moments.at("--to"), EnglishLocale(),
                          [&out](const DueAlarm &alarm) { PrintAlarm(alarm, out); });
    }
    return kExitOk;
}

} // namespace tessaryn::cli
