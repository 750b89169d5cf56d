#pragma once

#include <functional>
#include <string>

#include "ui/Surface.h"
#include "workflow/Workflow.h"

// Under AddressSanitizer freed memory sits in quarantine, so resident memory grows by design.
#if defined(__SANITIZE_ADDRESS__)
#define VALDANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VALDANE_ASAN 1
#endif
#endif

namespace valdane::soak {

// What the process holds right now: open file descriptors (entries of /proc/self/fd) and resident
// memory (VmRSS of /proc/self/status).
int OpenDescriptors();
long ResidentKb();

// A window under test: its Surface and the editor state it loads and saves with, plus what only
// that kind of window knows how to do.
struct Window
{
    ui::Surface& ui;
    workflow::Process& process;
    // Lets the window handle its pending events between cycles; empty when it has none.
    std::function<void()> settle;
    // Window-specific checks after a cycle (pointer released, ...) and dropping what the window
    // recorded; returns the broken promise, or "" when all is well.
    std::function<std::string()> afterCycle;
};

struct Options
{
    int cycles = 10000;
    int warmup = 50;  // cycles before the memory figure that later growth is measured from
    std::string path;  // an existing save state; the cycles rewrite its values in place
};

struct Figures
{
    int cycles = 0;  // cycles completed
    int fdBaseline = 0;
    int fdMax = 0;
    int firstFdLeak = -1;  // first cycle after which the descriptor count was off its baseline
    long rssStartKb = 0, rssWarmKb = 0, rssEndKb = 0, rssPeakKb = 0;
    double seconds = 0;
    int saves = 0, refusals = 0, failedLoads = 0;
    std::string failure;  // the first cycle that did not end as planned
    long RssGrowthKb() const { return rssEndKb - rssWarmKb; }
};

// Load, edit and save, cycle after cycle, in one process on one window. Every tenth cycle has a
// refused save and every tenth a failed load, so the error paths are soaked too. Checks the
// descriptor count after every cycle and stops at the first cycle that goes wrong.
Figures Run(Window& window, const Options& options);

// The figures as "key=value" lines, the form scripts/soak.sh reads.
std::string Describe(const Figures& figures);

// The soak executables' main: reads the options, runs the cycles on a fresh synthetic save state,
// prints the figures. Returns 1 when a cycle went wrong, a descriptor leaked or resident memory
// grew past the bound (not judged in sanitizer builds), 2 for a usage error.
// Usage: [--cycles N] [--warmup N] [--max-rss-growth-kb N]
int Main(int argc, char** argv, std::string_view windowName, Window& window);

}  // namespace valdane::soak
