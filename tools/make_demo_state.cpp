// Writes the demo save state: synthetic, believable values built by our own fixture code.
#include <iostream>

#include "support/StateFixture.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: valdane-make-demo OUTPUT\n";
        return 2;
    }
    valdane::fixture::StateImage image;
    image.Plausible(2026);
    image.WriteTo(argv[1]);
    std::cout << "wrote " << argv[1] << '\n';
    return 0;
}
