#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/Surface.h"
#include "workflow/Workflow.h"

namespace valdane::workflow {

// A byte the grants set in the window add to the next save, beyond what it writes for the values.
struct GrantByte
{
    std::uint32_t offset;
    std::uint8_t value;
    bool operator==(const GrantByte&) const = default;
};

// Every such byte with the value the save leaves there, in offset order: empty when no grant is set
// or the save would not apply them (a changed seventh record ends it before the grants).
std::vector<GrantByte> GrantWrites(const ui::Surface& ui, const Process& process);

// Whether the file the process has open holds other bytes there; reads it. Empty when it cannot
// be read.
std::optional<bool> WouldChangeFile(const std::vector<GrantByte>& writes, const Process& process);

}  // namespace valdane::workflow
