#include "cli/tool_commands.h"

#include <iostream>

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return tessaryn::cli::RunTool(std::move(args), std::cout, std::cerr);
}
