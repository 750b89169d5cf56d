// The manual page and the README list the kinds of state the editor reads: every one, in the
// table's order, with the words the status bar uses.
#include "storage/StateKinds.h"

#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

using namespace valdane::storage;

namespace {

using Listed = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> Lines(const std::string& file)
{
    std::ifstream in(std::string(VALDANE_SOURCE_DIR) + "/" + file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

Listed Table()
{
    Listed kinds;
    for (const StateKindInfo& k : kStateKinds)
        kinds.emplace_back(k.id, k.words);
    return kinds;
}

// ".TP", ".B zsnes\-2.1", "ZSNES 2.1" for each kind, in the section KINDS OF STATE.
Listed InManualPage()
{
    const auto lines = Lines("data/man/valdane-state.1.in");
    Listed kinds;
    auto line = std::find(lines.begin(), lines.end(), ".SH KINDS OF STATE");
    for (; line != lines.end() && line + 1 != lines.end(); ++line) {
        if (line->starts_with(".SH") && *line != ".SH KINDS OF STATE")
            break;
        if (*line != ".TP" || line + 2 >= lines.end() || !line[1].starts_with(".B "))
            continue;
        const std::string id = std::regex_replace(line[1].substr(3), std::regex(R"(\\-)"), "-");
        kinds.emplace_back(id, line[2]);
    }
    return kinds;
}

// "| `zsnes-2.1` | ZSNES 2.1 |" for each kind, under "## Kinds of state".
Listed InReadme()
{
    const auto lines = Lines("README.md");
    const std::regex row(R"(\| `([^`]+)` \| (.+) \|)");
    Listed kinds;
    auto line = std::find(lines.begin(), lines.end(), "## Kinds of state");
    for (; line != lines.end(); ++line) {
        if (line->starts_with("## ") && *line != "## Kinds of state")
            break;
        std::smatch m;
        if (std::regex_match(*line, m, row) && m[1] != "format")
            kinds.emplace_back(m[1], m[2]);
    }
    return kinds;
}

}  // namespace

TEST(StateKinds, TheManualPageAndTheReadmeListEveryKind)
{
    EXPECT_EQ(InManualPage(), Table());
    EXPECT_EQ(InReadme(), Table());
}
