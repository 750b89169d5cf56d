#pragma once

#include <optional>

#include <QString>

#include "storage/Fingerprint.h"

namespace valdane::ui::qt {

// The state the window has open, as the parts that follow it on disk see it: its path and what
// it held when the window last loaded or saved it.
struct OpenedFile
{
    QString path;
    std::optional<storage::Fingerprint> loaded;
};

// Why a file is being opened. Every way goes through the window's one open function.
enum class OpenWay {
    Chosen,  // the user picked it: Open, Open Recent, a slot, a drop, the command line
    Reload,  // the user chose to load the changed file again, discarding the window's edits
    Follow,  // another program rewrote it while the window held no edit
};

}  // namespace valdane::ui::qt
