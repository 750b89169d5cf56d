/*
 * Repeats a load, edit and save cycle on one Window, made of a UI surface, a process, and optional
 * settle and afterCycle hooks, against one state file. Before and after each cycle it reads open
 * descriptors and resident memory from /proc. Main parses the limits, writes a plausible state to
 * a temporary file, runs the cycles, prints the figures as key=value lines, and exits 0, 1 or 2.
 */
#include "Soak.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "support/StateFixture.h"

namespace valdane::soak {

using ui::Ctl;

// Counts the entries under /proc/self/fd, so it works only where that Linux directory exists.
int OpenDescriptors()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n - 1;  // the listing's own descriptor
}

// std::stol skips the spaces after "VmRSS:" and stops at " kB", giving kilobytes; -1 when no such
// line is found.
long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

namespace {

// One cycle; returns what went wrong, or "".
std::string Cycle(Window& w, const std::string& path, int k, Figures& f)
{
    ui::Surface& ui = w.ui;
    workflow::Process& process = w.process;
    if (workflow::LoadStateFile(ui, process, path) != workflow::LoadResult::Loaded)
        return "the load failed";
    // With k = 12: slot 5 gets power "12", HPL slot 1 gets "12", chkExp is cleared because 12 is
    // even, and the portal list takes index 4.
    const int slot = k % 7;
    ui.SetText(Ctl::txtPower, slot, std::to_string(k % 256));
    ui.SetText(Ctl::txtHPL, (slot + 3) % 7, std::to_string(k % 1000));
    ui.SetCheckValue(Ctl::chkExp, slot, k % 2);
    if (!ui.SetListIndex(Ctl::lstPortal, -1, k % 8))
        return "the portal list refused an entry";
    if (w.settle)
        w.settle();
    // Every tenth cycle, offset 3, a load of a file that does not exist must fail; offset 7 puts
    // letters in a level, and that save must be refused instead of made.
    if (k % 10 == 3) {
        if (workflow::LoadStateFile(ui, process, path + ".missing") != workflow::LoadResult::Failed)
            return "a missing file loaded";
        ++f.failedLoads;
    }
    if (k % 10 == 7) {
        ui.SetText(Ctl::txtLevel, slot, "abc");
        if (workflow::SaveStateFile(ui, process, path) != workflow::SaveResult::Refused)
            return "a save with letters in a level was not refused";
        ++f.refusals;
    } else {
        if (workflow::SaveStateFile(ui, process, path) != workflow::SaveResult::Saved)
            return "the save failed";
        ++f.saves;
        // A successful save reloads the UI, so the power slot must show the value that was just
        // typed.
        if (ui.Text(Ctl::txtPower, slot) != std::to_string(k % 256))
            return "the reload does not show the saved value";
    }
    if (w.settle)
        w.settle();
    return w.afterCycle ? w.afterCycle() : std::string();
}

}  // namespace

// Only completed cycles count in f.cycles. firstFdLeak keeps the first cycle whose descriptor
// count differs from the start. If warmup is 0 or more than cycles, rssWarmKb stays at the
// starting figure.
Figures Run(Window& window, const Options& options)
{
    Figures f;
    const auto size = std::filesystem::file_size(options.path);
    const auto start = std::chrono::steady_clock::now();
    f.fdBaseline = f.fdMax = OpenDescriptors();
    f.rssStartKb = f.rssWarmKb = f.rssPeakKb = ResidentKb();
    for (int k = 0; k < options.cycles; ++k) {
        if (std::string failure = Cycle(window, options.path, k, f); !failure.empty()) {
            f.failure = "cycle " + std::to_string(k) + ": " + failure;
            break;
        }
        const int fds = OpenDescriptors();
        f.fdMax = std::max(f.fdMax, fds);
        if (fds != f.fdBaseline && f.firstFdLeak < 0)
            f.firstFdLeak = k;
        const long rss = ResidentKb();
        f.rssPeakKb = std::max(f.rssPeakKb, rss);
        f.rssEndKb = rss;
        if (k + 1 == options.warmup)
            f.rssWarmKb = rss;
        // Every save writes a state of the same kind, so any change in length stops the run.
        if (std::filesystem::file_size(options.path) != size) {
            f.failure = "cycle " + std::to_string(k) + ": the file changed its length";
            break;
        }
        f.cycles = k + 1;
    }
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return f;
}

// Fixed with one decimal affects only seconds, the one floating-point figure.
std::string Describe(const Figures& f)
{
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << "cycles=" << f.cycles << "\nseconds=" << f.seconds
        << "\nsaves=" << f.saves << "\nrefused_saves=" << f.refusals
        << "\nfailed_loads=" << f.failedLoads << "\nfd_baseline=" << f.fdBaseline
        << "\nfd_max=" << f.fdMax << "\nfd_first_leak=" << f.firstFdLeak
        << "\nrss_start_kb=" << f.rssStartKb << "\nrss_warm_kb=" << f.rssWarmKb
        << "\nrss_end_kb=" << f.rssEndKb << "\nrss_peak_kb=" << f.rssPeakKb
        << "\nrss_growth_kb=" << f.RssGrowthKb()
        << "\nfailure=" << (f.failure.empty() ? "none" : f.failure) << "\n";
    return out.str();
}

// Growth is bounded at 2048 KB unless given. An unknown argument, or a flag without a value,
// prints usage and returns 2; a non-numeric value makes std::stoi or std::stol throw.
int Main(int argc, char** argv, std::string_view windowName, Window& window)
{
    Options options;
    long maxGrowthKb = 2048;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        const bool hasValue = k + 1 < argc;
        if (arg == "--cycles" && hasValue)
            options.cycles = std::stoi(argv[++k]);
        else if (arg == "--warmup" && hasValue)
            options.warmup = std::stoi(argv[++k]);
        else if (arg == "--max-rss-growth-kb" && hasValue)
            maxGrowthKb = std::stol(argv[++k]);
        else {
            std::cerr << "usage: " << argv[0]
                      << " [--cycles N] [--warmup N] [--max-rss-growth-kb N]\n";
            return 2;
        }
    }
    fixture::TempDir dir;
    options.path = dir.File("soak.zs1");
    fixture::StateImage().Plausible(3).WriteTo(options.path);

    const Figures figures = Run(window, options);
    std::cout << "window=" << windowName << '\n' << Describe(figures);
    // A failed cycle or a leaked descriptor fails the run in every build; the memory bound adds to
    // this only outside sanitizer builds.
    bool ok = figures.failure.empty() && figures.firstFdLeak < 0;
#ifdef VALDANE_ASAN
    // The sanitizer keeps freed memory in quarantine, so resident memory says nothing here.
    std::cout << "rss_bound=skipped (sanitizer build; bound " << maxGrowthKb << " KB)\n";
#else
    std::cout << "rss_bound_kb=" << maxGrowthKb << '\n';
    ok = ok && figures.RssGrowthKb() <= maxGrowthKb;
#endif
    std::cout << "result=" << (ok ? "ok" : "FAILED") << '\n';
    return ok ? 0 : 1;
}

}  // namespace valdane::soak
