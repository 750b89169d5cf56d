#pragma once

#include <chrono>
#include <string>

#include "storage/FileSystem.h"
#include "storage/StateFile.h"

namespace valdane::storage {

// One editor at a time per file: an advisory lock on the folder that holds the state (a symbolic
// link's target), which a run takes before it reads the file for a save and keeps until the save
// is over; saves of other files in the same folder wait too. It binds only programs that ask for
// it; an emulator that writes without asking is met by the save's own checks.
class FileLock
{
public:
    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits up to `patience` for another run to let go. A path that cannot be resolved is not
    // locked: opening it for the save says what is wrong with it.
    [[nodiscard]] Outcome Acquire(
        FileSystem& files, const std::string& path, std::chrono::milliseconds patience);
    void Release();
    bool Holds(const std::string& path) const { return m_fd >= 0 && m_path == path; }

private:
    FileSystem* m_files = nullptr;
    int m_fd = -1;
    std::string m_path;
};

// How long a run waits for another one to finish its save.
inline constexpr std::chrono::milliseconds kLockPatience{5000};

}  // namespace valdane::storage
