#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <variant>

#include <gtest/gtest.h>

#include "FuzzChecks.h"
#include "StateInput.h"
#include "storage/StateCodec.h"
#include "storage/StateFile.h"

namespace fs = std::filesystem;

namespace {

// The seed corpus and every input a fuzz run ever failed on, for one target.
std::vector<fs::path> SavedInputs(const std::string& target)
{
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(VALDANE_FUZZ_DIR) / kind / target;
        if (!fs::is_directory(dir))
            continue;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Every saved input of every target, through the same checks the target makes.
TEST(FuzzReplay, SavedInputsKeepEveryPromise)
{
    const struct
    {
        const char* target;
        std::string (*check)(std::span<const std::uint8_t> data);
    } targets[] = {
        {"fuzz_state",   &valdane::fuzz::CheckStateInput  },
        {"fuzz_load",    &valdane::fuzz::CheckLoadInput   },
        {"fuzz_rules",   &valdane::fuzz::CheckRulesInput  },
        {"fuzz_formats", &valdane::fuzz::CheckFormatsInput},
    };
    for (const auto& t : targets) {
        const auto files = SavedInputs(t.target);
        ASSERT_FALSE(files.empty())
            << "no seed corpus for " << t.target << " under " << VALDANE_FUZZ_DIR;
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string());
            EXPECT_EQ(t.check(Contents(file)), "");
        }
    }
}

// The top bits of the edit count choose the kind of state; a snapshot must hold the work RAM of the
// ZSNES file the rest of the input builds, or the edits would land on content nobody chose.
TEST(FuzzStateInput, KindBitsWrapTheSameWorkRam)
{
    using namespace valdane::fuzz;
    Header h;
    h.length = LengthMode::Above;
    h.fill = Fill::Plausible;
    h.parameter = 0x1000;
    const std::vector<Edit> edits = {
        {Op::Save, 0, 0, 0, {}}
    };
    const std::vector<std::uint8_t> content = {1, 2, 3};
    auto input = EncodeStateInput(h, edits, content);
    const auto zsnes = DecodeStateInput(input).file;
    const std::span wram = std::span(zsnes).subspan(
        valdane::storage::kWorkRamStart, zsnes.size() - valdane::storage::kWorkRamStart);

    const struct
    {
        std::uint8_t topBits;
        const char* format;  // empty: the ZSNES file itself
    } cases[] = {
        {0, ""           },
        {1, ""           },
        {2, "snes9x"     },
        {3, "snes9x-gzip"}
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.topBits));
        input[5] = static_cast<std::uint8_t>((input[5] & 0x3F) | (c.topBits << 6));
        const StateInput decoded = DecodeStateInput(input);
        ASSERT_EQ(decoded.edits.size(), 1u);
        if (*c.format == 0) {
            EXPECT_EQ(decoded.file, zsnes);
            continue;
        }
        const auto state = valdane::storage::DecodeState(decoded.file);
        ASSERT_TRUE(std::holds_alternative<valdane::storage::DecodedState>(state));
        const auto& s = std::get<valdane::storage::DecodedState>(state);
        EXPECT_EQ(valdane::storage::Info(s.format.kind).id, c.format);
        const auto held = std::span(s.plain).subspan(s.format.wramOffset, wram.size());
        EXPECT_TRUE(std::equal(held.begin(), held.end(), wram.begin()));
        // Past the end of the ZSNES file the work RAM is zeros.
        const auto rest = std::span(s.plain).subspan(
            s.format.wramOffset + wram.size(), valdane::storage::kWramSize - wram.size());
        EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](std::uint8_t b) { return b == 0; }));
    }
}
