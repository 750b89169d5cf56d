#pragma once

#include <cstdint>
#include <vector>

#include "storage/StateCodec.h"

namespace valdane::fuzz {

// How the editor reads a file, worked out here from the bytes: a state it reads in place (the file
// itself), one it decodes into plain bytes, or no state at all. `workRam` is where the work RAM's
// first byte lies in those bytes, so an editor offset o is byte o - kWorkRamStart + workRam.
struct StateView
{
    enum class Form { None, InPlace, Decoded };
    Form form = Form::None;
    std::uint64_t workRam = 0;
    storage::StateFormat format;  // Decoded only
    std::vector<std::uint8_t> plain;  // Decoded only

    // The byte at editor offset `offset` of a state's bytes (`bytes` is the file for InPlace);
    // nothing past their end.
    const std::uint8_t* At(const std::vector<std::uint8_t>& file, std::uint32_t offset) const;
};

// file is null when there is no file at the path.
StateView ViewOf(const std::vector<std::uint8_t>* file);

}  // namespace valdane::fuzz
