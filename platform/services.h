#pragma once
// The platform services the windows use, reachable from everywhere. main() installs the Qt
// ones; tests install doubles.

#include "data/locale_format.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/program_launcher.h"

namespace tessaryn::platform {

struct Services {
    Clock *clock = nullptr;
    Dialogs *dialogs = nullptr;
    ProgramLauncher *launcher = nullptr;
    const LocaleFormat *locale = nullptr;
};

// The installed services; every pointer is set before any window is made.
Services &Platform();

} // namespace tessaryn::platform
