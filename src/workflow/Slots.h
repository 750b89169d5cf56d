#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace valdane::workflow {

// Emulators keep the numbered slots of one game side by side, each naming them its own way:
// ZSNES game.zst, game.zs1 … game.zs9, game.z10 … game.z99; Snes9x game.000 … game.999;
// RetroArch game.state, game.state1 …, and game.state.auto, written when it quits.
enum class SlotNaming { Zsnes, Snes9x, RetroArch };

inline constexpr int kAutoSlot = -1;

struct SlotName
{
    std::string game;  // the name before the slot's ending: "demo" of "demo.zs1"
    SlotNaming naming;
    int number;  // kAutoSlot for RetroArch's automatic state
    bool operator==(const SlotName&) const = default;
};

// The slot a file's name stands for, if it is named the way one of the emulators names them.
std::optional<SlotName> SlotOfName(std::string_view fileName);

struct Slot
{
    std::string fileName;
    int number;
};

// Among the names of the files in a folder, the slots of the same game and emulator as `fileName`
// (itself included), by slot number with the automatic state last; empty when `fileName` is not a
// slot's name.
std::vector<Slot> SiblingSlots(std::string_view fileName, const std::vector<std::string>& names);

// A slot in the Slots menu: "Slot 3: demo.zs3, 14:03:11", "Auto: demo.state.auto, 2024-05-01
// 09:12 (newest)". `when` is the file's time as the window words it.
std::string SlotMenuText(const Slot& slot, std::string_view when, bool newest);
// The Slots menu when the open file has no numbered siblings, or no file is open.
inline constexpr std::string_view kNoSlots = "No numbered states beside the open file";

}  // namespace valdane::workflow
