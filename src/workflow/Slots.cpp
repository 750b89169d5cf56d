/*
 * Recognises the file names emulators give to numbered save slots and lists a game's other slots.
 * SlotOfName splits a name at its ending, and SlotOfEnding maps that ending to a naming scheme and
 * a number. SiblingSlots applies this to every name in a folder and keeps those with the same game
 * and scheme, and SlotMenuText words one for the menu.
 */
#include "workflow/Slots.h"

#include <algorithm>
#include <cctype>

namespace valdane::workflow {

namespace {

bool AllDigits(std::string_view text)
{
    // Empty text is not counted as digits, so "zs" or "z" with nothing after it do not match.
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// There is no overflow check; every caller here passes at most three digits.
int Number(std::string_view digits)
{
    int n = 0;
    for (char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

// The slot an ending stands for ("zs3", "state", "state.auto"...), as the emulator writes it.
std::optional<std::pair<SlotNaming, int>> SlotOfEnding(std::string_view ending)
{
    if (ending == "zst")
        return std::pair(SlotNaming::Zsnes, 0);
    // Matches "zs1" to "zs9". "zs0" is rejected, and "zst" is handled above as slot 0.
    if (ending.size() == 3 && ending.substr(0, 2) == "zs" && AllDigits(ending.substr(2))
        && ending[2] != '0')
        return std::pair(SlotNaming::Zsnes, Number(ending.substr(2)));
    // Matches "z10" to "z99". A leading zero such as "z05" fails here and in every later test.
    if (ending.size() == 3 && ending[0] == 'z' && AllDigits(ending.substr(1)) && ending[1] != '0')
        return std::pair(SlotNaming::Zsnes, Number(ending.substr(1)));
    // Any three digits match, leading zeros included: "000" is slot 0 and "042" is slot 42.
    if (ending.size() == 3 && AllDigits(ending))
        return std::pair(SlotNaming::Snes9x, Number(ending));
    if (ending == "state.auto")
        return std::pair(SlotNaming::RetroArch, kAutoSlot);
    // "state" alone is slot 0 and "state7" is slot 7. "state0" and "state1000" are rejected.
    if (ending.substr(0, 5) == "state") {
        const std::string_view digits = ending.substr(5);
        if (digits.empty())
            return std::pair(SlotNaming::RetroArch, 0);
        if (AllDigits(digits) && digits[0] != '0' && digits.size() <= 3)
            return std::pair(SlotNaming::RetroArch, Number(digits));
    }
    return std::nullopt;
}

}  // namespace

std::optional<SlotName> SlotOfName(std::string_view fileName)
{
    // RetroArch's automatic state has two dots in its ending.
    for (std::string_view tail : {std::string_view(".state.auto"), std::string_view()}) {
        std::size_t dot = std::string_view::npos;
        // The first pass needs the name to be longer than ".state.auto". For "demo.state.auto" the
        // dot falls before "state", so the game is "demo". The second pass splits at the last dot.
        if (!tail.empty()) {
            if (fileName.size() <= tail.size()
                || fileName.substr(fileName.size() - tail.size()) != tail)
                continue;
            dot = fileName.size() - tail.size();
        } else {
            dot = fileName.rfind('.');
        }
        // A dot at the start leaves no game name, so ".zs1" is rejected.
        if (dot == std::string_view::npos || dot == 0)
            continue;
        if (const auto slot = SlotOfEnding(fileName.substr(dot + 1)))
            return SlotName{std::string(fileName.substr(0, dot)), slot->first, slot->second};
    }
    return std::nullopt;
}

std::vector<Slot> SiblingSlots(std::string_view fileName, const std::vector<std::string>& names)
{
    std::vector<Slot> slots;
    const auto own = SlotOfName(fileName);
    if (!own)
        return slots;
    // Game and scheme must both match, so "demo.zs1" and "demo.000" are not siblings. The open
    // file itself is listed when it appears in names.
    for (const std::string& name : names)
        if (const auto slot = SlotOfName(name);
            slot && slot->game == own->game && slot->naming == own->naming)
            slots.push_back({name, slot->number});
    // By number, the automatic state last.
    std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
        // Cast to unsigned, kAutoSlot (−1) becomes the largest value, so the automatic state sorts
        // after every numbered slot.
        return static_cast<unsigned>(a.number) < static_cast<unsigned>(b.number);
    });
    return slots;
}

std::string SlotMenuText(const Slot& slot, std::string_view when, bool newest)
{
    // The automatic slot reads "Auto"; others read "Slot 3", and so on.
    const std::string which
        = slot.number == kAutoSlot ? std::string("Auto") : "Slot " + std::to_string(slot.number);
    return which + ": " + slot.fileName + ", " + std::string(when) + (newest ? " (newest)" : "");
}

}  // namespace valdane::workflow
