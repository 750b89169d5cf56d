#include "storage/FileLock.h"

#include <cerrno>
#include <thread>

namespace valdane::storage {

Outcome FileLock::Acquire(
    FileSystem& files, const std::string& path, std::chrono::milliseconds patience)
{
    Release();
    // The folder is locked, not the file: a descriptor on the file itself would keep the save from
    // taking the lease that makes another program's open wait for it.
    std::string target;
    if (files.ResolvePath(path, target) < 0)
        return {};  // the load or save that follows says why
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    const int fd = files.Open(folder, OpenMode::Read);
    if (fd < 0)
        return {};
    for (;;) {
        const int error = files.Lock(fd);
        if (error == 0) {
            m_files = &files;
            m_fd = fd;
            m_path = path;
            return {};
        }
        if (error != -EWOULDBLOCK && error != -EINTR) {
            files.Close(fd);
            return {};  // a filesystem without locks: the save's own checks remain
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            files.Close(fd);
            return {Quoted(path)
                + " is being saved by another run of the editor; try again once it is done."};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
