#include "storage/FileLock.h"

#include <cerrno>
#include <thread>

namespace valdane::storage {

Outcome FileLock::Acquire(
    FileSystem& files, const std::string& path, std::chrono::milliseconds patience)
{
    Release();
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const int fd = files.Open(path, OpenMode::Read);
        if (fd < 0)
            return {};  // the load or save that follows says why
        FileStat locked;
        if (files.Stat(fd, locked) < 0 || !locked.regular) {
            files.Close(fd);
            return {};
        }
        const int error = files.Lock(fd);
        if (error == 0) {
            // A save that replaced the file while this run waited locked the file it replaced:
            // the lock must be on what the path names now.
            FileStat now;
            if (files.StatPath(path, now) == 0 && now.SameFile(locked)) {
                m_files = &files;
                m_fd = fd;
                m_path = path;
                return {};
            }
            files.Close(fd);
            if (std::chrono::steady_clock::now() < deadline)
                continue;
            return {Quoted(path) + " keeps being replaced; try again."};
        }
        files.Close(fd);
        if (error != -EWOULDBLOCK && error != -EINTR)
            return {};  // a filesystem without locks: the save's own checks remain
        if (std::chrono::steady_clock::now() >= deadline)
            return {Quoted(path)
                + " is being saved by another run of the editor; try again once it is done."};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void FileLock::Release()
{
    if (m_fd >= 0)
        m_files->Close(m_fd);
    m_fd = -1;
    m_path.clear();
}

}  // namespace valdane::storage
