// Newer releases of the emulator keep the work RAM 30 or 34 bytes further into the file; the
// marker 0x40000 bytes into the work RAM says where, and the editor's offsets follow it.
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include <gtest/gtest.h>

#include "cli/Cli.h"
#include "support/StateFixture.h"

using namespace valdane;
using fixture::StateImage;
using nlohmann::json;

namespace {

struct CliRun
{
    int status;
    json line;
};

CliRun Cli(std::vector<std::string> args)
{
    std::ostringstream out, err;
    const int status = cli::RunCli(args, out, err);
    EXPECT_TRUE(err.str().empty()) << err.str();
    return {status, out.str().empty() ? json() : json::parse(out.str())};
}

// Every byte a call changed: where it lies from the start of the work RAM, and its new value.
using Changes = std::map<long, std::uint8_t>;
Changes Diff(
    const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after, long workRam)
{
    EXPECT_EQ(before.size(), after.size());
    Changes changes;
    for (std::size_t o = 0; o < before.size(); ++o)
        if (before[o] != after[o])
            changes[static_cast<long>(o) - workRam] = after[o];
    return changes;
}

const std::vector<std::string> kEdits = {"txtPower[2]=99", "chkExp[2]=1", "txtHPL[0]=999",
    "cboWeaponFrog=9", "cboStuff=3", "txtSilver=77", "chkItemWeapon=1", "cmdEpoch=ON",
    "txtEHP7=999", "txtScore1=65535", "chkMoney=1", "chkTechs[0]=1", "cmdOnOff=ON"};

// Loads, edits and saves a file; returns the dump before the edits and what the save changed.
std::pair<CliRun, Changes> EditAndSave(
    const StateImage& image, long workRam, const std::string& path)
{
    image.WriteTo(path);
    const CliRun dump = Cli({"dump", path});
    std::vector<std::string> args = {"apply", path};
    args.insert(args.end(), kEdits.begin(), kEdits.end());
    EXPECT_EQ(Cli(args).status, 0);
    return {dump, Diff(image.Bytes(), fixture::ReadBytes(path), workRam)};
}

}  // namespace

TEST(ZsnesLayouts, EveryReleaseShowsAndSavesTheSameWorkRam)
{
    const StateImage original = StateImage().Plausible(6);
    fixture::TempDir dir;
    const struct
    {
        std::uint32_t workRam;
        const char* format;
    } layouts[] = {
        {0xC13, "zsnes"    },
        {0xC31, "zsnes-2.1"},
        {0xC35, "zsnes-2.2"},
    };
    std::optional<std::pair<CliRun, Changes>> first;
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.format);
        const auto result = EditAndSave(fixture::MovedWorkRam(original, layout.workRam),
            layout.workRam, dir.File(std::string(layout.format) + ".zs1"));
        EXPECT_EQ(result.first.status, 0);
        EXPECT_EQ(result.first.line["format"], layout.format);
        ASSERT_FALSE(result.second.empty());
        for (const auto& [at, value] : result.second)
            EXPECT_TRUE(at >= 0 && at < 0x20000) << "changed a byte outside the work RAM: " << at;
        if (!first) {
            first = result;
            continue;
        }
        EXPECT_EQ(result.first.line["controls"], first->first.line["controls"]);
        EXPECT_EQ(result.first.line["notices"], first->first.line["notices"]);
        EXPECT_EQ(result.second, first->second);
    }
}

// A marker in the original place wins over one in a newer place: the file is taken as it always
// was, byte for byte.
TEST(ZsnesLayouts, TheOriginalMarkerKeepsTheOriginalOffsets)
{
    const StateImage original = StateImage().Plausible(8);
    fixture::TempDir dir;
    const auto expected = EditAndSave(original, 0xC13, dir.File("plain.zs1"));
    EXPECT_EQ(expected.first.line["format"], "zsnes") << "no marker at all";

    StateImage both = fixture::MovedWorkRam(original, 0xC13);
    std::copy(std::begin(fixture::kZsnesMarker), std::end(fixture::kZsnesMarker),
        both.Bytes().begin() + 0x40C31);
    const auto result = EditAndSave(both, 0xC13, dir.File("both.zs1"));
    EXPECT_EQ(result.first.line["format"], "zsnes");
    EXPECT_EQ(result.first.line["controls"], expected.first.line["controls"]);
    EXPECT_EQ(result.second, expected.second);
}
