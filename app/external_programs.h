#pragma once
// The two programs the user chooses to exchange files with the organiser: the link program and
// the data program. Each is started by its path, in its own folder; nothing waits for it.

#include "platform/dialogs.h"
#include "platform/program_launcher.h"

#include <string>

namespace tessaryn::app {

enum class ProgramKind { Link, Data };

// Starts the program at `path` (UTF-8) when it names an existing file and `alwaysAsk` is false.
// Otherwise asks for one with the open dialog; a confirmed choice is stored in `path` and
// started when that file exists. A cancelled dialog changes nothing and starts nothing.
void RunExternalProgram(ProgramKind kind, std::string &path, bool alwaysAsk, platform::Dialogs &dialogs,
                        platform::ProgramLauncher &launcher);

} // namespace tessaryn::app
