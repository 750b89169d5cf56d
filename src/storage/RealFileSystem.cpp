#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/FileSystem.h"

namespace valdane::storage {

namespace {

int Result(int value)
{
    return value < 0 ? -errno : value;
}

class PosixFileSystem final : public FileSystem
{
public:
    int Open(const std::string& path, OpenMode mode) override
    {
        // O_NONBLOCK keeps a FIFO from waiting for a writer; the caller refuses anything but a
        // regular file, on which the flag changes nothing.
        constexpr int kCommon = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        switch (mode) {
        case OpenMode::Read:
            return Result(::open(path.c_str(), O_RDONLY | kCommon));
        case OpenMode::ReadWrite:
            return Result(::open(path.c_str(), O_RDWR | kCommon));
        case OpenMode::CreateNew:
            return Result(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | kCommon, 0600));
        }
        return -EINVAL;
    }

    int Stat(int fd, FileStat& stat) override
    {
        struct stat st
        { };
        if (::fstat(fd, &st) != 0)
            return -errno;
        stat.regular = S_ISREG(st.st_mode);
        stat.size = static_cast<std::uint64_t>(st.st_size);
        stat.modifiedNs
            = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
        stat.permissions = st.st_mode & 07777;
        return 0;
    }

    std::int64_t Read(int fd, void* data, std::size_t size, std::uint64_t offset) override
    {
        const ssize_t n = ::pread(fd, data, size, static_cast<off_t>(offset));
        return n < 0 ? -errno : n;
    }

    std::int64_t Write(int fd, const void* data, std::size_t size, std::uint64_t offset) override
    {
        const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        return n < 0 ? -errno : n;
    }

    int Sync(int fd) override { return Result(::fsync(fd)); }
    int SetPermissions(int fd, std::uint32_t permissions) override
    {
        return Result(::fchmod(fd, permissions));
    }
    int Close(int fd) override { return Result(::close(fd)); }
    int Rename(const std::string& from, const std::string& to) override
    {
        return Result(::rename(from.c_str(), to.c_str()));
    }
    int Remove(const std::string& path) override { return Result(::unlink(path.c_str())); }
};

}  // namespace

FileSystem& RealFileSystem()
{
    static PosixFileSystem s_files;
    return s_files;
}

}  // namespace valdane::storage
