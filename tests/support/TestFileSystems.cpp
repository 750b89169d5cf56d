#include "support/TestFileSystems.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace valdane::fixture {

void MemoryFileSystem::Put(
    const std::string& path, std::vector<std::uint8_t> bytes, std::uint32_t permissions)
{
    m_files[path] = std::make_shared<File>(File{std::move(bytes), permissions, m_clock++});
}

const std::vector<std::uint8_t>& MemoryFileSystem::Bytes(const std::string& path) const
{
    const auto it = m_files.find(path);
    if (it == m_files.end())
        throw std::out_of_range("no file " + path);
    return it->second->bytes;
}

std::uint32_t MemoryFileSystem::Permissions(const std::string& path) const
{
    const auto it = m_files.find(path);
    if (it == m_files.end())
        throw std::out_of_range("no file " + path);
    return it->second->permissions;
}

std::vector<std::string> MemoryFileSystem::Paths() const
{
    std::vector<std::string> paths;
    for (const auto& [path, file] : m_files)
        paths.push_back(path);
    return paths;
}

MemoryFileSystem::Descriptor* MemoryFileSystem::Find(int fd)
{
    const auto it = m_open.find(fd);
    return it == m_open.end() ? nullptr : &it->second;
}

int MemoryFileSystem::Open(const std::string& path, storage::OpenMode mode)
{
    auto it = m_files.find(path);
    if (mode == storage::OpenMode::CreateNew) {
        if (it != m_files.end())
            return -EEXIST;
        it = m_files.emplace(path, std::make_shared<File>(File{{}, 0600, m_clock++})).first;
    } else if (it == m_files.end()) {
        return -ENOENT;
    }
    const int fd = m_nextFd++;
    m_open[fd] = {it->second, mode != storage::OpenMode::Read};
    return fd;
}

int MemoryFileSystem::Stat(int fd, storage::FileStat& stat)
{
    const Descriptor* d = Find(fd);
    if (!d)
        return -EBADF;
    stat.regular = true;
    stat.size = d->file->bytes.size();
    stat.modifiedNs = d->file->modifiedNs;
    stat.permissions = d->file->permissions;
    return 0;
}

std::int64_t MemoryFileSystem::Read(int fd, void* data, std::size_t size, std::uint64_t offset)
{
    const Descriptor* d = Find(fd);
    if (!d)
        return -EBADF;
    const auto& bytes = d->file->bytes;
    if (offset >= bytes.size())
        return 0;
    const std::size_t n = std::min<std::uint64_t>(size, bytes.size() - offset);
    std::memcpy(data, bytes.data() + offset, n);
    return static_cast<std::int64_t>(n);
}

std::int64_t MemoryFileSystem::Write(
    int fd, const void* data, std::size_t size, std::uint64_t offset)
{
    Descriptor* d = Find(fd);
    if (!d)
        return -EBADF;
    if (!d->writable)
        return -EBADF;
    auto& bytes = d->file->bytes;
    if (offset + size > bytes.size())
        bytes.resize(offset + size);
    std::memcpy(bytes.data() + offset, data, size);
    d->file->modifiedNs = m_clock++;
    return static_cast<std::int64_t>(size);
}

int MemoryFileSystem::Sync(int fd)
{
    return Find(fd) ? 0 : -EBADF;
}

int MemoryFileSystem::SetPermissions(int fd, std::uint32_t permissions)
{
    Descriptor* d = Find(fd);
    if (!d)
        return -EBADF;
    d->file->permissions = permissions;
    return 0;
}

int MemoryFileSystem::Close(int fd)
{
    return m_open.erase(fd) ? 0 : -EBADF;
}

int MemoryFileSystem::Rename(const std::string& from, const std::string& to)
{
    const auto it = m_files.find(from);
    if (it == m_files.end())
        return -ENOENT;
    auto file = it->second;
    m_files.erase(it);
    m_files[to] = std::move(file);
    return 0;
}

int MemoryFileSystem::Remove(const std::string& path)
{
    return m_files.erase(path) ? 0 : -ENOENT;
}

}  // namespace valdane::fixture
