#pragma once
// The tool commands that ask the occurrence engine: what a view lists on a day, the
// occurrences of one entry, and the alarms due at a moment or between two.

#include "platform/clock.h"

#include <ostream>
#include <string>
#include <vector>

namespace tessaryn::cli {

// `day FILE YYYY-MM-DD [--view none|day|week|month|year] [--show-todos] [--todo-list N]
// [--today YYYY-MM-DD]`
// Today, unless --today says otherwise, is the clock's day.
int DayCommand(const std::vector<std::string> &operands, const platform::Clock &clock, std::ostream &out,
               std::ostream &err);
// `occurrences FILE INDEX [--around YYYY-MM-DD]`
// Without --around, the occurrence selected is the one on or last before the clock's today.
int OccurrencesCommand(const std::vector<std::string> &operands, const platform::Clock &clock, std::ostream &out,
                       std::ostream &err);
// `alarms FILE --at "YYYY-MM-DD HH:MM"` or `alarms FILE --from "YYYY-MM-DD HH:MM" --to "YYYY-MM-DD HH:MM"`
int AlarmsCommand(const std::vector<std::string> &operands, const platform::Clock &clock, std::ostream &out,
                  std::ostream &err);

} // namespace tessaryn::cli
