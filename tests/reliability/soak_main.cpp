// soak: thousands of load/save cycles in one process; prints its figures as key=value lines.
// Usage: soak [--cycles N] [--warmup N] [--max-rss-growth-kb N] [--window headless]
// Exits 1 when a cycle goes wrong, a descriptor leaks or resident memory grows past the bound.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "Soak.h"
#include "support/StateFixture.h"
#include "ui/HeadlessSurface.h"

#if defined(__SANITIZE_ADDRESS__)
#define VALDANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VALDANE_ASAN 1
#endif
#endif

using namespace valdane;

int main(int argc, char** argv)
{
    soak::Options options;
    long maxGrowthKb = 2048;
    std::string windowKind = "headless";
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        const bool hasValue = k + 1 < argc;
        if (arg == "--cycles" && hasValue)
            options.cycles = std::stoi(argv[++k]);
        else if (arg == "--warmup" && hasValue)
            options.warmup = std::stoi(argv[++k]);
        else if (arg == "--max-rss-growth-kb" && hasValue)
            maxGrowthKb = std::stol(argv[++k]);
        else if (arg == "--window" && hasValue)
            windowKind = argv[++k];
        else {
            std::cerr << "usage: soak [--cycles N] [--warmup N] [--max-rss-growth-kb N] [--window "
                         "headless]\n";
            return 2;
        }
    }
    if (windowKind != "headless") {
        std::cerr << "soak: unknown window \"" << windowKind << "\"\n";
        return 2;
    }
    fixture::TempDir dir;
    options.path = dir.File("soak.zs1");
    fixture::StateImage().Plausible(3).WriteTo(options.path);

    ui::HeadlessSurface ui;
    soak::Window window{
        ui, {}, [&ui] {
            const bool released = ui.BusyChanges().empty() || !ui.BusyChanges().back();
            ui.ClearMessages();  // the headless window keeps every message it shows
            return released ? std::string() : std::string("the busy pointer was left on");
        }};
    const soak::Figures figures = soak::Run(window, options);
    std::cout << "window=" << windowKind << '\n' << soak::Describe(figures);

    bool ok = figures.failure.empty() && figures.firstFdLeak < 0;
#ifdef VALDANE_ASAN
    // The sanitizer keeps freed memory in quarantine, so resident memory says nothing here.
    std::cout << "rss_bound=skipped (sanitizer build)\n";
#else
    std::cout << "rss_bound_kb=" << maxGrowthKb << '\n';
    ok = ok && figures.RssGrowthKb() <= maxGrowthKb;
#endif
    std::cout << "result=" << (ok ? "ok" : "FAILED") << '\n';
    return ok ? 0 : 1;
}
