#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Surface.h"
#include "workflow/Workflow.h"

namespace valdane::fuzz {

// The promises the fuzz targets hold the engine to. Each check returns the first broken promise in
// words, or an empty string when every promise held. The fuzz targets abort on a non-empty answer;
// the replay test runs the same checks over the saved inputs in every normal build.

// One fuzz_state input (layout in StateInput.h): puts the file in a file system in memory, loads
// it into a headless window, applies the edits, saves, and checks the file, the calls made on the
// file system and the window at every step.
std::string CheckStateInput(std::span<const std::uint8_t> data);

// One fuzz_load input (the header of StateInput.h without edits, then the content): loads the
// file from memory into a fresh headless window and checks that the load only read, left nothing
// open, answered, and shows what the bytes hold where the bytes alone say what that is.
std::string CheckLoadInput(std::span<const std::uint8_t> data);

// One fuzz_rules input: the whole input is the text typed into a field.
std::string CheckRulesInput(std::span<const std::uint8_t> data);

// One fuzz_formats input: the whole input is a file given to the save-state codec.
std::string CheckFormatsInput(std::span<const std::uint8_t> data);

// Every value a load fills or a save reads, one "name=value" entry per control element, so two
// windows (or one window before and after) can be compared.
std::vector<std::string> WindowDump(const ui::Surface& ui);

// The offsets a save may change, given the window and the flags it starts from: the records'
// fields (only the identity byte of a record the last load found changed), the grants that are
// ticked, the world bytes and the words. Indexed by offset; every entry past the vector is foreign.
std::vector<bool> OwnedOffsets(const ui::Surface& ui, const workflow::Process& process);

// "0".."255" in plain digits, no sign, blank or leading zero: what a byte field shows once its
// rule has run.
bool IsPlainByte(std::string_view text);

}  // namespace valdane::fuzz
