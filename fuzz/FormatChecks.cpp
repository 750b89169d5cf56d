#include <algorithm>
#include <variant>

#include "FuzzChecks.h"
#include "storage/StateCodec.h"

namespace valdane::fuzz {

using storage::DecodedState;

namespace {

// Encodes plain bytes in the format they were read with and decodes the result again; the first
// broken promise in words, or an empty string.
std::string Reencode(const DecodedState& state, std::span<const std::uint8_t> plain)
{
    const auto encoded = storage::EncodeState(state.format, plain);
    if (const auto* error = std::get_if<std::string>(&encoded)) {
        // Mesen-S data compressed anew may need more room than a file without padding has.
        if (storage::Info(state.format.kind).core == storage::Core::MesenS
            && *error == storage::kNoRoomError)
            return {};
        return "an accepted state could not be encoded: " + *error;
    }
    const auto again = storage::DecodeState(std::get<std::vector<std::uint8_t>>(encoded));
    if (const auto* error = std::get_if<std::string>(&again))
        return "the encoder's own output was refused: " + *error;
    const auto& reread = std::get<DecodedState>(again);
    if (reread.format != state.format)
        return "the encoder's output decodes to another format";
    if (!std::equal(reread.plain.begin(), reread.plain.end(), plain.begin(), plain.end()))
        return "the encoder's output decodes to other plain bytes";
    return {};
}

}  // namespace

std::string CheckFormatsInput(std::span<const std::uint8_t> data)
{
    const auto decoded = storage::DecodeState(data);
    if (const auto* error = std::get_if<std::string>(&decoded))
        return error->empty() ? "a refusal without a reason" : "";
    const auto& state = std::get<DecodedState>(decoded);
    if (!storage::IsEncodedState(
            data.first(std::min(data.size(), storage::kEncodedHeadSize)), data.size()))
        return "a state was decoded that its first bytes and size do not announce";
    if (state.plain.size() > storage::kMaxDecodedSize)
        return "the plain bytes are larger than the bound";
    if (state.format.wramOffset + storage::kWramSize > state.plain.size())
        return "work RAM lies past the end of the plain bytes";
    if (std::string broken = Reencode(state, state.plain); !broken.empty())
        return broken;
    // An edit touches work RAM only, so it must keep the layout.
    std::vector<std::uint8_t> edited = state.plain;
    edited[state.format.wramOffset] ^= 0xFF;
    edited[state.format.wramOffset + storage::kWramSize - 1] ^= 0xFF;
    if (std::string broken = Reencode(state, edited); !broken.empty())
        return "after an edit in work RAM, " + broken;
    return {};
}

}  // namespace valdane::fuzz
