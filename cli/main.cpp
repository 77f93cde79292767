#include "cli/tool_commands.h"
#include "platform/clock.h"

#include <iostream>

int main(int argc, char **argv)
{
    // The tool writes only through the C++ streams, and a dump is hundreds of megabytes: no
    // need to keep them in step with C's.
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const tessaryn::platform::SystemClock clock;
    return tessaryn::cli::RunTool(std::move(args), clock, std::cout, std::cerr);
}
