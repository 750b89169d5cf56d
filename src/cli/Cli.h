#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace valdane::cli {

// valdane-state: the editor's own load and save without a window. Returns the exit status:
// 0 done, 1 a file could not be loaded or saved, 2 a usage error.
int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace valdane::cli
