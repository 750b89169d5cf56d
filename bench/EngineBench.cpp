// Cost of the editor's load and save next to a floor: the very same system calls (recorded from
// the engine itself) replayed directly, with no engine around them. Prints a ratio table at the
// end.
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <xxhash.h>

#include <benchmark/benchmark.h>

#include "headless/HeadlessSurface.h"
#include "storage/ForwardingFileSystem.h"
#include "storage/StateFile.h"
#include "support/StateFixture.h"
#include "workflow/Workflow.h"

namespace {

using namespace valdane;

// One file-system call as the recorder saw it, holding just what Replay needs to make it again:
// the mode for Open, offset and size for Pread and Pwrite, and the written bytes for Pwrite.
struct Call
{
    enum Kind { Open, Fstat, Pread, Pwrite, Close } kind;
    storage::OpenMode mode = storage::OpenMode::Read;
    std::uint64_t offset = 0;
    std::size_t size = 0;
    std::vector<unsigned char> data = {};  // what a write wrote
};

// The real file system, noting every call the engine makes.
class RecordingFileSystem : public storage::ForwardingFileSystem
{
public:
    // Calls in the order the engine made them; Record moves this out once the recorded run ends.
    std::vector<Call> trace;

    // Only the mode is kept, not the path: Replay opens the one path it is given for every Open in
    // the trace.
    int Open(const std::string& path, storage::OpenMode mode) override
    {
        trace.push_back({Call::Open, mode});
        return Base().Open(path, mode);
    }
    int Stat(int fd, storage::FileStat& stat) override
    {
        trace.push_back({Call::Fstat});
        return Base().Stat(fd, stat);
    }
    std::int64_t Read(int fd, void* data, std::size_t size, std::uint64_t offset) override
    {
        // The bytes read are not kept; Replay reads the same offset and size into one shared
        // scratch buffer.
        trace.push_back({Call::Pread, {}, offset, size});
        return Base().Read(fd, data, size, offset);
    }
    std::int64_t Write(int fd, const void* data, std::size_t size, std::uint64_t offset) override
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // The written bytes are copied so that Replay writes the same content the engine wrote.
        trace.push_back({
            Call::Pwrite, {            },
             offset, size, { bytes, bytes + size}
        });
        return Base().Write(fd, data, size, offset);
    }
    int Close(int fd) override
    {
        // A close of a descriptor Watch handed out is not traced, and erasing it here means a
        // reused descriptor number is traced again.
        if (!watches.erase(fd))
            trace.push_back({Call::Close});
        return Base().Close(fd);
    }
    // Like the leases, the watches are not part of the floor.
    int Watch(int fd) override
    {
        // Watch itself is never traced; its descriptor is only remembered so that its later Close
        // is left out too.
        const int watch = Base().Watch(fd);
        if (watch >= 0)
            watches.insert(watch);
        return watch;
    }

private:
    std::set<int> watches;
};

// Points the process at the recorder just for `run`, then back at the real file system, so later
// timed runs go through no recorder.
template <typename F> std::vector<Call> Record(workflow::Process& process, F&& run)
{
    RecordingFileSystem recorder;
    process.files = &recorder;
    run();
    process.files = &storage::RealFileSystem();
    return std::move(recorder.trace);
}

// The floor: the recorded calls, made directly.
void Replay(
    const std::vector<Call>& trace, const std::string& path, std::vector<unsigned char>& buffer)
{
    // Holds one descriptor at a time: each Open replaces it, and Fstat, Pread, Pwrite and Close
    // all use the latest one.
    int fd = -1;
    struct ::stat st
    { };
    for (const Call& c : trace) {
        switch (c.kind) {
        case Call::Open:
            // Any mode other than Read opens the file read-write.
            fd = ::open(path.c_str(),
                (c.mode == storage::OpenMode::Read ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_NOCTTY
                    | O_CLOEXEC);
            break;
        case Call::Fstat:
            ::fstat(fd, &st);
            break;
        case Call::Pread:
            // DoNotOptimize keeps the call and its result from being dropped as unused.
            benchmark::DoNotOptimize(
                ::pread(fd, buffer.data(), c.size, static_cast<off_t>(c.offset)));
            break;
        case Call::Pwrite:
            benchmark::DoNotOptimize(
                ::pwrite(fd, c.data.data(), c.size, static_cast<off_t>(c.offset)));
            break;
        case Call::Close:
            ::close(fd);
            break;
        }
    }
    // Makes the reads into the buffer count as seen, so they are not optimised away.
    benchmark::ClobberMemory();
}

struct Fixture
{
    fixture::TempDir dir;
    std::string path = dir.File("bench.zs1");
    ui::HeadlessSurface ui;
    workflow::Process process;
    // Every Pread lands at the start of this buffer, so each recorded read must fit in its 1 << 20
    // = 1048576 bytes.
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

// Each iteration loads the same file again into the one shared surface and process.
void Load(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        workflow::LoadStateFile(f.ui, f.process, f.path);
}

void LoadFloor(benchmark::State& state)
{
    Fixture& f = Shared();
    // The trace is recorded once, from one real load outside the timed loop, and only its replay
    // is timed.
    const auto trace = Record(f.process, [&] { workflow::LoadStateFile(f.ui, f.process, f.path); });
    for (auto _ : state)
        Replay(trace, f.path, f.buffer);
    // The number of calls one replay makes, shown next to its time.
    state.counters["syscalls"] = static_cast<double>(trace.size());
}

void Save(benchmark::State& state)
{
    Fixture& f = Shared();
    // Only the write of the state file is timed here; SaveWithReload times SaveStateFile on the
    // same file.
    for (auto _ : state)
        workflow::WriteStateFile(f.ui, f.process, f.path);
}

void SaveFloor(benchmark::State& state)
{
    Fixture& f = Shared();
    // Recorded from one real write, so each replay writes the bytes the engine wrote.
    const auto trace
        = Record(f.process, [&] { workflow::WriteStateFile(f.ui, f.process, f.path); });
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
    const auto trace = Record(f.process, [&] { workflow::SaveStateFile(f.ui, f.process, f.path); });
    for (auto _ : state)
        Replay(trace, f.path, f.buffer);
    state.counters["syscalls"] = static_cast<double>(trace.size());
}

// The hash behind the changed-on-disk check every load and save makes, without the reading.
void ChangeCheckHash(benchmark::State& state)
{
    // The same plausible image the fixture writes, so the hash covers as many bytes as the file it
    // checks.
    const auto bytes = fixture::StateImage().Plausible(9).Bytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(XXH3_64bits(bytes.data(), bytes.size()));
    // Turns the time into a throughput figure: iterations times the image size.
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
        // Keyed by each run's full name with its real time (not CPU time); a later run under the
        // same name replaces an earlier one.
        for (const Run& run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const
    {
        std::printf("\n%-16s %12s %12s %8s\n", "engine vs floor", "engine", "floor", "ratio");
        // Ratio is engine over floor: for instance 300000 ns against 120000 ns prints 300.0 us,
        // 120.0 us and 2.50x, the division by 1000 taking the default nanoseconds to microseconds.
        for (const char* name : {"Load", "Save", "SaveWithReload"}) {
            const auto engine = m_times.find(name),
                       floor = m_times.find(std::string(name) + "Floor");
            // A pair whose engine or floor run was filtered out, or did not run, gets no row.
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
    // The reporter must outlive the runs: PrintRatios reads the times it gathered during them.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
