// Cost of `apply` and `dump` on the compressed kinds next to a zlib floor that does only what any
// program must to change one byte of such a file: read it, inflate it once, change the byte,
// deflate it at level 6 (in the file's own framing), write a new file, flush it and rename it over
// the old one; for `dump`, read and inflate. The engine runs as one run of the command-line tool
// does: a fresh window, load, the edit, the save with its reload. Prints CPU-time ratios at the
// end, all measured in the same run.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ZlibFloor.h"
#include "headless/HeadlessSurface.h"
#include "support/FormatCases.h"
#include "support/StateFixture.h"
#include "workflow/Workflow.h"

namespace {

using namespace valdane;
using Bytes = std::vector<std::uint8_t>;

struct Kind
{
    const char* format;
};
constexpr Kind kKinds[] = {{"snes9x-gzip"}, {"retroarch-snes9x-rzip"}};

// One file per kind, as the fixture builds it from a plausible work RAM.
struct Files
{
    fixture::TempDir dir;
    std::map<std::string, Bytes> original;
    std::map<std::string, std::size_t> decodedSize;
    Files()
    {
        const auto wram = fixture::WorkRamOf(fixture::StateImage().Plausible(9));
        for (const fixture::FormatCase& c : fixture::FormatCases(wram))
            if (!original.contains(c.format)) {
                original[c.format] = c.file;
                decodedSize[c.format] = c.plain.size();
            }
    }
    std::string Fresh(const Kind& kind, const char* role)
    {
        const std::string path = dir.File(std::string(kind.format) + "-" + role);
        fixture::StateImage image(0);
        image.Bytes() = original.at(kind.format);
        image.WriteTo(path);
        return path;
    }
};

Files& Shared()
{
    static Files files;
    return files;
}

// Each run writes a value other than the one the file holds, so every save changes the file.
void Apply(benchmark::State& state, const Kind& kind)
{
    const std::string path = Shared().Fresh(kind, "apply");
    int k = 0;
    for (auto _ : state) {
        ui::HeadlessSurface ui;
        workflow::Process process;
        workflow::LoadStateFile(ui, process, path);
        ui.SetText(ui::Ctl::txtEHP7, -1, std::to_string(1000 + (k++ & 1)));
        if (workflow::SaveStateFile(ui, process, path) != workflow::SaveResult::Saved)
            state.SkipWithError("the save failed");
    }
    state.counters["decoded"] = static_cast<double>(Shared().decodedSize.at(kind.format));
}

void ApplyFloor(benchmark::State& state, const Kind& kind)
{
    const std::string path = Shared().Fresh(kind, "floor");
    int k = 0;
    for (auto _ : state)
        floor::Apply(path, static_cast<std::uint8_t>(k++ & 1));
}

void Dump(benchmark::State& state, const Kind& kind)
{
    const std::string path = Shared().Fresh(kind, "dump");
    for (auto _ : state) {
        ui::HeadlessSurface ui;
        workflow::Process process;
        if (workflow::LoadStateFile(ui, process, path) != workflow::LoadResult::Loaded)
            state.SkipWithError("the load failed");
    }
}

void DumpFloor(benchmark::State& state, const Kind& kind)
{
    const std::string path = Shared().Fresh(kind, "dump-floor");
    for (auto _ : state)
        benchmark::DoNotOptimize(floor::Dump(path));
}

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter()
        : ConsoleReporter(OO_Tabular)
    { }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions, the median of each; otherwise the one run.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !m_medians)
                m_cpu[run.benchmark_name()] = run.GetAdjustedCPUTime();
            else if (run.aggregate_name == "median") {
                if (!m_medians)
                    m_cpu.clear();
                m_medians = true;
                m_cpu[run.run_name.function_name
                    + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)]
                    = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const
    {
        std::printf(
            "\n%-34s %12s %12s %8s\n", "engine vs zlib floor (CPU)", "engine", "floor", "ratio");
        for (const Kind& kind : kKinds)
            for (const char* what : {"Apply", "Dump"}) {
                const std::string name = std::string(what) + "/" + kind.format;
                const std::string floorName = std::string(what) + "Floor/" + kind.format;
                const auto engine = m_cpu.find(name), floor = m_cpu.find(floorName);
                if (engine == m_cpu.end() || floor == m_cpu.end())
                    continue;
                std::printf("%-34s %9.1f us %9.1f us %7.2fx\n", name.c_str(), engine->second / 1000,
                    floor->second / 1000, engine->second / floor->second);
            }
    }

private:
    std::map<std::string, double> m_cpu;
    bool m_medians = false;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (const Kind& kind : kKinds) {
        const std::string suffix = std::string("/") + kind.format;
        benchmark::RegisterBenchmark(("Apply" + suffix).c_str(), Apply, kind);
        benchmark::RegisterBenchmark(("ApplyFloor" + suffix).c_str(), ApplyFloor, kind);
        benchmark::RegisterBenchmark(("Dump" + suffix).c_str(), Dump, kind);
        benchmark::RegisterBenchmark(("DumpFloor" + suffix).c_str(), DumpFloor, kind);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
