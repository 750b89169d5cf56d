/*
 * Measures how the tool's save of one edit turns out when another writer strikes during it. Two
 * versions of the state are built in the chosen kind. The tool makes reference files with no race.
 * Three timed saves set a delay window. Each run then starts the tool with edit A on V1, sleeps a
 * random delay, and either saves V2 the writer's way or runs a second apply with edit B. The final
 * bytes are sorted into the Tally by comparing them with the references. Every run shares one path
 * in one temporary directory, and Put resets it before each step.
 */
#include "Race.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "support/FormatCases.h"
#include "support/StateFixture.h"

// posix_spawn receives this so the tool runs with the test's own environment.
extern char** environ;

namespace valdane::race {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

namespace {

// The two edits touch different slots of txtPower, so one file can hold both; Shows looks for "11"
// in slot 0 and "22" in slot 1.
constexpr const char* kEditA = "txtPower[0]=11";
constexpr const char* kEditB = "txtPower[1]=22";

// The state as the tool loaded it (V1) and the emulator's newer one (V2): other values in every
// field and a byte no field owns.
struct Versions
{
    Bytes v1, v2;
};

// Returns the ZSNES bytes themselves, or the FormatCases file whose format name equals kind; an
// empty result for an unknown kind is reported by Race.
Bytes InKind(const std::string& kind, const fixture::StateImage& zsnes)
{
    if (kind == "zsnes")
        return zsnes.Bytes();
    for (const fixture::FormatCase& c : fixture::FormatCases(fixture::WorkRamOf(zsnes)))
        if (c.format == kind)
            return c.file;
    return {};
}

// Seeds 5 and 6 give every field different values, and XOR with the nonzero 0x5A always changes
// byte 0x1000 (0x00 becomes 0x5A), so V1 and V2 differ everywhere that counts.
Versions Make(const std::string& kind)
{
    fixture::StateImage v1 = fixture::StateImage().Plausible(5);
    fixture::StateImage v2 = fixture::StateImage().Plausible(6);
    v2.Byte(0x1000, static_cast<std::uint8_t>(v2.At(0x1000) ^ 0x5A));
    return {InKind(kind, v1), InKind(kind, v2)};
}

// Removes whatever is at the path first, then writes the bytes through the fixture's StateImage.
void Put(const std::string& path, const Bytes& bytes)
{
    fs::remove(path);
    fixture::StateImage image(0);
    image.Bytes() = bytes;
    image.WriteTo(path);
}

struct Apply
{
    int status = -1;
    std::string out;
    // The whole of stdout must parse as one JSON document; parse with allow_exceptions false
    // yields a discarded value instead of throwing, so bad output reads as not showing the edit.
    bool Shows(int slot, const std::string& value) const
    {
        const auto line = nlohmann::json::parse(out, nullptr, false);
        return !line.is_discarded() && line.contains("controls")
            && line["controls"]["txtPower"][slot] == value;
    }
};

// Starts the tool; Finish waits for it and collects what it printed.
struct Running
{
    pid_t pid = -1;
    int pipe = -1;
};

// Stdout goes to the write end of the pipe and stderr to /dev/null; args must outlive the spawn
// because argv points into its strings. Any failure returns a Running with pid -1.
Running Start(const std::string& tool, const std::string& path, const char* edit)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {tool, "apply", path, edit};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (error != 0) {
        ::close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

// A failed start gives status -1 and empty output; a child ended by a signal gives 128.
Apply Finish(Running r)
{
    Apply a;
    if (r.pid < 0)
        return a;
    char buffer[4096];
    ssize_t n = 0;
    // The pipe is drained to end of file before waitpid, so a child whose output fills the pipe
    // cannot block forever.
    while ((n = ::read(r.pipe, buffer, sizeof buffer)) > 0)
        a.out.append(buffer, static_cast<std::size_t>(n));
    ::close(r.pipe);
    int status = 0;
    ::waitpid(r.pid, &status, 0);
    a.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return a;
}

Apply RunTool(const std::string& tool, const std::string& path, const char* edit)
{
    return Finish(Start(tool, path, edit));
}

// The emulator saving V2 its way.
void WriteTheirs(Writer writer, const std::string& path, const Bytes& bytes)
{
    // Renaming a complete copy replaces the file in one step; the other writers truncate in place,
    // so the file is briefly short.
    if (writer == Writer::WriteRename) {
        const std::string copy = path + ".emulator-tmp";
        Put(copy, bytes);
        ::rename(copy.c_str(), path.c_str());
        return;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    // With chunks, a 10000-byte state is written as 4096, 4096 and 1808 bytes; otherwise it goes
    // in one write of the full size.
    const std::size_t chunk = writer == Writer::TruncateChunks ? 4096 : bytes.size();
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        (void)!::write(fd, bytes.data() + at, std::min(chunk, bytes.size() - at));
    ::close(fd);
}

// Builds a reference outcome: the start bytes, then each edit applied in order with exit status
// ignored, then the resulting file.
Bytes Saved(const std::string& tool, const std::string& path, const Bytes& start,
    std::initializer_list<const char*> edits)
{
    Put(path, start);
    for (const char* edit : edits)
        RunTool(tool, path, edit);
    return fixture::ReadBytes(path);
}

}  // namespace

std::vector<std::string> Kinds()
{
    return {"zsnes", "snes9x-gzip", "retroarch-snes9x-rzip", "retroarch-snes9x"};
}

std::vector<Writer> Writers()
{
    return {Writer::TruncateChunks, Writer::TruncateOnce, Writer::WriteRename, Writer::SecondApply};
}

std::string Name(Writer w)
{
    switch (w) {
    case Writer::TruncateChunks:
        return "truncate+chunks";
    case Writer::TruncateOnce:
        return "truncate+one write";
    case Writer::WriteRename:
        return "write+rename";
    case Writer::SecondApply:
        return "second apply";
    }
    return "?";
}

// Summary compares writer against Name(SecondApply), so the names must stay distinct.
std::string Tally::Summary() const
{
    std::string s = kind + ", " + writer + ": " + std::to_string(runs) + " runs; ";
    if (writer == Name(Writer::SecondApply))
        s += "both edits " + std::to_string(bothEdits);
    else
        s += "emulator's version " + std::to_string(theirs) + ", emulator's version plus the edit "
            + std::to_string(theirsPlusEdit);
    s += "; exit 0 in " + std::to_string(exitZero) + "; lost " + std::to_string(lost) + ", mixed "
        + std::to_string(mixed) + ", exit 0 without the edit " + std::to_string(falseSuccess);
    return s;
}

// The braces follow Tally's member order: every counter starts at 0 and faults starts empty.
Tally Race(const std::string& tool, const std::string& kind, Writer writer, int runs, unsigned seed)
{
    Tally t{kind, Name(writer), runs, 0, 0, 0, 0, 0, 0, 0, {}};
    fixture::TempDir dir;
    const std::string path = dir.File("slot.state");
    const Versions v = Make(kind);
    // Counting the missing kind as mixed makes ok() false.
    if (v.v1.empty()) {
        t.faults.push_back("no state of kind " + kind);
        ++t.mixed;
        return t;
    }
    // What each outcome looks like, made by the tool without a race.
    const Bytes v1a = Saved(tool, path, v.v1, {kEditA});
    const Bytes v2a = Saved(tool, path, v.v2, {kEditA});
    const Bytes v1b = Saved(tool, path, v.v1, {kEditB});
    const Bytes v1ab = Saved(tool, path, v.v1, {kEditA, kEditB});
    // How long a save takes, so that the other program strikes anywhere within it.
    std::vector<double> took;
    // The middle of three timings is the median; a window of 1.3 times it (median 2000 µs gives 0
    // to 2600 µs) lets some strikes land after the save has finished.
    for (int k = 0; k < 3; ++k) {
        Put(path, v.v1);
        const auto start = Clock::now();
        RunTool(tool, path, kEditA);
        took.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(took.begin(), took.end());
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> when(0, took[1] * 1.3);

    // Only the first five descriptions are kept, but the counters still record every failure.
    auto fault = [&t](std::string what) {
        if (t.faults.size() < 5)
            t.faults.push_back(std::move(what));
    };
    for (int run = 0; run < runs; ++run) {
        Put(path, v.v1);
        const auto delay = std::chrono::microseconds(static_cast<long>(when(rng)));
        Apply mine, second;
        // The second apply runs to completion before the first is collected, so the two overlap
        // whenever the delay is shorter than the first save.
        if (writer == Writer::SecondApply) {
            Running first = Start(tool, path, kEditA);
            std::this_thread::sleep_for(delay);
            second = Finish(Start(tool, path, kEditB));
            mine = Finish(first);
        } else {
            Running first = Start(tool, path, kEditA);
            std::this_thread::sleep_for(delay);
            WriteTheirs(writer, path, v.v2);
            mine = Finish(first);
        }
        const Bytes now = fixture::ReadBytes(path);
        // A run is counted once in exitZero even when both applies exit 0.
        const bool zeroA = mine.status == 0, zeroB = second.status == 0;
        t.exitZero += zeroA || zeroB ? 1 : 0;
        if (zeroA && !mine.Shows(0, "11")) {
            ++t.falseSuccess;
            fault("run " + std::to_string(run) + ": exit 0 without the edit in the reload");
        }
        if (writer == Writer::SecondApply) {
            if (zeroB && !second.Shows(1, "22")) {
                ++t.falseSuccess;
                fault("run " + std::to_string(run) + ": second run exit 0 without its edit");
            }
            // With two applies, a file holding only one edit is accepted when the other run
            // failed, and is lost when that run exited 0. V1 unchanged matches neither reference
            // and counts as mixed.
            if (now == v1ab) {
                ++t.bothEdits;
            } else if ((now == v1a && zeroB) || (now == v1b && zeroA)) {
                ++t.lost;
                fault("run " + std::to_string(run) + ": an edit lost with exit 0");
            } else if (now != v1a && now != v1b) {
                ++t.mixed;
                fault("run " + std::to_string(run) + ": the file is mixed");
            }
        } else if (now == v.v2) {
            ++t.theirs;
        } else if (now == v2a) {
            ++t.theirsPlusEdit;
        } else if (now == v1a || now == v.v1) {
            ++t.lost;
            fault("run " + std::to_string(run) + ": the emulator's save was lost (exit "
                + std::to_string(mine.status) + ")");
        } else {
            ++t.mixed;
            fault("run " + std::to_string(run) + ": the file is mixed (exit "
                + std::to_string(mine.status) + ")");
        }
        // Nothing of the save's may stay beside the file.
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            if (entry.path().filename() != "slot.state"
                && entry.path().filename() != "slot.state.bak") {
                ++t.mixed;
                fault("run " + std::to_string(run) + ": left " + entry.path().filename().string());
                fs::remove(entry.path());
            }
    }
    return t;
}

}  // namespace valdane::race
