// race RUNS [KIND...]: races the tool's save against an emulator-like writer and a second run,
// RUNS times for each kind of state and writer, and prints one line of figures for each. Exit
// status 1 when any run lost a save, mixed two versions or exited 0 without its edit.
#include <cstdlib>
#include <iostream>
#include <string>

#include "Race.h"

using namespace valdane;

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: race TOOL RUNS [KIND...]\n";
        return 2;
    }
    const std::string tool = argv[1];
    const int runs = std::atoi(argv[2]);
    std::vector<std::string> kinds(argv + 3, argv + argc);
    if (kinds.empty())
        kinds = race::Kinds();
    bool ok = true;
    unsigned seed = 1;
    for (const std::string& kind : kinds)
        for (race::Writer writer : race::Writers()) {
            const race::Tally t = race::Race(tool, kind, writer, runs, seed++);
            std::cout << t.Summary() << std::endl;
            for (const std::string& f : t.faults)
                std::cout << "  " << f << std::endl;
            ok = ok && t.ok();
        }
    return ok ? 0 : 1;
}
