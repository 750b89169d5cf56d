// Cost of the editor's load and save next to a floor: the very same system calls (recorded from
// the engine itself) replayed directly, with no engine around them. Prints a ratio table at the
// end.
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "storage/Fingerprint.h"
#include "storage/StateFile.h"
#include "support/StateFixture.h"
#include "ui/HeadlessSurface.h"
#include "workflow/Workflow.h"

namespace {

using namespace valdane;

struct Call
{
    enum Kind { Open, Fstat, Pread, Pwrite, Close } kind;
    int flags = 0;
    off_t offset = 0;
    std::size_t size = 0;
    std::vector<unsigned char> data = {};  // what a write wrote
};

std::vector<Call> g_trace;

storage::FileOps RecordingOps()
{
    storage::FileOps ops;
    ops.open = [](const char* path, int flags) {
        g_trace.push_back({Call::Open, flags, 0, 0});
        return storage::DefaultFileOps().open(path, flags);
    };
    ops.fstat = [](int fd, struct ::stat* st) {
        g_trace.push_back({Call::Fstat, 0, 0, 0});
        return storage::DefaultFileOps().fstat(fd, st);
    };
    ops.pread = [](int fd, void* buf, size_t n, off_t offset) {
        g_trace.push_back({Call::Pread, 0, offset, n});
        return storage::DefaultFileOps().pread(fd, buf, n, offset);
    };
    ops.pwrite = [](int fd, const void* buf, size_t n, off_t offset) {
        const auto* bytes = static_cast<const unsigned char*>(buf);
        g_trace.push_back({
            Call::Pwrite, 0, offset, n, {bytes, bytes + n}
        });
        return storage::DefaultFileOps().pwrite(fd, buf, n, offset);
    };
    ops.close = [](int fd) {
        g_trace.push_back({Call::Close, 0, 0, 0});
        return storage::DefaultFileOps().close(fd);
    };
    return ops;
}

template <typename F> std::vector<Call> Record(F&& run)
{
    g_trace.clear();
    storage::SetFileOps(RecordingOps());
    run();
    storage::SetFileOps(storage::DefaultFileOps());
    return std::move(g_trace);
}

// The floor: the recorded calls, made directly. The fcntl the engine makes after opening (to drop
// O_NONBLOCK) is made here too.
void Replay(
    const std::vector<Call>& trace, const std::string& path, std::vector<unsigned char>& buffer)
{
    int fd = -1;
    struct ::stat st
    { };
    for (const Call& c : trace) {
        switch (c.kind) {
        case Call::Open:
            fd = ::open(path.c_str(), c.flags);
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            break;
        case Call::Fstat:
            ::fstat(fd, &st);
            break;
        case Call::Pread:
            benchmark::DoNotOptimize(::pread(fd, buffer.data(), c.size, c.offset));
            break;
        case Call::Pwrite:
            benchmark::DoNotOptimize(::pwrite(fd, c.data.data(), c.size, c.offset));
            break;
        case Call::Close:
            ::close(fd);
            break;
        }
    }
    benchmark::ClobberMemory();
}

struct Fixture
{
    fixture::TempDir dir;
    std::string path = dir.File("bench.zs1");
    ui::HeadlessSurface ui;
    workflow::Process process;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(1 << 20);
    Fixture()
    {
        fixture::StateImage().Plausible(9).WriteTo(path);
        workflow::LoadStateFile(ui, process, path);
        // One full save first: later saves then write the bytes the file already holds, so the
        // file never looks changed on disk and every run does the whole save.
        workflow::SaveStateFile(ui, process, path);
    }
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

void Load(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        workflow::LoadStateFile(f.ui, f.process, f.path);
}

void LoadFloor(benchmark::State& state)
{
    Fixture& f = Shared();
    const auto trace = Record([&] { workflow::LoadStateFile(f.ui, f.process, f.path); });
    for (auto _ : state)
        Replay(trace, f.path, f.buffer);
    state.counters["syscalls"] = static_cast<double>(trace.size());
}

void Save(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        workflow::WriteStateFile(f.ui, f.process, f.path);
}

void SaveFloor(benchmark::State& state)
{
    Fixture& f = Shared();
    const auto trace = Record([&] { workflow::WriteStateFile(f.ui, f.process, f.path); });
    for (auto _ : state)
        Replay(trace, f.path, f.buffer);
    state.counters["syscalls"] = static_cast<double>(trace.size());
}

void SaveWithReload(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        workflow::SaveStateFile(f.ui, f.process, f.path);
}

void SaveWithReloadFloor(benchmark::State& state)
{
    Fixture& f = Shared();
    const auto trace = Record([&] { workflow::SaveStateFile(f.ui, f.process, f.path); });
    for (auto _ : state)
        Replay(trace, f.path, f.buffer);
    state.counters["syscalls"] = static_cast<double>(trace.size());
}

// The changed-on-disk check a save makes: hashing the whole file it has just read.
void ChangeCheckHash(benchmark::State& state)
{
    const auto bytes = fixture::StateImage().Plausible(9).Bytes();
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(storage::HashContent(content));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(Load);
BENCHMARK(LoadFloor);
BENCHMARK(Save);
BENCHMARK(SaveFloor);
BENCHMARK(SaveWithReload);
BENCHMARK(SaveWithReloadFloor);
BENCHMARK(ChangeCheckHash);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter()
        : ConsoleReporter(OO_Tabular)  // plain text: the figures end up in logs and notes
    { }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const
    {
        std::printf("\n%-16s %12s %12s %8s\n", "engine vs floor", "engine", "floor", "ratio");
        for (const char* name : {"Load", "Save", "SaveWithReload"}) {
            const auto engine = m_times.find(name),
                       floor = m_times.find(std::string(name) + "Floor");
            if (engine == m_times.end() || floor == m_times.end())
                continue;
            std::printf("%-16s %9.1f us %9.1f us %7.2fx\n", name, engine->second / 1000,
                floor->second / 1000, engine->second / floor->second);
        }
        if (const auto hash = m_times.find("ChangeCheckHash"); hash != m_times.end())
            std::printf("%-16s %9.1f us  (hash of the whole file, part of every load and save)\n",
                "ChangeCheckHash", hash->second / 1000);
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
