#pragma once
// The tool commands that ask the occurrence engine: what a view lists on a day, the
// occurrences of one entry, and the alarms due at a moment or between two.

#include <ostream>
#include <string>
#include <vector>

namespace tessaryn::cli {

// `day FILE YYYY-MM-DD [--view none|day|week|month|year] [--show-todos] [--todo-list N]
// [--today YYYY-MM-DD]`
int DayCommand(const std::vector<std::string> &operands, std::ostream &out, std::ostream &err);
// `occurrences FILE INDEX [--around YYYY-MM-DD]`
int OccurrencesCommand(const std::vector<std::string> &operands, std::ostream &out, std::ostream &err);
// `alarms FILE --at "YYYY-MM-DD HH:MM"` or `alarms FILE --from "YYYY-MM-DD HH:MM" --to "YYYY-MM-DD HH:MM"`
int AlarmsCommand(const std::vector<std::string> &operands, std::ostream &out, std::ostream &err);

} // namespace tessaryn::cli
