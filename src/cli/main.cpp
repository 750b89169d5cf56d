#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"

int main(int argc, char** argv)
{
    try {
        std::ios::sync_with_stdio(false);
        const std::vector<std::string> args(argv + 1, argv + argc);
        return valdane::cli::RunCli(args, std::cout, std::cerr);
    } catch (...) {
        // Even the arguments could not be copied: say so rather than abort.
        std::fputs("valdane-state: stopped by an unexpected error\n", stderr);
        return 1;
    }
}
