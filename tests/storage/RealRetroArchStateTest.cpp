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

using namespace valdane::storage;
using valdane::fixture::ReadBytes;
using valdane::fixture::TempDir;

namespace {

std::string Text(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// RetroArch itself writes the state, from our own test cartridge, with the bsnes-mercury core
// Debian ships; its Snes9x core is not packaged, so this checks the refusal of another core's
// state on a real file, compressed and plain.
TEST(RealRetroArchState, AStateOfAnotherCoreIsRefusedWithItsReason)
{
    for (const char* compression : {"true", "false"}) {
        SCOPED_TRACE(std::string("compression ") + compression);
        TempDir dir;
        const std::string log = dir.File("script.log");
        const std::string command = std::string("COMPRESSION=") + compression + " bash '"
            + VALDANE_SOURCE_DIR + "/scripts/make-retroarch-state.sh' '" + dir.File("out") + "' >'"
            + log + "' 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << Text(log);
        if (WEXITSTATUS(status) == 77)
            GTEST_SKIP() << Text(log);
        ASSERT_EQ(WEXITSTATUS(status), 0) << Text(log);
        const auto file = ReadBytes(dir.Path() / "out" / "state-test.state.auto");
        ASSERT_GE(file.size(), kEncodedHeadSize);
        EXPECT_TRUE(IsEncodedState(std::span(file).first(kEncodedHeadSize)));

        // What RetroArch wrote: RZIP (when asked) around a container whose core data is the
        // bsnes serializer's, "BST1" and the layout version 27.
        std::vector<std::uint8_t> plain = file;
        std::uint32_t chunkSize = 0;
        EXPECT_EQ(StartsWith(file, kRzipMagic), std::string_view(compression) == "true");
        if (StartsWith(file, kRzipMagic)) {
            ASSERT_EQ(Unrzip(file, plain, chunkSize), "");
            EXPECT_EQ(chunkSize, kRzipDefaultChunkSize);
        }
        ASSERT_TRUE(StartsWith(plain, kContainerMagic));
        std::uint64_t coreOffset = 0;
        std::uint64_t coreSize = 0;
        ASSERT_EQ(FindContainerCore(plain, coreOffset, coreSize), "");
        EXPECT_EQ(coreOffset, 16u);
        EXPECT_TRUE(StartsWith(
            std::span(plain).subspan(coreOffset), std::string_view("BST1\x1B\0\0\0", 8)));

        const auto result = DecodeState(file);
        ASSERT_TRUE(std::holds_alternative<std::string>(result));
        EXPECT_EQ(std::get<std::string>(result), kOtherCoreError);

        // Through the editor: "Open failed" with that reason, and a save has no file to write.
        const std::string path = (dir.Path() / "out" / "state-test.state.auto").string();
        valdane::ui::HeadlessSurface ui;
        valdane::workflow::Process process;
        EXPECT_EQ(valdane::workflow::LoadStateFile(ui, process, path),
            valdane::workflow::LoadResult::Failed);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].title, valdane::workflow::kOpenFailedTitle);
        EXPECT_NE(ui.Messages()[0].text.find(kOtherCoreError), std::string::npos);
        EXPECT_EQ(valdane::workflow::SaveStateFile(ui, process, process.currentFile),
            valdane::workflow::SaveResult::NoFile);
        EXPECT_EQ(ReadBytes(path), file);
    }
}
