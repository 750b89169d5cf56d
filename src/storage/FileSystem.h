#pragma once

#include <cstdint>
#include <string>

namespace valdane::storage {

enum class OpenMode {
    Read,
    ReadWrite,  // an existing file, never created or truncated
    CreateNew,  // a new file for writing, only if nothing is at the path yet
};

struct FileStat
{
    bool regular = false;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint32_t permissions = 0;  // the permission bits, as chmod takes them
};

// The system calls the file layer makes. Whoever runs a load or save hands one in: the program the
// real one, tests one that keeps its files in memory or fails a chosen call. Each call answers as
// the system call does, with a failure given as the negated error number (-ENOENT).
class FileSystem
{
public:
    virtual ~FileSystem() = default;

    virtual int Open(const std::string& path, OpenMode mode) = 0;  // a descriptor
    virtual int Stat(int fd, FileStat& stat) = 0;
    virtual std::int64_t Read(int fd, void* data, std::size_t size, std::uint64_t offset) = 0;
    virtual std::int64_t Write(int fd, const void* data, std::size_t size, std::uint64_t offset)
        = 0;
    virtual int Sync(int fd) = 0;
    virtual int SetPermissions(int fd, std::uint32_t permissions) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Remove(const std::string& path) = 0;
};

// The operating system's files.
FileSystem& RealFileSystem();

}  // namespace valdane::storage
