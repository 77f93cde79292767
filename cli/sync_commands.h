#pragma once
// The tool's commands that talk to a CalDAV server: the account's calendars, and one sync of
// a diary with one of them.

#include "platform/clock.h"

#include <ostream>
#include <string>
#include <vector>

namespace tessaryn::cli {

// calendars URL [--user NAME] [--password-command CMD]
int CalendarsCommand(const std::vector<std::string> &operands, const platform::Clock &clock, std::ostream &out,
                     std::ostream &err);
// sync DIARY.ivr --url CALENDAR_URL [--user NAME] [--password-command CMD] [--zone NAME]
//      [--dry-run] [--allow-mass-delete]
int SyncCommand(const std::vector<std::string> &operands, const platform::Clock &clock, std::ostream &out,
                std::ostream &err);

} // namespace tessaryn::cli
