#pragma once
// The user's own folders for data and for configuration, as the desktop names them
// (~/.local/share and ~/.config on Linux, or what XDG_DATA_HOME and XDG_CONFIG_HOME say).

#include <string>

namespace tessaryn::platform {

enum class UserFolder {
    Data,          // shared by the program and the tool: the backups
    Configuration, // the program's own: its INI file
};

// The folder, not made; empty when there is no home (HOME unset, as for a service run as root,
// or the root of the disk) and the variable that names the folder is not set either: the
// folder would then be made at the top of the disk.
std::string UserFolderPath(UserFolder folder);

} // namespace tessaryn::platform
