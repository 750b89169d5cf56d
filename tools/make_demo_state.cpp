// Writes the demo save state: synthetic, believable values built by our own fixture code.
#include <iostream>
#include <string_view>

#include "support/StateFixture.h"
#include "valdane/Version.h"

namespace {

constexpr std::string_view kUsage = "usage: valdane-make-demo OUTPUT\n"
                                    "Writes a demo ZSNES save state with believable values to "
                                    "OUTPUT (a name starting with \"-\" after \"--\").\n";

}  // namespace

int main(int argc, char** argv)
{
    // An empty view when there is no argument keeps the comparisons below valid.
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "--help" || first == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (argc == 2 && first == "--version") {
        std::cout << "valdane-make-demo " VALDANE_VERSION "\n";
        return 0;
    }
    const char* output = nullptr;
    // A lone "-" still counts as an output name. Any other argument that begins with a dash must
    // follow "--" as the second argument.
    if (argc == 2 && !(first.size() > 1 && first[0] == '-'))
        output = argv[1];
    else if (argc == 3 && first == "--")
        output = argv[2];
    // Any other argument count or form prints the usage on stderr and exits with status 2.
    if (!output) {
        std::cerr << kUsage;
        return 2;
    }
    valdane::fixture::StateImage image;
    image.Plausible(2026);
    image.WriteTo(output);
    std::cout << "wrote " << output << '\n';
    return 0;
}
