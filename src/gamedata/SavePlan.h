#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/StateFile.h"
#include "ui/Surface.h"

namespace valdane::gamedata {

// A save first reads the whole window into a plan and checks every value; only a plan without a
// problem is written. That way a bad field can never leave a file half saved.
struct Write
{
    enum class Kind { Byte, Int16, Epoch };
    Kind kind;
    std::uint32_t offset;
    int value;
};

// A word's value is checked once, when the plan is made, and written as it is.
struct WordWrite
{
    std::uint32_t offset;
    std::uint16_t value;
};

struct Problem
{
    ui::Ctl ctl;
    int element;
    std::string text;
    std::uint32_t max;
};

class SavePlan
{
public:
    void Byte(std::uint32_t offset, int value)
    {
        m_bytes.push_back({Write::Kind::Byte, offset, value});
    }
    void Int16(std::uint32_t offset, int value)
    {
        m_bytes.push_back({Write::Kind::Int16, offset, value});
    }
    void Epoch() { m_bytes.push_back({Write::Kind::Epoch, 0, 0}); }
    // A byte from a field's text; a text that is no whole number 0..255 becomes a problem.
    void ByteFromText(const ui::Surface& ui, ui::Ctl c, int i, std::uint32_t offset);
    void WordFromText(const ui::Surface& ui, ui::Ctl c, int i, std::uint32_t offset);

    const std::vector<Write>& Bytes() const { return m_bytes; }
    const std::vector<WordWrite>& Words() const { return m_words; }
    const std::vector<Problem>& Problems() const { return m_problems; }

private:
    std::vector<Write> m_bytes;
    std::vector<WordWrite> m_words;
    std::vector<Problem> m_problems;
};

// The message for a field that cannot be saved.
std::string Describe(const Problem& problem);
// The message for all of them: one line per field, at most ten, then how many more.
std::string DescribeAll(const std::vector<Problem>& problems);
// Why a field's text cannot be saved, in a few words ("a whole number from 0 to 255").
std::string Expected(const Problem& problem);

// Every file offset the plan may write, each once, in ascending order.
std::vector<std::uint32_t> WrittenOffsets(const SavePlan& plan);

// Runs the byte writes through the open file, in plan order.
[[nodiscard]] storage::Outcome WriteBytes(
    storage::StateFile& file, const std::vector<Write>& writes);

}  // namespace valdane::gamedata
