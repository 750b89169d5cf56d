#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "headless/HeadlessSurface.h"
#include "storage/DeflateStreams.h"
#include "storage/StateCodec.h"
#include "storage/StateLayout.h"
#include "support/StateFixture.h"
#include "workflow/Workflow.h"

using namespace valdane;
using namespace valdane::storage;
using fixture::ReadBytes;
using fixture::TempDir;
using Bytes = std::vector<std::uint8_t>;

namespace {

std::string Text(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(
        reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// RetroArch runs our test cartridge with the given bsnes-mercury profile and leaves the state it
// writes at its exit in `out`, starting from `load` when one is given. Empty when it cannot run
// here (the test is skipped) or failed (the test fails).
struct RetroArchRun
{
    bool skipped = false;
    std::string log;
    Bytes state;
};

RetroArchRun RetroArch(const TempDir& dir, const std::string& name, const char* profile,
    const char* compression, const std::string& load = {})
{
    RetroArchRun run;
    const std::string out = dir.File(name);
    const std::string log = dir.File(name + ".log");
    const std::string command = std::string("PROFILE='") + profile + "' COMPRESSION=" + compression
        + " bash '" + VALDANE_SOURCE_DIR + "/scripts/make-retroarch-state.sh' '" + out + "' "
        + (load.empty() ? "" : "'" + load + "' ") + ">'" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    run.log = Text(log);
    run.skipped = WIFEXITED(status) && WEXITSTATUS(status) == 77;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        run.state = ReadBytes(out + "/state-test.state.auto");
    return run;
}

Bytes WorkRamOf(const Bytes& file)
{
    const auto decoded = DecodeState(file);
    if (const auto* error = std::get_if<std::string>(&decoded)) {
        ADD_FAILURE() << *error;
        return {};
    }
    const auto& state = std::get<DecodedState>(decoded);
    const auto at = state.plain.begin() + static_cast<std::ptrdiff_t>(state.format.wramOffset);
    return {at, at + kWramSize};
}

}  // namespace

// RetroArch itself writes the states, from our own test cartridge, with each bsnes-mercury core
// Debian ships, in the three forms front ends write: RZIP around RetroArch's container, the plain
// container, and the core's bare data. The editor finds the work RAM the cartridge filled, edits
// it, and RetroArch, given the edited file, shows exactly that edit in the state it writes next.
TEST(RealRetroArchState, EveryBsnesMercuryProfileTakesTheEditorsEdit)
{
    const struct
    {
        const char* profile;
        const char* compression;
        bool bare;  // the core's data alone, as older RetroArch wrote it
        const char* format;
    } cases[] = {
        {"accuracy",    "true",  false, "retroarch-bsnes-mercury-accuracy-rzip"},
        {"balanced",    "false", false, "retroarch-bsnes-mercury-balanced"     },
        {"performance", "true",  true,  "bsnes-mercury-performance"            },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        TempDir dir;
        const RetroArchRun first = RetroArch(dir, "first", c.profile, c.compression);
        if (first.skipped)
            GTEST_SKIP() << first.log;
        ASSERT_FALSE(first.state.empty()) << first.log;
        Bytes file = first.state;
        EXPECT_EQ(StartsWith(file, kRzipMagic), std::string_view(c.compression) == "true");
        if (c.bare) {
            Bytes plain;
            std::uint32_t chunkSize = 0;
            ASSERT_EQ(Unrzip(file, plain, chunkSize), "");
            std::uint64_t coreAt = 0;
            std::uint64_t coreSize = 0;
            ASSERT_EQ(FindContainerCore(plain, coreAt, coreSize), "");
            file.assign(plain.begin() + static_cast<std::ptrdiff_t>(coreAt),
                plain.begin() + static_cast<std::ptrdiff_t>(coreAt + coreSize));
        }
        const std::string path = dir.File("state-test.state");
        Write(path, file);

        // The cartridge fills $7E with (i & 0xFF) ^ 0x5A and $7F with (i & 0xFF) ^ 0xA5.
        const Bytes wram = WorkRamOf(file);
        ASSERT_EQ(wram.size(), kWramSize);
        for (std::size_t i = 0; i < wram.size(); ++i)
            ASSERT_EQ(wram[i], (i & 0xFF) ^ (i < 0x10000 ? 0x5A : 0xA5)) << "work RAM byte " << i;

        // Every record holds another character's identity, so a save writes the identity bytes
        // alone, and ends after the records: Chrono's record (0x3213) gets Chrono's, Marle's
        // (0x3263) Marle's.
        ui::HeadlessSurface ui;
        workflow::Process process;
        ASSERT_EQ(workflow::LoadStateFile(ui, process, path), workflow::LoadResult::Loaded);
        EXPECT_EQ(process.format, c.format);
        ASSERT_TRUE(ui.SetListIndex(ui::Ctl::cboNameFace, 0, 0));
        ASSERT_TRUE(ui.SetListIndex(ui::Ctl::cboNameFace, 1, 1));
        ASSERT_EQ(workflow::SaveStateFile(ui, process, path), workflow::SaveResult::SavedEarly);
        Bytes edited = wram;
        edited[0x3213 - 0xC13] = 0;
        edited[0x3263 - 0xC13] = 1;
        EXPECT_EQ(WorkRamOf(ReadBytes(path)), edited);

        const RetroArchRun again = RetroArch(dir, "again", c.profile, c.compression, path);
        ASSERT_FALSE(again.state.empty()) << again.log;
        EXPECT_EQ(WorkRamOf(again.state), edited) << "RetroArch did not keep exactly the edit";
    }
}

// A real state whose serializer version is not the one the editor knows is refused with the
// reason, and nothing is written.
TEST(RealRetroArchState, AnotherSerializerVersionIsRefusedWithItsReason)
{
    TempDir dir;
    const RetroArchRun run = RetroArch(dir, "out", "performance balanced accuracy", "false");
    if (run.skipped)
        GTEST_SKIP() << run.log;
    ASSERT_FALSE(run.state.empty()) << run.log;
    Bytes file = run.state;
    ASSERT_TRUE(StartsWith(file, kContainerMagic));
    ASSERT_TRUE(StartsWith(std::span(file).subspan(16), std::string_view("BST1\x1B\0\0\0", 8)));
    file[20] = 28;
    const std::string path = dir.File("state-test.state");
    Write(path, file);

    ui::HeadlessSurface ui;
    workflow::Process process;
    EXPECT_EQ(workflow::LoadStateFile(ui, process, path), workflow::LoadResult::Failed);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].title, workflow::kOpenFailedTitle);
    EXPECT_NE(ui.Messages()[0].text.find("bsnes state of serializer version 28"), std::string::npos)
        << ui.Messages()[0].text;
    EXPECT_EQ(
        workflow::SaveStateFile(ui, process, process.currentFile), workflow::SaveResult::NoFile);
    EXPECT_EQ(ReadBytes(path), file);
}
