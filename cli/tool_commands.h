#pragma once
// The commands of tessaryn-tool. Each command is one row of a table (name, operands, summary,
// handler), so a new command is a handler and a row.

#include "platform/clock.h"

#include <ostream>
#include <string>
#include <vector>

namespace tessaryn::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // the command ran and failed (file refused, write failed)
inline constexpr int kExitUsage = 2;   // unknown command or wrong operands

// Runs the command named by args[0] with the remaining operands (args excludes the program's
// own name). "--help" and "-h" print the usage to `out`; an unknown command or a wrong number
// of operands prints it to `err` and gives kExitUsage. Now and today are what `clock` says (the
// system's local time for the real tool).
int RunTool(std::vector<std::string> args, const platform::Clock &clock, std::ostream &out, std::ostream &err);

// The usage text: every command with its operands and what it does.
std::string UsageText();

} // namespace tessaryn::cli
