#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "FuzzChecks.h"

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

TEST(FuzzReplay, SavedStateInputsKeepEveryPromise)
{
    const auto files = SavedInputs("fuzz_state");
    ASSERT_FALSE(files.empty()) << "no seed corpus under " << VALDANE_FUZZ_DIR;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(valdane::fuzz::CheckStateInput(Contents(file)), "");
    }
}

TEST(FuzzReplay, SavedRuleInputsKeepEveryPromise)
{
    const auto files = SavedInputs("fuzz_rules");
    ASSERT_FALSE(files.empty()) << "no seed corpus under " << VALDANE_FUZZ_DIR;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(valdane::fuzz::CheckRulesInput(Contents(file)), "");
    }
}

TEST(FuzzReplay, SavedFormatInputsKeepEveryPromise)
{
    const auto files = SavedInputs("fuzz_formats");
    ASSERT_FALSE(files.empty()) << "no seed corpus under " << VALDANE_FUZZ_DIR;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(valdane::fuzz::CheckFormatsInput(Contents(file)), "");
    }
}
