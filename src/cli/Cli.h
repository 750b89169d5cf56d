#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "storage/FileSystem.h"

namespace valdane::cli {

// valdane-state: the editor's own load and save without a window. Returns the exit status:
// 0 done, 1 a file could not be loaded or saved, 2 a usage error.
// Files are reached through `files`.
int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err,
    storage::FileSystem& files = storage::RealFileSystem());

}  // namespace valdane::cli
