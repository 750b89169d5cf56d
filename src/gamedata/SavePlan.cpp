/*
 * Fills a SavePlan from field texts, turns the problems it gathers into the message shown when a
 * save is refused, lists the offsets a plan touches, and runs its byte writes into an open file.
 * Text that fails to parse becomes a Problem instead of a write, so the plan's Problems() can be
 * checked before anything reaches the file.
 */
#include "gamedata/SavePlan.h"

#include <algorithm>

#include "gamedata/WorldState.h"
#include "storage/Conversions.h"
#include "ui/Strips.h"

namespace valdane::gamedata {

void SavePlan::ByteFromText(const ui::Surface& ui, ui::Ctl c, int i, std::uint32_t offset)
{
    const std::string text = ui.Text(c, i);
    // A parsed value goes through Byte(); a failed parse keeps the raw text and the limit 0xFF,
    // which the message quotes.
    if (const auto value = storage::ParseFieldNumber(text, 0xFF))
        Byte(offset, static_cast<int>(*value));
    else
        m_problems.push_back({c, i, text, 0xFF});
}

void SavePlan::WordFromText(const ui::Surface& ui, ui::Ctl c, int i, std::uint32_t offset)
{
    std::string text = ui.Text(c, i);
    // Words go to their own list, not m_bytes, so WriteBytes never writes them.
    if (const auto value = storage::ParseFieldNumber(text, 0xFFFF))
        m_words.push_back({offset, static_cast<std::uint16_t>(*value)});
    else
        m_problems.push_back({c, i, std::move(text), 0xFFFF});
}

namespace {

constexpr const char* kNothingSaved = "Nothing was saved; the file is unchanged.";
constexpr std::size_t kListedProblems = 10;

std::string Line(const Problem& problem)
{
    const std::string tab(ui::TabOf(problem.ctl, problem.element));
    return "On the \"" + tab + "\" tab, \"" + ui::Describe(problem.ctl) + "\" holds \""
        + problem.text + "\", which is not " + Expected(problem) + ".";
}

}  // namespace

std::string Expected(const Problem& problem)
{
    return "a whole number from 0 to " + std::to_string(problem.max);
}

std::string Describe(const Problem& problem)
{
    return Line(problem) + "\n" + kNothingSaved;
}

std::string DescribeAll(const std::vector<Problem>& problems)
{
    // One problem gets the plain two-line message; more get a count header and at most
    // kListedProblems lines, so 13 problems list 10 and end with "and 3 more.".
    if (problems.size() == 1)
        return Describe(problems.front());
    std::string text = std::to_string(problems.size()) + " fields cannot be saved:\n";
    for (std::size_t k = 0; k < problems.size() && k < kListedProblems; ++k)
        text += Line(problems[k]) + "\n";
    if (problems.size() > kListedProblems)
        text += "and " + std::to_string(problems.size() - kListedProblems) + " more.\n";
    return text + kNothingSaved;
}

std::vector<std::uint32_t> WrittenOffsets(const SavePlan& plan)
{
    std::vector<std::uint32_t> offsets;
    auto add = [&offsets](std::uint32_t offset, std::uint32_t width) {
        for (std::uint32_t k = 0; k < width; ++k)
            offsets.push_back(offset + k);
    };
    for (const Write& w : plan.Bytes()) {
        switch (w.kind) {
        case Write::Kind::Byte:
            add(w.offset, 1);
            break;
        case Write::Kind::Int16:
            add(w.offset, 2);
            break;
        // An Epoch entry carries no offset of its own; it stands for every kEpochWrites offset,
        // each counted over as many bytes as the numeric value of its Width.
        case Write::Kind::Epoch:
            for (const EpochWrite& e : kEpochWrites)
                add(e.offset, static_cast<std::uint32_t>(e.width));
            break;
        }
    }
    for (const WordWrite& w : plan.Words())
        add(w.offset, 2);
    // Sorting before unique makes any offset written more than once appear only once.
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    return offsets;
}

storage::Outcome WriteBytes(storage::StateFile& file, const std::vector<Write>& writes)
{
    for (const Write& w : writes) {
        storage::Outcome status;
        switch (w.kind) {
        case Write::Kind::Byte:
            status = file.PutByte(w.offset, static_cast<std::uint8_t>(w.value));
            break;
        case Write::Kind::Int16:
            status = file.PutInt16(w.offset, static_cast<std::int16_t>(w.value));
            break;
        case Write::Kind::Epoch:
            status = CopyEpoch(file);
            break;
        }
        // Stops at the first failed write and returns its outcome; writes already made stay in the
        // file.
        if (!status)
            return status;
    }
    return {};
}

}  // namespace valdane::gamedata
